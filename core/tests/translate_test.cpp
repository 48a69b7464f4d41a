#include "core/translate.h"

#include <gtest/gtest.h>

#include <cstring>

namespace sorvel::text {
namespace {

TEST(Fill, PutsEachArgumentWhereItsNumberStands) {
  const struct {
    const char* pattern;
    std::initializer_list<std::string_view> args;
    const char* filled;
  } rows[] = {
      {"合計 %1", {"1:02:03"}, "合計 1:02:03"},
      {"%2 of %1", {"A", "B"}, "B of A"},
      {"%1%1", {"x"}, "xx"},
      {"100%", {"x"}, "100%"},
      {"%3 stays", {"a", "b"}, "%3 stays"},
      {"%0 and %%1", {"a"}, "%0 and %a"},
      {"「%1」", {"%2"}, "「%2」"},  // an argument is not filled in again
      {"", {"a"}, ""},
  };
  for (const auto& row : rows) EXPECT_EQ(Fill(row.pattern, row.args), row.filled) << row.pattern;
}

std::string Shout(const char* context, const char* source) {
  return std::string(context) + ":" + (std::strcmp(source, "曲") == 0 ? "song" : source);
}

TEST(Tr, IsTheTextItselfUntilATranslatorIsSet) {
  EXPECT_EQ(Tr("RunPlan", "曲"), "曲");
  SetTranslator(&Shout);
  EXPECT_EQ(Tr("RunPlan", "曲"), "RunPlan:song");
  SetTranslator(nullptr);
  EXPECT_EQ(Tr("RunPlan", "曲"), "曲");
}

}  // namespace
}  // namespace sorvel::text
