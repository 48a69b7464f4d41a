#include "core/language.h"

#include <gtest/gtest.h>

namespace sorvel {
namespace {

constexpr auto ja = Language::Japanese;
constexpr auto en = Language::English;

TEST(ChooseLanguage, SorvelLangThenTheMessagesLocaleByPosixPrecedence) {
  const struct {
    const char* sorvelLang;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    std::optional<Language> chosen;
  } rows[] = {
      // SORVEL_LANG, LC_ALL, LC_MESSAGES, LANG -> the language
      // Nothing set: the system decides.
      {"", "", "", "", std::nullopt},
      // The C locale in all its spellings, and Japanese, keep the texts.
      {"", "", "", "C", ja},
      {"", "", "", "C.UTF-8", ja},
      {"", "", "", "C.utf8", ja},
      {"", "", "", "POSIX", ja},
      {"", "", "", "POSIX.UTF-8", ja},
      {"", "", "", "ja", ja},
      {"", "", "", "ja_JP.UTF-8", ja},
      {"", "", "", "ja_JP.eucJP", ja},
      {"", "", "", "ja.UTF-8", ja},
      {"", "", "", "ja_JP@cjknarrow", ja},
      // Any other locale gets English.
      {"", "", "", "en_US.UTF-8", en},
      {"", "", "", "de_DE.UTF-8", en},
      {"", "", "", "en", en},
      {"", "", "", "jam_JM", en},  // another language whose code begins with ja
      {"", "", "", "Japanese", en},
      {"", "", "", "c", en},
      // LC_ALL, then LC_MESSAGES, then LANG: the first that is not empty.
      {"", "en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", en},
      {"", "C.UTF-8", "en_US.UTF-8", "en_US.UTF-8", ja},
      {"", "", "ja_JP.UTF-8", "en_US.UTF-8", ja},
      {"", "", "de_DE.UTF-8", "C", en},
      {"", "", "", "en_GB.UTF-8", en},
      // SORVEL_LANG asks for one of the two over any locale; other values
      // of it are ignored.
      {"ja", "en_US.UTF-8", "", "", ja},
      {"en", "ja_JP.UTF-8", "", "", en},
      {"en", "", "", "C.UTF-8", en},
      {"en", "", "", "", en},
      {"ja", "", "", "", ja},
      {"fr", "", "", "ja_JP.UTF-8", ja},
      {"EN", "", "", "C", ja},
      {"ja_JP", "", "", "en_US.UTF-8", en},
      {"de", "", "", "", std::nullopt},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ChooseLanguage({row.sorvelLang, row.lcAll, row.lcMessages, row.lang}), row.chosen)
        << "SORVEL_LANG=" << row.sorvelLang << " LC_ALL=" << row.lcAll
        << " LC_MESSAGES=" << row.lcMessages << " LANG=" << row.lang;
  }
}

}  // namespace
}  // namespace sorvel
