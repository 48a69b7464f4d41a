#include "core/print/cardlayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sorvel::print {
namespace {

// A point is 1/72 inch and an inch is 25.4 mm, so 9 pt type is 3.175 mm high.
constexpr double kMmPerPoint = 25.4 / 72.0;
// Slack for comparing positions that were reached by different sums of floating-point values.
constexpr double kEps = 1e-6;

// Counts the bytes that are not UTF-8 continuation bytes, which have the form 10xxxxxx. "A面" is
// four bytes long and counts as 2.
int CodePoints(std::string_view text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// A face in which every character is half an em wide.
double HalfEm(std::string_view text, double pointSize, bool) {
  // Ten characters at 6 pt are 10 * 0.5 * 6 * 25.4 / 72 = 10.58 mm wide. The flag for bold is
  // ignored, so bold text measures the same.
  return CodePoints(text) * 0.5 * pointSize * kMmPerPoint;
}

// Makes songs numbered from 1. Without a length given, every length is unknown; the start stays
// unknown and no song is joined.
std::vector<Song> Songs(int count, bool sides = false, std::optional<std::int64_t> lengthMs = {}) {
  std::vector<Song> songs;
  for (int i = 1; i <= count; ++i) {
    Song song{i, "Song " + std::to_string(i), lengthMs, Side::None, {}, false};
    // With an odd count side A gets the extra song: for 5 songs (5 + 1) / 2 is 3, so 1 to 3 are on
    // A and 4 and 5 on B.
    if (sides) song.side = i <= (count + 1) / 2 ? Side::A : Side::B;
    songs.push_back(song);
  }
  return songs;
}

struct Rect {
  double x, y, w, h;
  // The whole box of the run has to lie inside, not just its corner; a run that touches the edge
  // still counts.
  bool holds(const TextRun& r) const {
    return r.x >= x - kEps && r.y >= y - kEps && r.x + r.width <= x + w + kEps &&
           r.y + r.height <= y + h + kEps;
  }
};

// Each piece to cut out, at its real size.
struct Pieces {
  Layout layout;
  double width, height;
  std::vector<Rect> pieces;
  double largest;  // the list's type when it fits at once
};

// The J-card's three panels lie side by side, 65 + 12.5 + 15 = 92.5 mm. The MD's two labels are
// apart: the face ends at 52 mm, and the strip runs from 56 mm to the sheet's foot at 61 mm.
const Pieces kPieces[] = {
    {Layout::Cassette, 92.5, 101, {{0, 0, 65, 101}, {65, 0, 12.5, 101}, {77.5, 0, 15, 101}}, 9},
    {Layout::MiniDisc, 68, 61, {{0, 0, 38, 52}, {0, 56, 68, 5}}, 7},
    {Layout::CompactDisc, 120, 120, {{0, 0, 120, 120}}, 10},
};

// Not a card: one page with nothing to cut.
const Pieces kTrackMarkSheet = {Layout::TrackMarks, 180, 250, {{0, 0, 180, 250}}, 11};

// The track mark sheet is kept out of kPieces so that loops over the cards skip it. Every other
// layout needs a row there, because the search result is used without a check.
const Pieces& PiecesOf(Layout layout) {
  if (layout == Layout::TrackMarks) return kTrackMarkSheet;
  return *std::find_if(std::begin(kPieces), std::end(kPieces),
                       [&](const Pieces& p) { return p.layout == layout; });
}

std::string Two(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// Looks for the exact text and returns the first such run, or null. The pointer leads into the
// sheet, so the sheet has to outlive it.
const TextRun* Find(const Sheet& sheet, const std::string& text) {
  for (const TextRun& run : sheet.runs) {
    if (run.text == text) return &run;
  }
  return nullptr;
}

// The runs of the track numbers, in the order they were placed.
std::vector<const TextRun*> NumberRuns(const Sheet& sheet) {
  // A track number is recognised by being exactly two digits. Lengths such as "3:20" are longer,
  // but a title of two digits would be taken for a number, so the songs in these tests must not
  // have one.
  std::vector<const TextRun*> numbers;
  for (const TextRun& run : sheet.runs) {
    // The cast keeps the argument of isdigit in range: bytes of Japanese text can be negative as
    // char, which isdigit does not allow.
    if (run.text.size() == 2 && std::isdigit(static_cast<unsigned char>(run.text[0])) &&
        std::isdigit(static_cast<unsigned char>(run.text[1]))) {
      numbers.push_back(&run);
    }
  }
  return numbers;
}

// Boxes that merely touch do not overlap, as rows and columns may meet at an edge.
bool Overlap(const TextRun& a, const TextRun& b) {
  return a.x < b.x + b.width - kEps && b.x < a.x + a.width - kEps && a.y < b.y + b.height - kEps &&
         b.y < a.y + a.height - kEps;
}

// What every sheet promises, whatever the list: every run inside one piece and
// clear of the others, the songs in order down each column and from column to
// column, a side's heading never alone at a column's foot, whatever is left
// out the list's end, and a message exactly when something is missing or cut.
void ExpectSound(const Sheet& sheet, Layout layout, const std::vector<Song>& songs) {
  // Looks up the expected figures by layout, so one function can check the cards and the track
  // mark sheet alike.
  const Pieces& p = PiecesOf(layout);
  EXPECT_DOUBLE_EQ(sheet.width, p.width);
  EXPECT_DOUBLE_EQ(sheet.height, p.height);
  EXPECT_GE(sheet.listPointSize, kFloorPointSize - kEps);
  EXPECT_LE(sheet.listPointSize, p.largest + kEps);

  for (std::size_t i = 0; i < sheet.runs.size(); ++i) {
    const TextRun& run = sheet.runs[i];
    EXPECT_TRUE(
        std::any_of(p.pieces.begin(), p.pieces.end(), [&](const Rect& r) { return r.holds(run); }))
        << "outside every piece: " << run.text;
    EXPECT_GE(run.pointSize, kFloorPointSize - kEps) << run.text;
    // Starting at i + 1 compares each pair once and no run with itself.
    for (std::size_t j = i + 1; j < sheet.runs.size(); ++j) {
      EXPECT_FALSE(Overlap(run, sheet.runs[j])) << run.text << " / " << sheet.runs[j].text;
    }
  }

  const std::vector<const TextRun*> numbers = NumberRuns(sheet);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // Numbers that must read 01, 02, 03 and so on without a gap also prove that no song is dropped
    // from the middle of the list.
    EXPECT_EQ(numbers[i]->text, Two(static_cast<int>(i) + 1));
    if (i == 0) continue;
    const TextRun& a = *numbers[i - 1];
    const TextRun& b = *numbers[i];
    // The next song is either lower at the same x or further right, where a new column starts.
    const bool downTheColumn = std::abs(a.x - b.x) < kEps && b.y > a.y;
    EXPECT_TRUE(downTheColumn || b.x > a.x + kEps) << "song " << b.text << " out of order";
  }

  // The distance between rows is 1.3 times the height of the type: at 9 pt, 3.175 * 1.3 = 4.13 mm.
  const double pitch = sheet.listPointSize * kMmPerPoint * 1.3;
  for (const TextRun& run : sheet.runs) {
    if (run.text != "A面" && run.text != "B面") continue;
    // The first song has to stand at the heading's x and exactly one row lower. A song at the top
    // of the next column would not do.
    const bool followed = std::any_of(numbers.begin(), numbers.end(), [&](const TextRun* n) {
      return std::abs(n->x - run.x) < kEps && std::abs(n->y - (run.y + pitch)) < kEps;
    });
    EXPECT_TRUE(followed) << run.text << " without its first song under it";
  }

  // If 47 of 50 songs have been placed, songs 48, 49 and 50 have to be listed as left out.
  std::vector<int> expectedOut;
  for (std::size_t n = numbers.size() + 1; n <= songs.size(); ++n) {
    expectedOut.push_back(static_cast<int>(n));
  }
  EXPECT_EQ(sheet.leftOut, expectedOut);
  // Compared in both directions: a whole sheet must give no message, and a sheet with anything
  // missing or cut must give one.
  const bool whole = sheet.leftOut.empty() && sheet.shortened.empty() && !sheet.titleShortened;
  EXPECT_EQ(FitMessage(sheet).empty(), whole);
}

TEST(CardLayout, EveryListLengthKeepsThePromises) {
  for (const Pieces& p : kPieces) {
    for (const bool sides : {false, true}) {
      // Starts at 0, so the empty sheet has to keep the same promises.
      for (int count = 0; count <= 99; ++count) {
        SCOPED_TRACE(std::string(LayoutName(p.layout)) + " songs " + std::to_string(count) +
                     (sides ? " with sides" : ""));
        const std::vector<Song> songs = Songs(count, sides, 200'000);
        ExpectSound(LayOut(songs, p.layout, "Title", HalfEm), p.layout, songs);
      }
    }
  }
}

// The steps in the order the layout takes them: full size, smaller type, a second column, and at
// last songs left out.
enum class Fit { AtLargest, Shrunk, Spilled, TooLong };

struct FitRow {
  const char* name;
  Layout layout;
  int songs;
  bool sides;
  Fit fit;
  friend void PrintTo(const FitRow& r, std::ostream* os) { *os << r.name; }
};

class Fitting : public ::testing::TestWithParam<FitRow> {};

TEST_P(Fitting, ShrinksThenSpillsThenSaysWhatIsMissing) {
  const FitRow& row = GetParam();
  // Every song is given a length, so the column of times takes its share of the width.
  const std::vector<Song> songs = Songs(row.songs, row.sides, 185'000);
  const Sheet sheet = LayOut(songs, row.layout, "Mix", HalfEm);
  const Pieces& p = PiecesOf(row.layout);
  ExpectSound(sheet, row.layout, songs);

  switch (row.fit) {
    case Fit::AtLargest:
      EXPECT_DOUBLE_EQ(sheet.listPointSize, p.largest);
      EXPECT_FALSE(sheet.spilled);
      break;
    case Fit::Shrunk:
      EXPECT_LT(sheet.listPointSize, p.largest);
      EXPECT_FALSE(sheet.spilled);
      break;
    case Fit::Spilled:
      EXPECT_TRUE(sheet.spilled);
      break;
    case Fit::TooLong:
      EXPECT_TRUE(sheet.spilled);
      // Songs are left out only after both other means are used up: the list has spilled and its
      // type is at the floor.
      EXPECT_DOUBLE_EQ(sheet.listPointSize, kFloorPointSize);
      EXPECT_FALSE(sheet.leftOut.empty());
      EXPECT_EQ(sheet.leftOut.back(), row.songs);
      // The songs left out are the unbroken end of the list, so they are named as one range from
      // the first to the last song.
      EXPECT_EQ(FitMessage(sheet),
                "入りきらなかった曲: " + Two(sheet.leftOut.front()) + "〜" + Two(row.songs));
      break;
  }
  if (row.fit != Fit::TooLong) {
    EXPECT_TRUE(sheet.leftOut.empty());
    EXPECT_EQ(FitMessage(sheet), "");
  }
  // A continued list reaches the face's second column.
  const std::vector<const TextRun*> numbers = NumberRuns(sheet);
  // A last number in the right half of the face means a second column was used; on the J-card that
  // is beyond 32.5 mm. Each row needs at least one song for back() to be valid.
  EXPECT_EQ(numbers.back()->x > p.pieces[0].w / 2, sheet.spilled);
}

// Twenty songs fit the CD and the J-card at full size but spill on the smaller MD face, so each
// layout needs limits of its own.
INSTANTIATE_TEST_SUITE_P(
    Lists, Fitting,
    ::testing::Values(FitRow{"CassetteShortAlbum", Layout::Cassette, 12, true, Fit::AtLargest},
                      FitRow{"CassetteFullFace", Layout::Cassette, 20, false, Fit::AtLargest},
                      FitRow{"CassetteShrinks", Layout::Cassette, 25, true, Fit::Shrunk},
                      FitRow{"CassetteSecondColumn", Layout::Cassette, 45, true, Fit::Spilled},
                      FitRow{"CassetteTooLong", Layout::Cassette, 99, true, Fit::TooLong},
                      FitRow{"MiniDiscFits", Layout::MiniDisc, 10, false, Fit::AtLargest},
                      FitRow{"MiniDiscShrinksToTheFloor", Layout::MiniDisc, 14, false, Fit::Shrunk},
                      FitRow{"MiniDiscSecondColumn", Layout::MiniDisc, 20, false, Fit::Spilled},
                      FitRow{"MiniDiscTooLong", Layout::MiniDisc, 40, false, Fit::TooLong},
                      FitRow{"CdFits", Layout::CompactDisc, 20, false, Fit::AtLargest},
                      FitRow{"CdShrinks", Layout::CompactDisc, 30, false, Fit::Shrunk},
                      FitRow{"CdSecondColumn", Layout::CompactDisc, 50, false, Fit::Spilled},
                      FitRow{"CdTooLong", Layout::CompactDisc, 99, false, Fit::TooLong}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CardLayout, ShrinkingStopsAtTheFloor) {
  // 31 rows fit the J-card's face only at 6 pt; a 32nd sends the list on.
  const Sheet fits = LayOut(Songs(30), Layout::Cassette, "Mix", HalfEm);
  EXPECT_DOUBLE_EQ(fits.listPointSize, kFloorPointSize);
  EXPECT_FALSE(fits.spilled);
  const Sheet spills = LayOut(Songs(40), Layout::Cassette, "Mix", HalfEm);
  // Forty songs are well past the 32nd row, so this does not pin the exact point at which the list
  // spills.
  EXPECT_TRUE(spills.spilled);
}

TEST(CardLayout, LengthsTotalsAndSides) {
  // Lengths to the nearest second, as the run's panels show them.
  std::vector<Song> songs = {{1, "One", 199'600, Side::A, {}, false},
                             {2, "Two", 100'300, Side::A, {}, false},
                             {3, "Three", 3'500'000, Side::B, {}, false}};
  const Sheet sheet = LayOut(songs, Layout::Cassette, "", HalfEm);
  // Returns the first right-aligned text on the same line and further right. An absent label gives
  // "(missing)", which keeps it apart from a label with no time, which gives an empty string.
  auto rightOf = [&](const std::string& left) -> std::string {
    const TextRun* l = Find(sheet, left);
    if (!l) return "(missing)";
    for (const TextRun& run : sheet.runs) {
      if (&run != l && std::abs(run.y - l->y) < kEps && run.x > l->x && run.align == Align::Right) {
        return run.text;
      }
    }
    return "";
  };
  // Side A is 199,600 + 100,300 = 299,900 ms, which rounds to 300 s or 5:00. With side B's
  // 3,500,000 ms the total is 3,799,900 ms, shown as 1:03:20.
  EXPECT_EQ(rightOf("A面"), "5:00");
  EXPECT_EQ(rightOf("One"), "3:20");
  EXPECT_EQ(rightOf("B面"), "58:20");
  EXPECT_EQ(rightOf("Three"), "58:20");
  EXPECT_EQ(rightOf("全3曲"), "1:03:20");
  // Both headings and the songs share one column here, so their y values alone give the reading
  // order.
  EXPECT_LT(Find(sheet, "A面")->y, Find(sheet, "One")->y);
  EXPECT_LT(Find(sheet, "Two")->y, Find(sheet, "B面")->y);
  EXPECT_TRUE(Find(sheet, "A面")->bold);

  // One length unknown: its column and the totals it belongs to stay empty.
  songs[1].lengthMs.reset();
  const Sheet partly = LayOut(songs, Layout::Cassette, "", HalfEm);
  // Gathers each right-aligned text in the order of the runs, so that a leftover time shows up
  // wherever it stands.
  const std::vector<std::string> rights = [&] {
    std::vector<std::string> texts;
    for (const TextRun& run : partly.runs) {
      if (run.align == Align::Right) texts.push_back(run.text);
    }
    return texts;
  }();
  // What remains is the time of One, the total of side B and the time of Three. Song Two, side A
  // and the whole list have lost theirs, since each would need the unknown length.
  EXPECT_EQ(rights, (std::vector<std::string>{"3:20", "58:20", "58:20"}));

  // No lengths at all: no length column, and no side headings without sides.
  const Sheet none = LayOut(Songs(3), Layout::Cassette, "", HalfEm);
  for (const TextRun& run : none.runs) {
    EXPECT_NE(run.align, Align::Right) << run.text;
    EXPECT_NE(run.text, "A面");
  }
  // The number of songs is still printed when there are no times to add up.
  ASSERT_NE(Find(none, "全3曲"), nullptr);
}

TEST(CardLayout, TooWideTitlesAreCutShortAndSaidSo) {
  std::vector<Song> songs = Songs(3);
  // One title of single-byte characters and one of 200 three-byte characters, so that a cut in the
  // middle of a character would show.
  songs[1].title = std::string(300, 'x');
  songs[2].title = "";
  for (int i = 0; i < 100; ++i) songs[2].title += "日本";
  const std::string title(200, 'T');
  for (const Pieces& p : kPieces) {
    SCOPED_TRACE(LayoutName(p.layout));
    const Sheet sheet = LayOut(songs, p.layout, title, HalfEm);
    ExpectSound(sheet, p.layout, songs);
    EXPECT_EQ(sheet.shortened, (std::vector<int>{2, 3}));
    EXPECT_TRUE(sheet.titleShortened);
    // Neighbouring songs are joined into a range, and the title has a line of its own after them.
    EXPECT_EQ(FitMessage(sheet), "曲名を省略した曲: 02〜03\nタイトルを省略しました");
    int cut = 0;
    for (const TextRun& run : sheet.runs) {
      const std::size_t dots = run.text.rfind("…");
      if (dots == std::string::npos) continue;
      ++cut;
      EXPECT_EQ(dots + std::string("…").size(), run.text.size());
      // Turned text runs along the height of its box, so on a turned spine the height is what
      // limits it.
      EXPECT_LE(HalfEm(run.text, run.pointSize, run.bold),
                (run.turned ? run.height : run.width) + kEps);
      // The type is taken down to the floor before anything is cut, so a cut text at a larger size
      // would be wrong.
      EXPECT_DOUBLE_EQ(run.pointSize, kFloorPointSize);
      // Cut between characters, never inside one.
      const std::string kept = run.text.substr(0, dots);
      // The first letter tells which of the three long texts the run was cut from.
      const std::string& whole = kept[0] == 'x'   ? songs[1].title
                                 : kept[0] == 'T' ? title
                                                  : songs[2].title;
      ASSERT_TRUE(whole.starts_with(kept)) << kept;
      // The first byte that was dropped must not be a continuation byte; if it were, the character
      // before the cut would be incomplete.
      EXPECT_NE(static_cast<unsigned char>(whole[kept.size()]) & 0xC0, 0x80) << kept;
    }
    // Two songs and the title, and on the J-card and the MD the spine too.
    EXPECT_EQ(cut, p.layout == Layout::CompactDisc ? 3 : 4);
  }
}

TEST(CardLayout, SomewhatWideTitleShrinksAloneBeforeItIsCut) {
  std::vector<Song> songs = Songs(3);
  // In the measuring face it is 105.8 mm wide at 10 pt and 63.5 mm at 6 pt, and the number and
  // margins take part of the 120 mm.
  songs[0].title = std::string(60, 'w');  // too wide at 10 pt, fits at a smaller size
  const Sheet sheet = LayOut(songs, Layout::CompactDisc, "", HalfEm);
  const TextRun* wide = Find(sheet, songs[0].title);
  ASSERT_NE(wide, nullptr);
  EXPECT_LT(wide->pointSize, 10);
  EXPECT_GE(wide->pointSize, kFloorPointSize);
  // Its neighbours keep the list's size; only the one wide row gets smaller type.
  EXPECT_DOUBLE_EQ(Find(sheet, "Song 2")->pointSize, 10);
  EXPECT_TRUE(sheet.shortened.empty());
}

TEST(CardLayout, TitleOnTheFaceAndTheSpine) {
  struct Row {
    Layout layout;
    int titleRuns;     // face and spine
    bool spineTurned;  // a J-card's spine reads up its length
  };
  // The CD card is a single piece, so the title appears once and there is no spine to compare.
  for (const Row row : {Row{Layout::Cassette, 2, true}, Row{Layout::MiniDisc, 2, false},
                        Row{Layout::CompactDisc, 1, false}}) {
    SCOPED_TRACE(LayoutName(row.layout));
    const Sheet sheet = LayOut(Songs(2), row.layout, "夏のドライブ", HalfEm);
    std::vector<const TextRun*> titles;
    for (const TextRun& run : sheet.runs) {
      if (run.text == "夏のドライブ") titles.push_back(&run);
    }
    ASSERT_EQ(static_cast<int>(titles.size()), row.titleRuns);
    // The face's title is placed before the spine's, so titles[0] is the one above the list.
    EXPECT_TRUE(titles[0]->bold);
    EXPECT_LT(titles[0]->y, Find(sheet, "01")->y);
    if (row.titleRuns == 2) {
      EXPECT_EQ(titles[1]->turned, row.spineTurned);
    }

    // Without a title the list starts at the top and nothing is on the spine.
    const Sheet bare = LayOut(Songs(2), row.layout, "", HalfEm);
    EXPECT_LT(Find(bare, "01")->y, Find(sheet, "01")->y);
    // The two sheets differ by exactly the title's runs, so leaving the title out removes nothing
    // else.
    EXPECT_EQ(bare.runs.size(), sheet.runs.size() - titles.size());
  }
}

TEST(CardLayout, RealSizes) {
  // The J-card folds between its front, spine and flap.
  const Sheet card = LayOut({}, Layout::Cassette, "", HalfEm);
  std::vector<double> folds;
  for (const Line& line : card.lines) {
    if (line.fold) {
      EXPECT_DOUBLE_EQ(line.x1, line.x2);
      // Each fold runs the full 101 mm of the card from top to bottom.
      EXPECT_DOUBLE_EQ(std::abs(line.y2 - line.y1), 101);
      folds.push_back(line.x1);
    }
  }
  // The folds lie where the panels meet: after the front at 65, and after the spine at 65 + 12.5 =
  // 77.5.
  EXPECT_EQ(folds, (std::vector<double>{65, 77.5}));
  for (const Pieces& p : kPieces) {
    const Sheet sheet = LayOut({}, p.layout, "", HalfEm);
    EXPECT_DOUBLE_EQ(sheet.width, p.width);
    EXPECT_DOUBLE_EQ(sheet.height, p.height);
    // With neither songs nor a title no text is printed at all, not even a count of songs.
    EXPECT_TRUE(sheet.runs.empty());
    // Every piece is outlined by its cut lines.
    for (const Rect& r : p.pieces) {
      int edges = 0;
      for (const Line& line : sheet.lines) {
        if (line.fold) continue;
        // A line may be drawn from either end, so its left and upper ends are worked out first.
        const double lx = std::min(line.x1, line.x2), ly = std::min(line.y1, line.y2);
        const double lw = std::abs(line.x2 - line.x1), lh = std::abs(line.y2 - line.y1);
        // Counts a level line on the upper or lower edge that covers the whole width. It may be
        // longer, as one cut can serve several panels.
        if ((std::abs(ly - r.y) < kEps || std::abs(ly - (r.y + r.h)) < kEps) && lh < kEps &&
            lx <= r.x + kEps && lx + lw >= r.x + r.w - kEps) {
          ++edges;
        }
        // The same for an upright line on the left or right edge.
        if ((std::abs(lx - r.x) < kEps || std::abs(lx - (r.x + r.w)) < kEps) && lw < kEps &&
            ly <= r.y + kEps && ly + lh >= r.y + r.h - kEps) {
          ++edges;
        }
      }
      // A J-card panel shares its sides with the outline and the folds.
      EXPECT_GE(edges, p.layout == Layout::Cassette ? 2 : 4);
    }
  }
}

TEST(CardLayout, FitMessageNamesTheSongs) {
  Sheet sheet;
  EXPECT_EQ(FitMessage(sheet), "");
  // 38 to 41 follow each other and become a range, while 99 stands alone. In the second list 7, 8
  // and 9 become 07〜09, as numbers are padded to two digits.
  sheet.leftOut = {38, 39, 40, 41, 99};
  sheet.shortened = {3, 7, 8, 9, 12};
  EXPECT_EQ(FitMessage(sheet), "入りきらなかった曲: 38〜41, 99\n曲名を省略した曲: 03, 07〜09, 12");
}

// The sheet's lines as a reader sees them: runs of one line, left to right,
// two spaces apart; lines from top to bottom.
std::vector<std::string> Lines(const Sheet& sheet) {
  std::vector<const TextRun*> runs;
  for (const TextRun& run : sheet.runs) runs.push_back(&run);
  // Heights within kEps count as the same line and are then ordered by x.
  std::sort(runs.begin(), runs.end(), [](const TextRun* a, const TextRun* b) {
    return std::abs(a->y - b->y) > kEps ? a->y < b->y : a->x < b->x;
  });
  std::vector<std::string> lines;
  double y = -1;
  for (const TextRun* run : runs) {
    // A run starts a new line when its height differs from that of the line's first run; otherwise
    // it is added to the last line.
    if (lines.empty() || std::abs(run->y - y) > kEps) {
      lines.push_back(run->text);
      y = run->y;
    } else {
      lines.back() += "  " + run->text;
    }
  }
  return lines;
}

std::vector<Song> Marked(int count) {
  std::vector<Song> songs = Songs(count, false, 185'000);
  // The starts are 190 s apart and the songs 185 s long, so a start cannot be had by adding
  // lengths: the third begins at 380,000 ms, not 370,000.
  for (Song& song : songs) song.startMs = (song.number - 1) * 190'000;
  return songs;
}

TEST(CardLayout, TrackMarksListEveryStartAndTheJoins) {
  // Song 4 has a start but no length, and song 5 a length but no start, so the two have to be
  // handled independently of each other.
  std::vector<Song> songs = {{1, "Intro", 65'000, Side::A, 0, false},
                             {2, "Live 1", 205'500, Side::A, 70'000, true},
                             {3, "Live 2", 180'000, Side::B, 275'500, true},
                             {4, "Live 3", std::nullopt, Side::B, 455'500, false},
                             {5, "Encore", 200'000, Side::B, std::nullopt, false}};
  const Sheet sheet = LayOut(songs, Layout::TrackMarks, "Mix", HalfEm);
  // No lengths, no sides, no totals: where each mark goes, and where none does.
  EXPECT_EQ(Lines(sheet),
            (std::vector<std::string>{"Mix", "01  0:00:00.00  Intro", "02  0:01:10.00  Live 1",
                                      "03  0:04:35.50  Live 2", "04  0:07:35.50  Live 3",
                                      "05  -:--:--.--  Encore", "つないだ曲: 02→03, 03→04"}));
  ExpectSound(sheet, Layout::TrackMarks, songs);
  // The starts make a column of their own.
  EXPECT_DOUBLE_EQ(Find(sheet, "0:00:00.00")->x, Find(sheet, "-:--:--.--")->x);
  EXPECT_DOUBLE_EQ(Find(sheet, "Intro")->x, Find(sheet, "Encore")->x);

  for (Song& song : songs) song.joinedToNext = false;
  const std::vector<std::string> none = Lines(LayOut(songs, Layout::TrackMarks, "", HalfEm));
  // Without a title or joins there is one line per song and no heading for an empty list of joins.
  EXPECT_EQ(none.size(), songs.size());
}

TEST(CardLayout, ManyJoinsGoOnOverSeveralLines) {
  std::vector<Song> songs = Marked(12);
  // Songs 1 to 8 are each joined to the next, which makes eight joins, the last being 08→09.
  for (int i = 0; i < 8; ++i) songs[static_cast<std::size_t>(i)].joinedToNext = true;
  const std::vector<std::string> lines = Lines(LayOut(songs, Layout::TrackMarks, "", HalfEm));
  ASSERT_GE(lines.size(), 2u);
  // Five joins fit on the first line. It breaks after a separator, which stays at its end, and the
  // label is not repeated on the next line.
  EXPECT_EQ(lines[lines.size() - 2], "つないだ曲: 01→02, 02→03, 03→04, 04→05, 05→06, ");
  EXPECT_EQ(lines.back(), "06→07, 07→08, 08→09");
}

TEST(CardLayout, TrackMarkSheetKeepsThePromises) {
  for (int count = 0; count <= 99; ++count) {
    SCOPED_TRACE("songs " + std::to_string(count));
    std::vector<Song> songs = Marked(count);
    // Every third song is joined except the last of the list, which has no next: with 9 songs, 3
    // and 6 are joined and 9 is not.
    for (Song& song : songs) song.joinedToNext = song.number % 3 == 0 && song.number < count;
    const Sheet sheet = LayOut(songs, Layout::TrackMarks, "Title", HalfEm);
    ExpectSound(sheet, Layout::TrackMarks, songs);
    EXPECT_TRUE(sheet.leftOut.empty());
    // Read at arm's length beside the recorder: a full list stays large.
    EXPECT_GE(sheet.listPointSize, 8.0);
  }
}

TEST(CardLayout, SideHeadingsOnlyOnTheJCard) {
  // The songs have sides for every layout, so a missing heading is the layout's choice and not a
  // lack of data.
  const std::vector<Song> songs = Songs(6, true, 185'000);
  for (const Layout layout : kLayouts) {
    const Sheet sheet = LayOut(songs, layout, "", HalfEm);
    const bool headed = Find(sheet, "A面") && Find(sheet, "B面");
    EXPECT_EQ(headed, layout == Layout::Cassette) << LayoutName(layout);
    // Where the headings are not wanted both must be gone; one left alone would pass the check
    // above.
    EXPECT_FALSE(!headed && (Find(sheet, "A面") || Find(sheet, "B面"))) << LayoutName(layout);
  }
}

TEST(CardLayout, StartsToTheHundredth) {
  // Rounded to the nearest hundredth: 4 ms gives .00 and 5 ms gives .01. The rounding carries
  // over, so 59,995 ms becomes a full minute. A negative start is shown as zero, and the hours may
  // grow to two digits.
  const std::pair<std::int64_t, const char*> rows[] = {
      {0, "0:00:00.00"},           {4, "0:00:00.00"},         {5, "0:00:00.01"},
      {59'995, "0:01:00.00"},      {3'723'450, "1:02:03.45"}, {-20, "0:00:00.00"},
      {36'000'000, "10:00:00.00"},
  };
  for (const auto& [ms, text] : rows) EXPECT_EQ(StartText(ms), text) << ms;
}

TEST(CardLayout, LayoutNames) {
  std::vector<std::string> names;
  // Going through kLayouts also fixes the order of the layouts, not only their names.
  for (const Layout layout : kLayouts) names.push_back(LayoutName(layout));
  EXPECT_EQ(names, (std::vector<std::string>{"カセット J カード", "MD ラベル", "CD インデックス",
                                             "トラックマーク位置"}));
}

}  // namespace
}  // namespace sorvel::print
