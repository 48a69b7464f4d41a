/*
 * Picks the interface language from environment settings: ChooseLanguage decides on the values it
 * is handed, and LanguageFromEnvironment feeds it those of the process.
 */
#include "core/language.h"

#include <cstdlib>

namespace sorvel {
namespace {

// The view points into the environment's own storage, so it must be used before the variable is
// changed.
std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

// A locale name is language[_territory][.codeset][@modifier].
Language OfLocale(std::string_view locale) {
  // With no separator the whole name is taken; "ja_JP.UTF-8" gives "ja".
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  return language == "C" || language == "POSIX" || language == "ja" ? Language::Japanese
                                                                    : Language::English;
}

}  // namespace

std::optional<Language> ChooseLanguage(const LanguageEnvironment& env) {
  if (env.sorvelLang == "ja") return Language::Japanese;
  if (env.sorvelLang == "en") return Language::English;
  // The first non-empty value settles it, whatever follows: LC_ALL "de_DE" with LANG "ja_JP" gives
  // English.
  for (const std::string_view locale : {env.lcAll, env.lcMessages, env.lang}) {
    if (!locale.empty()) return OfLocale(locale);
  }
  return std::nullopt;
}

std::optional<Language> LanguageFromEnvironment() {
  return ChooseLanguage({.sorvelLang = Variable("SORVEL_LANG"),
                         .lcAll = Variable("LC_ALL"),
                         .lcMessages = Variable("LC_MESSAGES"),
                         .lang = Variable("LANG")});
}

std::string_view LanguageCode(Language language) {
  return language == Language::Japanese ? "ja" : "en";
}

}  // namespace sorvel
