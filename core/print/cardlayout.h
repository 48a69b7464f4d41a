#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The printed track list: where every piece of text goes on a cassette J-card,
// a MiniDisc label or a CD insert, in millimetres at the pieces' real sizes so
// that a printout can be cut out. Knows no fonts: the caller measures text.
namespace sorvel::print {

// TrackMarks is no card: a sheet to keep beside the recorder while placing
// the track marks in its edit mode, every song with where it starts.
enum class Layout { Cassette, MiniDisc, CompactDisc, TrackMarks };

// The layouts in the order they are offered, with the names the user sees.
inline constexpr Layout kLayouts[] = {Layout::Cassette, Layout::MiniDisc, Layout::CompactDisc,
                                      Layout::TrackMarks};
std::string LayoutName(Layout layout);

enum class Side { None, A, B };

struct Song {
  int number = 0;  // 1 for the first song
  std::string title;
  std::optional<std::int64_t> lengthMs;  // nothing while the length is not known
  Side side = Side::None;                // a tape's side as the run records it
  // Where it starts in the recording; nothing while a length before it is
  // not known.
  std::optional<std::int64_t> startMs;
  bool joinedToNext = false;  // no silence, so no track mark, before the next
};

enum class Align { Left, Right, Centre };

struct TextRun {
  // The box the text sits in, centred across the line, in mm from the top
  // left of the sheet. Turned text reads from the box's bottom to its top.
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool turned = false;
  Align align = Align::Left;
  double pointSize = 0;
  bool bold = false;
  std::string text;
};

// Cut lines are solid, fold lines dashed.
struct Line {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  bool fold = false;
};

struct Sheet {
  double width = 0;  // mm: every piece of the layout, side by side
  double height = 0;
  std::vector<Line> lines;
  std::vector<TextRun> runs;

  double listPointSize = 0;     // what the list came out at
  bool spilled = false;         // it goes on in a second column
  std::vector<int> leftOut;     // songs that found no room at all
  std::vector<int> shortened;   // songs whose title ends in "…"
  bool titleShortened = false;  // the title line, on the face or the spine
};

// The smallest type the list is set in; below it nobody reads a card.
inline constexpr double kFloorPointSize = 6.0;

// Width in mm of `text` set in the print face at `pointSize`.
using MeasureText = std::function<double(std::string_view text, double pointSize, bool bold)>;

// "H:MM:SS.cc", to the nearest hundredth of a second; negative reads as 0.
std::string StartText(std::int64_t ms);

// The largest type (in half points, down to the floor) at which the list fits
// the face in one column; failing that the list goes on in a second column,
// again at the largest type that fits. What still finds no room
// is listed in leftOut; a title too wide for its column at the floor is cut
// short with "…". Lengths read as the run's panels show them ("3:25"); a
// total (the songs' own, without the gaps) stays empty unless every length
// in it is known. A tape's sides are headed "A面"/"B面" on the J-card only.
// TrackMarks lists each song's start ("01  0:00:00.00  title", "-:--:--.--"
// while unknown) and then the joins ("つないだ曲: 03→04, 04→05").
Sheet LayOut(const std::vector<Song>& songs, Layout layout, const std::string& title,
             const MeasureText& measure);

// What did not fit, in the user's words; empty when everything did.
std::string FitMessage(const Sheet& sheet);

}  // namespace sorvel::print
