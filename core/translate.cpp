/*
 * Turns a source text into the chosen language through one process-wide function pointer, and puts
 * arguments into numbered places of a pattern.
 */
#include "core/translate.h"

#include <atomic>

namespace sorvel::text {
namespace {

std::atomic<Translator> g_translator{nullptr};

}  // namespace

void SetTranslator(Translator translator) {
  g_translator.store(translator);
}

std::string Tr(const char* context, const char* source) {
  // Loaded once, so the null test and the call use the same pointer even if SetTranslator runs in
  // between.
  const Translator translator = g_translator.load();
  return translator != nullptr ? translator(context, source) : std::string(source);
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // Only one digit is read: "%12" gives the first argument and then "2".
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (index < args.size()) {
        // Appended text is not scanned again, so a "%2" inside an argument stays as it is.
        out += *(args.begin() + index);
        ++i;
        continue;
      }
    }
    // With two arguments "%3" lands here: the "%" is kept now, the "3" on the next pass.
    out += c;
  }
  return out;
}

}  // namespace sorvel::text
