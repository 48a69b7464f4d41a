#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The interface's texts are written in Japanese, in the code. The Qt layer
// hands in a translator that looks a text up in the chosen language's
// catalogue; without one (the Japanese interface, the core's own tests) a
// text is itself. lupdate reads Tr(context, source) as it reads
// QCoreApplication::translate, so the core's texts reach the catalogue too.
namespace sorvel::text {

using Translator = std::string (*)(const char* context, const char* source);

// Set once at start, before any thread that shows text runs; nullptr goes
// back to the texts themselves.
void SetTranslator(Translator translator);

// `source` in the chosen language. `context` groups the texts of one part for
// the translator; both must be string literals, for lupdate to find them.
std::string Tr(const char* context, const char* source);

// Marks a text kept in a table (a menu of media, say) for the catalogue
// without translating it there; the code that shows it passes it to Tr with
// the same context.
#define SORVEL_TR_NOOP(context, source) source

// `pattern` with %1 ... %9 replaced by the arguments, as QString::arg would:
// each number stands where the translation puts it. A % not followed by the
// number of a given argument stays as it is.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace sorvel::text
