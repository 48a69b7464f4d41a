#include "core/print/cardlayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/medium/runplan.h"
#include "core/translate.h"

namespace sorvel::print {

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;
constexpr double kLineSpacing = 1.3;  // a row's height over its type size
constexpr double kColumnGap = 1.2;    // mm after the number, and between columns
// Before a length: this much of an em, so that a title filling its column
// stays apart from it at any size.
constexpr double kLengthGapEm = 0.6;
constexpr double kTitleGap = 1.0;  // mm between the title and the list
constexpr double kStep = 0.5;      // points per shrinking step
constexpr double kEpsilon = 1e-9;
constexpr const char* kEllipsis = "…";

double Pitch(double pointSize) {
  return pointSize * kMmPerPoint * kLineSpacing;
}

struct Box {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// Where the list may run; a frame under the title starts below it.
struct Frame {
  Box box;
  bool underTitle = false;
};

struct Geometry {
  double width = 0;
  double height = 0;
  std::vector<Line> lines;
  Box titleBox;  // its height is what the title may take at most
  Align titleAlign = Align::Left;
  double titleMax = 0;
  double listMax = 0;
  // A list that would be smaller than this in its fewer columns goes on in
  // more instead.
  double spillBelow = kFloorPointSize;
  std::optional<Box> spine;
  bool spineTurned = false;
  double spineMax = 0;
  // The face alone first, then the face with its continuation.
  std::vector<std::vector<Frame>> arrangements;
};

void AddRectangle(std::vector<Line>& lines, double x, double y, double w, double h) {
  lines.push_back({x, y, x + w, y, false});
  lines.push_back({x + w, y, x + w, y + h, false});
  lines.push_back({x + w, y + h, x, y + h, false});
  lines.push_back({x, y + h, x, y, false});
}

Geometry GeometryOf(Layout layout) {
  Geometry g;
  switch (layout) {
    case Layout::Cassette: {
      // Unfolded, left to right: the front panel, the spine and the flap that
      // goes behind the tape. The flap, 12 mm inside its margins, is too
      // narrow for a number, a title and a length, so a long list goes on in a
      // second column of the front instead.
      constexpr double front = 65, spine = 12.5, flap = 15, height = 101, margin = 3;
      g.width = front + spine + flap;
      g.height = height;
      AddRectangle(g.lines, 0, 0, g.width, height);
      g.lines.push_back({front, 0, front, height, true});
      g.lines.push_back({front + spine, 0, front + spine, height, true});
      g.titleBox = {margin, margin, front - 2 * margin, 8};
      g.titleMax = 12;
      g.listMax = 9;
      g.spine = Box{front + 1, margin, spine - 2, height - 2 * margin};
      g.spineTurned = true;
      g.spineMax = 12;
      const double inner = front - 2 * margin;
      const double half = (inner - 2 * kColumnGap) / 2;
      g.arrangements = {
          {{{margin, margin, inner, height - 2 * margin}, true}},
          {{{margin, margin, half, height - 2 * margin}, true},
           {{margin + half + 2 * kColumnGap, margin, half, height - 2 * margin}, true}}};
      break;
    }
    case Layout::MiniDisc: {
      // The label for the disc's face, and below it the strip for its spine.
      constexpr double faceW = 38, faceH = 52, stripW = 68, stripH = 5, gap = 4, margin = 2;
      g.width = stripW;
      g.height = faceH + gap + stripH;
      AddRectangle(g.lines, 0, 0, faceW, faceH);
      AddRectangle(g.lines, 0, faceH + gap, stripW, stripH);
      g.titleBox = {margin, margin, faceW - 2 * margin, 5};
      g.titleMax = 9;
      g.listMax = 7;
      g.spine = Box{1.5, faceH + gap + 0.5, stripW - 3, stripH - 1};
      g.spineMax = 8;
      const double inner = faceW - 2 * margin;
      const double half = (inner - kColumnGap) / 2;
      g.arrangements = {{{{margin, margin, inner, faceH - 2 * margin}, true}},
                        {{{margin, margin, half, faceH - 2 * margin}, true},
                         {{margin + half + kColumnGap, margin, half, faceH - 2 * margin}, true}}};
      break;
    }
    case Layout::TrackMarks: {
      // A plain page to read from, small enough for any printer's margins
      // around A4 or Letter; nothing on it is cut or folded.
      constexpr double width = 180, height = 250, margin = 5, gap = 6;
      g.width = width;
      g.height = height;
      g.titleBox = {margin, margin, width - 2 * margin, 10};
      g.titleMax = 14;
      g.listMax = 11;
      // Read at arm's length while working the recorder.
      g.spillBelow = 9;
      const double inner = width - 2 * margin;
      const double half = (inner - gap) / 2;
      g.arrangements = {{{{margin, margin, inner, height - 2 * margin}, true}},
                        {{{margin, margin, half, height - 2 * margin}, true},
                         {{margin + half + gap, margin, half, height - 2 * margin}, true}}};
      break;
    }
    case Layout::CompactDisc: {
      constexpr double side = 120, margin = 6, gap = 3;
      g.width = side;
      g.height = side;
      AddRectangle(g.lines, 0, 0, side, side);
      g.titleBox = {margin, margin, side - 2 * margin, 10};
      g.titleAlign = Align::Centre;
      g.titleMax = 14;
      g.listMax = 10;
      const double inner = side - 2 * margin;
      const double half = (inner - gap) / 2;
      g.arrangements = {{{{margin, margin, inner, inner}, true}},
                        {{{margin, margin, half, inner}, true},
                         {{margin + half + gap, margin, half, inner}, true}}};
      break;
    }
  }
  return g;
}

// One line of the list.
struct Row {
  enum Kind { Heading, Track, Total, Note } kind = Track;
  int number = 0;     // the song's, for a track
  std::string left;   // the heading, the song's title, the song count, a note
  std::string right;  // a length; empty when not known
  std::string start;  // where the song starts, on the track-mark sheet only
};

// Joins listed on one line each, so that a long list of them still fits a
// column at a readable size.
constexpr std::size_t kJoinsPerLine = 5;

std::string TotalText(const std::vector<Song>& songs, std::optional<Side> side) {
  std::int64_t total = 0;
  for (const Song& song : songs) {
    if (side && song.side != *side) continue;
    if (!song.lengthMs) return {};
    total += *song.lengthMs;
  }
  return medium::ClockText(total);
}

std::string TwoDigits(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", number);
  return text;
}

std::vector<Row> TrackMarkRows(const std::vector<Song>& songs) {
  std::vector<Row> rows;
  std::vector<std::string> joins;
  for (std::size_t i = 0; i < songs.size(); ++i) {
    const Song& song = songs[i];
    rows.push_back({Row::Track, song.number, song.title, std::string(),
                    song.startMs ? StartText(*song.startMs) : "-:--:--.--"});
    if (song.joinedToNext && i + 1 < songs.size()) {
      joins.push_back(TwoDigits(song.number) + "→" + TwoDigits(songs[i + 1].number));
    }
  }
  for (std::size_t i = 0; i < joins.size(); i += kJoinsPerLine) {
    std::string line;
    for (std::size_t k = i; k < joins.size() && k < i + kJoinsPerLine; ++k) {
      line += joins[k];
      if (k + 1 < joins.size()) line += ", ";
    }
    if (i == 0) line = text::Fill(text::Tr("CardLayout", "つないだ曲: %1"), {line});
    rows.push_back({Row::Note, 0, line, std::string(), std::string()});
  }
  return rows;
}

std::vector<Row> RowsOf(const std::vector<Song>& songs, Layout layout) {
  if (layout == Layout::TrackMarks) return TrackMarkRows(songs);
  std::vector<Row> rows;
  if (songs.empty()) return rows;
  // Only a J-card goes with a tape, and only a tape has sides.
  const bool sides = layout == Layout::Cassette;
  Side current = Side::None;
  for (const Song& song : songs) {
    if (sides && song.side != Side::None && song.side != current) {
      current = song.side;
      rows.push_back(
          {Row::Heading,
           0,
           current == Side::A ? text::Tr("CardLayout", "A面") : text::Tr("CardLayout", "B面"),
           TotalText(songs, current),
           {}});
    }
    rows.push_back({Row::Track,
                    song.number,
                    song.title,
                    song.lengthMs ? medium::ClockText(*song.lengthMs) : std::string(),
                    {}});
  }
  rows.push_back({Row::Total,
                  0,
                  text::Fill(text::Tr("CardLayout", "全%1曲"), {std::to_string(songs.size())}),
                  TotalText(songs, std::nullopt),
                  {}});
  return rows;
}

// The longest start of `text` that fits `width` with "…" after it.
std::string Shorten(const std::string& text, double width, double pointSize, bool bold,
                    const MeasureText& measure) {
  // Where each character starts; the widest start that fits is searched for.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  auto fits = [&](std::size_t characters) {
    const std::size_t end = characters < starts.size() ? starts[characters] : text.size();
    return measure(text.substr(0, end) + kEllipsis, pointSize, bold) <= width + kEpsilon;
  };
  std::size_t low = 0, high = starts.size();  // fits(low) is assumed; high is the whole text
  while (low + 1 < high) {
    const std::size_t middle = (low + high) / 2;
    (fits(middle) ? low : high) = middle;
  }
  const std::size_t end = low < starts.size() ? starts[low] : text.size();
  return text.substr(0, end) + kEllipsis;
}

struct Fitted {
  std::string text;
  double pointSize = 0;
  bool shortened = false;
};

// The text at the largest size from `pointSize` down to the floor at which it
// fits `width`; at the floor, cut short.
Fitted FitWidth(const std::string& text, double width, double pointSize, bool bold,
                const MeasureText& measure) {
  const double floor = std::min(pointSize, kFloorPointSize);
  if (measure(text, floor, bold) > width + kEpsilon) {
    return {Shorten(text, width, floor, bold, measure), floor, true};
  }
  for (double size = pointSize; size >= kFloorPointSize - kEpsilon; size -= kStep) {
    if (measure(text, size, bold) <= width + kEpsilon) return {text, size, false};
  }
  return {text, floor, false};
}

double TitleSize(const Geometry& g, double listSize) {
  return std::min(g.titleMax, listSize * 1.4);
}

double TitleHeight(const Geometry& g, const std::string& title, double listSize) {
  if (title.empty()) return 0;
  return Pitch(TitleSize(g, listSize)) + kTitleGap;
}

struct Slot {
  std::size_t frame = 0;
  int line = 0;
};

// Puts rows into the frames in order; returns where each placed row went
// (fewer than the rows when they do not all fit). A side's heading never ends
// a frame: it moves on with its first song.
std::vector<Slot> Flow(const std::vector<Row>& rows, const std::vector<Frame>& frames, double pitch,
                       double titleHeight) {
  std::vector<Slot> slots;
  std::size_t frame = 0;
  int line = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (;;) {
      if (frame >= frames.size()) return slots;
      const Frame& f = frames[frame];
      const double room = f.box.height - (f.underTitle ? titleHeight : 0);
      const int capacity = static_cast<int>(std::floor(room / pitch + kEpsilon));
      const bool headingAtEnd =
          rows[i].kind == Row::Heading && line == capacity - 1 && i + 1 < rows.size();
      if (line < capacity && !headingAtEnd) break;
      ++frame;
      line = 0;
    }
    slots.push_back({frame, line});
    ++line;
  }
  return slots;
}

void PlaceTitle(Sheet& sheet, const Geometry& g, const std::string& title, double listSize,
                const MeasureText& measure) {
  if (title.empty()) return;
  const double size = TitleSize(g, listSize);
  const Fitted fitted = FitWidth(title, g.titleBox.width, size, true, measure);
  sheet.titleShortened = sheet.titleShortened || fitted.shortened;
  sheet.runs.push_back({.x = g.titleBox.x,
                        .y = g.titleBox.y,
                        .width = g.titleBox.width,
                        .height = Pitch(size),
                        .align = g.titleAlign,
                        .pointSize = fitted.pointSize,
                        .bold = true,
                        .text = fitted.text});
}

void PlaceSpine(Sheet& sheet, const Geometry& g, const std::string& title,
                const MeasureText& measure) {
  if (!g.spine || title.empty()) return;
  const Box& box = *g.spine;
  const double length = g.spineTurned ? box.height : box.width;
  const double across = g.spineTurned ? box.width : box.height;
  // The type also has to fit across the strip.
  const double largest = std::min(g.spineMax, across / (kMmPerPoint * kLineSpacing));
  const Fitted fitted = FitWidth(title, length, largest, true, measure);
  sheet.titleShortened = sheet.titleShortened || fitted.shortened;
  sheet.runs.push_back({.x = box.x,
                        .y = box.y,
                        .width = box.width,
                        .height = box.height,
                        .turned = g.spineTurned,
                        .align = Align::Centre,
                        .pointSize = fitted.pointSize,
                        .bold = true,
                        .text = fitted.text});
}

// The widths of the number and the length column at one size, gaps included.
struct Columns {
  double number = 0;
  double start = 0;  // its lead included
  double startLead = 0;
  double length = 0;
  double lengthGap = 0;
};

Columns ColumnsAt(const std::vector<Row>& rows, double size, const MeasureText& measure) {
  Columns columns;
  columns.number = measure("00", size, false) + kColumnGap;
  // The starts line up as a column of their own, set off from the number
  // and an em before the title.
  for (const Row& row : rows) {
    if (!row.start.empty()) {
      columns.start = std::max(columns.start, measure(row.start, size, false));
    }
  }
  if (columns.start > 0) {
    columns.startLead = kLengthGapEm * size * kMmPerPoint;
    columns.start += columns.startLead + size * kMmPerPoint;
  }
  // The songs' lengths make a column; a heading's or the total's length
  // stands right of its short text and may reach into the title column.
  for (const Row& row : rows) {
    if (row.kind == Row::Track && !row.right.empty()) {
      columns.length = std::max(columns.length, measure(row.right, size, false));
    }
  }
  columns.lengthGap = kLengthGapEm * size * kMmPerPoint;
  if (columns.length > 0) columns.length += columns.lengthGap;
  return columns;
}

double TitleColumn(const Frame& frame, const Columns& columns) {
  return std::max(0.0, frame.box.width - columns.number - columns.start - columns.length);
}

// True when every placed song's title fits its column, at the floor at worst.
// `floorWidths` holds each track's title width at the floor.
bool NoTitleCut(const std::vector<Row>& rows, const std::vector<double>& floorWidths,
                const std::vector<Slot>& slots, const std::vector<Frame>& frames, double size,
                const MeasureText& measure) {
  const Columns columns = ColumnsAt(rows, size, measure);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (rows[i].kind != Row::Track) continue;
    if (floorWidths[i] > TitleColumn(frames[slots[i].frame], columns) + kEpsilon) return false;
  }
  return true;
}

void PlaceRows(Sheet& sheet, const std::vector<Row>& rows, const std::vector<Slot>& slots,
               const std::vector<Frame>& frames, double size, double titleHeight,
               const MeasureText& measure) {
  const double pitch = Pitch(size);
  const Columns columns = ColumnsAt(rows, size, measure);
  const double numberWidth = columns.number;
  const double lengthWidth = columns.length;

  for (std::size_t i = 0; i < slots.size(); ++i) {
    const Row& row = rows[i];
    const Frame& frame = frames[slots[i].frame];
    const double x = frame.box.x;
    const double y = frame.box.y + (frame.underTitle ? titleHeight : 0) + slots[i].line * pitch;
    const double right = x + frame.box.width;

    if (row.kind == Row::Track) {
      sheet.runs.push_back({.x = x,
                            .y = y,
                            .width = numberWidth - kColumnGap,
                            .height = pitch,
                            .align = Align::Left,
                            .pointSize = size,
                            .text = TwoDigits(row.number)});
      if (!row.start.empty()) {
        sheet.runs.push_back({.x = x + numberWidth + columns.startLead,
                              .y = y,
                              .width = columns.start - columns.startLead,
                              .height = pitch,
                              .align = Align::Left,
                              .pointSize = size,
                              .text = row.start});
      }
      const double titleX = x + numberWidth + columns.start;
      const double titleWidth = TitleColumn(frame, columns);
      const Fitted fitted = FitWidth(row.left, titleWidth, size, false, measure);
      if (fitted.shortened) sheet.shortened.push_back(row.number);
      sheet.runs.push_back({.x = titleX,
                            .y = y,
                            .width = titleWidth,
                            .height = pitch,
                            .align = Align::Left,
                            .pointSize = fitted.pointSize,
                            .text = fitted.text});
      if (!row.right.empty()) {
        sheet.runs.push_back({.x = right - lengthWidth + columns.lengthGap,
                              .y = y,
                              .width = lengthWidth - columns.lengthGap,
                              .height = pitch,
                              .align = Align::Right,
                              .pointSize = size,
                              .text = row.right});
      }
      continue;
    }

    if (row.kind == Row::Note) {
      const Fitted fitted = FitWidth(row.left, frame.box.width, size, false, measure);
      sheet.runs.push_back({.x = x,
                            .y = y,
                            .width = frame.box.width,
                            .height = pitch,
                            .align = Align::Left,
                            .pointSize = fitted.pointSize,
                            .text = fitted.text});
      continue;
    }
    const double leftX = row.kind == Row::Heading ? x : x + numberWidth;
    const double leftWidth = std::min(measure(row.left, size, true), std::max(0.0, right - leftX));
    const Fitted left = FitWidth(row.left, leftWidth, size, true, measure);
    sheet.runs.push_back({.x = leftX,
                          .y = y,
                          .width = leftWidth,
                          .height = pitch,
                          .align = Align::Left,
                          .pointSize = left.pointSize,
                          .bold = true,
                          .text = left.text});
    const double rightX = leftX + leftWidth + columns.lengthGap;
    if (!row.right.empty() && rightX < right) {
      const Fitted fitted = FitWidth(row.right, right - rightX, size, true, measure);
      sheet.runs.push_back({.x = rightX,
                            .y = y,
                            .width = right - rightX,
                            .height = pitch,
                            .align = Align::Right,
                            .pointSize = fitted.pointSize,
                            .bold = true,
                            .text = fitted.text});
    }
  }
}

}  // namespace

std::string LayoutName(Layout layout) {
  switch (layout) {
    case Layout::Cassette:
      return text::Tr("CardLayout", "カセット J カード");
    case Layout::MiniDisc:
      return text::Tr("CardLayout", "MD ラベル");
    case Layout::CompactDisc:
      return text::Tr("CardLayout", "CD インデックス");
    case Layout::TrackMarks:
      return text::Tr("CardLayout", "トラックマーク位置");
  }
  return {};
}

std::string StartText(std::int64_t ms) {
  const std::int64_t hundredths = ms <= 0 ? 0 : (ms + 5) / 10;
  char text[32];
  std::snprintf(
      text, sizeof text, "%lld:%02lld:%02lld.%02lld", static_cast<long long>(hundredths / 360'000),
      static_cast<long long>(hundredths / 6000 % 60), static_cast<long long>(hundredths / 100 % 60),
      static_cast<long long>(hundredths % 100));
  return text;
}

Sheet LayOut(const std::vector<Song>& songs, Layout layout, const std::string& title,
             const MeasureText& measure) {
  const Geometry g = GeometryOf(layout);
  const std::vector<Row> rows = RowsOf(songs, layout);

  struct Choice {
    std::size_t arrangement = 0;
    double size = kFloorPointSize;
    std::vector<Slot> slots;
  };
  std::vector<double> floorWidths;
  floorWidths.reserve(rows.size());
  for (const Row& row : rows) {
    floorWidths.push_back(row.kind == Row::Track ? measure(row.left, kFloorPointSize, false) : 0);
  }
  // The largest type in the fewest columns, first with every title whole,
  // then with titles cut short where nothing else helps.
  auto choose = [&](bool wholeTitles) -> std::optional<Choice> {
    for (std::size_t a = 0; a < g.arrangements.size(); ++a) {
      const std::vector<Frame>& frames = g.arrangements[a];
      const double smallest = a + 1 < g.arrangements.size() ? g.spillBelow : kFloorPointSize;
      for (double size = g.listMax; size >= smallest - kEpsilon; size -= kStep) {
        std::vector<Slot> slots = Flow(rows, frames, Pitch(size), TitleHeight(g, title, size));
        if (slots.size() == rows.size() &&
            (!wholeTitles || NoTitleCut(rows, floorWidths, slots, frames, size, measure))) {
          return Choice{a, size, std::move(slots)};
        }
      }
    }
    return std::nullopt;
  };
  std::optional<Choice> choice = choose(true);
  if (!choice) choice = choose(false);
  if (!choice) {
    // Nothing fits: the last arrangement at the floor holds what it can.
    const std::size_t last = g.arrangements.size() - 1;
    choice = Choice{last, kFloorPointSize,
                    Flow(rows, g.arrangements[last], Pitch(kFloorPointSize),
                         TitleHeight(g, title, kFloorPointSize))};
  }

  Sheet sheet;
  sheet.width = g.width;
  sheet.height = g.height;
  sheet.lines = g.lines;
  sheet.listPointSize = choice->size;
  // Every arrangement after the first continues the face's list elsewhere.
  sheet.spilled = choice->arrangement > 0;
  const std::vector<Frame>& frames = g.arrangements[choice->arrangement];

  PlaceTitle(sheet, g, title, choice->size, measure);
  PlaceSpine(sheet, g, title, measure);
  PlaceRows(sheet, rows, choice->slots, frames, choice->size, TitleHeight(g, title, choice->size),
            measure);
  for (std::size_t i = choice->slots.size(); i < rows.size(); ++i) {
    if (rows[i].kind == Row::Track) sheet.leftOut.push_back(rows[i].number);
  }
  return sheet;
}

namespace {

// "03, 07〜12": runs of consecutive numbers joined.
std::string NumberList(const std::vector<int>& numbers) {
  std::string list;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!list.empty()) list += ", ";
    list += j > i ? text::Fill(text::Tr("CardLayout", "%1〜%2"),
                               {TwoDigits(numbers[i]), TwoDigits(numbers[j])})
                  : TwoDigits(numbers[i]);
    i = j + 1;
  }
  return list;
}

}  // namespace

std::string FitMessage(const Sheet& sheet) {
  std::vector<std::string> lines;
  if (!sheet.leftOut.empty()) {
    lines.push_back(
        text::Fill(text::Tr("CardLayout", "入りきらなかった曲: %1"), {NumberList(sheet.leftOut)}));
  }
  if (!sheet.shortened.empty()) {
    lines.push_back(
        text::Fill(text::Tr("CardLayout", "曲名を省略した曲: %1"), {NumberList(sheet.shortened)}));
  }
  if (sheet.titleShortened) lines.push_back(text::Tr("CardLayout", "タイトルを省略しました"));
  std::string message;
  for (const std::string& line : lines) {
    if (!message.empty()) message += "\n";
    message += line;
  }
  return message;
}

}  // namespace sorvel::print
