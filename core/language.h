#pragma once

#include <optional>
#include <string_view>

// Which language the interface speaks. Japanese is the texts themselves;
// English comes from the catalogues.
namespace sorvel {

enum class Language { Japanese, English };

// What the environment asks for, from the values of SORVEL_LANG, LC_ALL,
// LC_MESSAGES and LANG (an unset variable is empty). SORVEL_LANG "ja" or "en"
// decides; any other value of it is ignored. Then the first non-empty of
// LC_ALL, LC_MESSAGES, LANG names the messages locale, as POSIX reads them:
// none, C, POSIX (with any .codeset or @modifier) and ja* give Japanese, the
// texts as written; any other locale gives English. When none of the three
// is set the answer is empty: POSIX reads that as the C locale, Japanese;
// Windows, which seldom sets them, asks the user's interface language.
struct LanguageEnvironment {
  std::string_view sorvelLang;
  std::string_view lcAll;
  std::string_view lcMessages;
  std::string_view lang;
};
std::optional<Language> ChooseLanguage(const LanguageEnvironment& env);

// The same, read from this process's environment.
std::optional<Language> LanguageFromEnvironment();

// "ja" or "en", the suffix of the catalogues' names.
std::string_view LanguageCode(Language language);

}  // namespace sorvel
