/*
 * Checks the pattern filler, the translator hook, and the texts that other parts of the program
 * build with both. Tr hands a context and the Japanese source text to the translator set by
 * SetTranslator, or returns the source if none is set; Fill then puts the arguments into the
 * resulting pattern. The translator is state shared by the whole process, so a test that sets one
 * must set it back to nullptr before it ends.
 */
#include "core/translate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "core/medium/progress.h"
#include "core/medium/runplan.h"
#include "core/playlist/playlist.h"
#include "core/print/cardlayout.h"

namespace sorvel::text {
namespace {

// A number without an argument stays as written, as "%3" does with two arguments. "%%" is no
// escape: in "%%1" the first sign stays and "%1" is filled, giving "%a".
TEST(Fill, PutsEachArgumentWhereItsNumberStands) {
  const struct {
    const char* pattern;
    // The array behind each list lives as long as rows only because the rows are initialised in
    // place. Copied into a container, the lists would dangle.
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

// Puts the context into the result, so the test sees that both arguments arrive: "RunPlan" and "曲"
// give "RunPlan:song".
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

// A translator whose patterns put the pieces in another order than the
// Japanese, so that a text put together from pieces instead of filled into
// one pattern shows.
std::string Reordering(const char* context, const char* source) {
  // Keyed by context and source together, so the same Japanese text could be translated
  // differently in two contexts.
  static const std::map<std::pair<std::string, std::string>, std::string> kTable = {
      {{"RunPlan", "合計 %1 以上"}, "at least %1 in all"},
      {{"RunPlan", "A面 %1 / B面 %2"}, "B: %2; A: %1"},
      {{"RunPlan", "%1 超過"}, "over by %1"},
      {{"RunPlan", "残り %1"}, "%1 left"},
      {{"RunPlan", "A面 %1曲 %2"}, "A: %2 in %1"},
      {{"RunPlan", "B面 %1曲 %2 以上"}, "B: %2+ in %1"},
      {{"RunPlan", "「%1」(%2) は片面 (%3) に入りません。"}, "%1 runs %2, a side %3."},
      {{"RunPlan", "録音時間がメディアの長さを %1 超えています。"}, "%1 too long."},
      {{"RunPlan", "%1%2"}, "%1 %2"},
      {{"RunPlan", "このまま録音しますか？"}, "Go on?"},
      {{"RunPlan", "、"}, " & "},
      {{"RunPlan", "長すぎる曲があります: %1"}, "%1: too long"},
      {{"Medium", "カセット C60 (片面30分)"}, "C60 tape"},
      {{"PlayList", "全%1曲"}, "%1 in all"},
      {{"Progress", "経過 %1 / 残り %2"}, "%2 to go after %1"},
      {{"CardLayout", "入りきらなかった曲: %1"}, "%1 left out"},
      {{"CardLayout", "%1〜%2"}, "%1-%2"},
      {{"CardLayout", "タイトルを省略しました"}, "Title cut"},
      {{"CardLayout", "つないだ曲: %1"}, "%1 joined"},
  };
  const auto found = kTable.find({context, source});
  // A text missing from the table stays Japanese, so a changed source pattern shows up as a failed
  // comparison.
  return found != kTable.end() ? found->second : std::string(source);
}

constexpr std::int64_t kMinute = 60'000;

// On a C46 without gaps.
medium::RunPlan TapePlan(const std::vector<medium::Song>& songs) {
  // A C46 holds 23 minutes a side. With kLongThenShort, side A is 1:00 over with its 24-minute
  // song, and side B has 23 - 10 = 13:00 left, the unknown length counting as nothing.
  return medium::PlanRun(songs, medium::Gaps{0}, medium::MediumByKey("c46"));
}
// Side A holds a song longer than a side; side B a song and one of unknown length.
const std::vector<medium::Song> kLongThenShort = {
    {24 * kMinute, "a"}, {10 * kMinute, "b"}, {std::nullopt, "c"}};
// Neither song fits a side, so each gets its own sentence in the question.
const std::vector<medium::Song> kTwoLong = {{24 * kMinute, "a"}, {24 * kMinute, "b"}};

TEST(TranslatedTexts, AreFilledInAsOnePatternAndStayJapaneseWithoutATranslator) {
  const struct {
    const char* what;
    // A function, not a finished string: each row is built twice, after the translator has been
    // changed.
    std::function<std::string()> text;
    std::string japanese;
    std::string english;
  } rows[] = {
      {"total, a length unknown", [] { return medium::TotalText(TapePlan(kLongThenShort)); },
       "合計 34:00 以上", "at least 34:00 in all"},
      {"tape remaining", [] { return medium::RemainingText(TapePlan(kLongThenShort)); },
       "A面 1:00 超過 / B面 残り 13:00", "B: 13:00 left; A: over by 1:00"},
      {"tape sides", [] { return medium::SidePlanText(TapePlan(kLongThenShort)); },
       "A面 1曲 24:00 / B面 2曲 10:00 以上", "A: 24:00 in 1 / B: 10:00+ in 2"},
      {"tape overflow, a song too long on each side",
       [] { return medium::OverflowQuestion(TapePlan(kTwoLong), kTwoLong); },
       "「a」(24:00) は片面 (23:00) に入りません。「b」(24:00) は片面 (23:00) "
       "に入りません。このまま録音しますか？",
       "a runs 24:00, a side 23:00. b runs 24:00, a side 23:00. Go on?"},
      {"overflow on one side",
       [] {
         // A MiniDisc has no sides, so the question gives the excess over the whole disc: 61 - 60
         // minutes is 1:00.
         const std::vector<medium::Song> song = {{61 * kMinute, "a"}};
         return medium::OverflowQuestion(
             medium::PlanRun(song, medium::Gaps{0}, medium::MediumByKey("md60")), song);
       },
       "録音時間がメディアの長さを 1:00 超えています。このまま録音しますか？",
       "1:00 too long. Go on?"},
      {"songs too long", [] { return medium::TooLongText(TapePlan(kTwoLong), kTwoLong); },
       "長すぎる曲があります: a、b", "a & b: too long"},
      {"medium label", [] { return medium::MediumLabel(medium::MediumByKey("c60")); },
       "カセット C60 (片面30分)", "C60 tape"},
      {"song count", [] { return SongCountText(12); }, "全12曲", "12 in all"},
      {"progress",
       [] {
         // Elapsed time, then total: 3 - 1 leaves 2:00.
         return medium::ProgressText({kMinute, 3 * kMinute});
       },
       "経過 1:00 / 残り 2:00", "2:00 to go after 1:00"},
      {"print warning",
       [] {
         print::Sheet sheet;
         // Neighbouring numbers are drawn together as a range, so 3, 4 and 5 print as 03〜05 and 9
         // stands alone.
         sheet.leftOut = {3, 4, 5, 9};
         sheet.titleShortened = true;
         return print::FitMessage(sheet);
       },
       "入りきらなかった曲: 03〜05, 09\nタイトルを省略しました", "03-05, 09 left out\nTitle cut"},
      {"joins on the track-mark sheet",
       [] {
         std::vector<print::Song> songs(2);
         songs[0].number = 1;
         songs[0].joinedToNext = true;
         songs[1].number = 2;
         // Text width is taken as 0.2 of the font size per byte, so five bytes at size 10 measure
         // 10. The layout then depends on no installed font.
         const print::Sheet sheet = print::LayOut(
             songs, print::Layout::TrackMarks, "",
             [](std::string_view t, double size, bool) { return 0.2 * size * t.size(); });
         // The arrow picks out the line about joins among the sheet's text runs.
         for (const print::TextRun& run : sheet.runs) {
           if (run.text.find("→") != std::string::npos) return run.text;
         }
         // Without such a line the comparison fails on an empty string.
         return std::string();
       },
       "つないだ曲: 01→02", "01→02 joined"},
  };
  for (const auto& row : rows) {
    // Needed in every round, because the row before has left Reordering set.
    SetTranslator(nullptr);
    EXPECT_EQ(row.text(), row.japanese) << row.what;
    SetTranslator(&Reordering);
    EXPECT_EQ(row.text(), row.english) << row.what;
  }
  SetTranslator(nullptr);
}

}  // namespace
}  // namespace sorvel::text
