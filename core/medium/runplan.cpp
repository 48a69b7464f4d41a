/*
 * Works out how a list of songs with gaps fits a recording medium, and words the outcome. PlanRun
 * sums the take and, for a tape, lets PlanSides divide it between two sides; the text functions
 * then read the finished plan. Sums stay in milliseconds and are rounded to seconds for comparing
 * and showing. Song positions in a plan are list positions, so the text functions need the same
 * song list that was planned.
 */
#include "core/medium/runplan.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

#include "core/paths.h"
#include "core/translate.h"

namespace sorvel::medium {
namespace {

constexpr std::int64_t kMinute = 60;

// The numbers are the seconds of one side and the count of sides: a C60 has 1800 and 2. The first
// entry must stay the unset choice, because MediumByKey falls back on it.
constexpr std::array<Medium, 12> kMedia{{
    {"none", SORVEL_TR_NOOP("Medium", "指定しない"), 0, 0},
    {"md60", SORVEL_TR_NOOP("Medium", "MD 60分"), 60 * kMinute, 1},
    {"md74", SORVEL_TR_NOOP("Medium", "MD 74分"), 74 * kMinute, 1},
    {"md80", SORVEL_TR_NOOP("Medium", "MD 80分"), 80 * kMinute, 1},
    {"c46", SORVEL_TR_NOOP("Medium", "カセット C46 (片面23分)"), 23 * kMinute, 2},
    {"c60", SORVEL_TR_NOOP("Medium", "カセット C60 (片面30分)"), 30 * kMinute, 2},
    {"c90", SORVEL_TR_NOOP("Medium", "カセット C90 (片面45分)"), 45 * kMinute, 2},
    {"dat60", SORVEL_TR_NOOP("Medium", "DAT 60分"), 60 * kMinute, 1},
    {"dat90", SORVEL_TR_NOOP("Medium", "DAT 90分"), 90 * kMinute, 1},
    {"dat120", SORVEL_TR_NOOP("Medium", "DAT 120分"), 120 * kMinute, 1},
    {"cdr74", SORVEL_TR_NOOP("Medium", "CD-R 74分"), 74 * kMinute, 1},
    {"cdr80", SORVEL_TR_NOOP("Medium", "CD-R 80分"), 80 * kMinute, 1},
}};

// Every decision is taken on the figures the user sees, so a run the panel
// shows as "残り 0:00" never asks whether to record anyway.
std::int64_t RoundSeconds(std::int64_t ms) {
  // Halves round up: 1499 ms gives 1 second, 1500 ms gives 2.
  return ms <= 0 ? 0 : (ms + 500) / 1000;
}

// An unknown length counts as 0, which makes a sum containing one a lower bound; callers note the
// unknown separately.
std::int64_t Known(const Song& song) {
  return std::max<std::int64_t>(0, song.lengthMs.value_or(0));
}

// One piece of the run: songs joined one to the next, [first, last].
struct Piece {
  int first = 0;
  int last = 0;
  std::int64_t songsMs = 0;  // joined songs have nothing between them
};

// `first` must be a valid position. With songs 0 and 1 joined to the next, the piece from 0 is [0,
// 2]. A join flag on the last song of the list has no effect.
Piece PieceAt(std::span<const Song> songs, const Gaps& gaps, int first) {
  Piece p{first, first, Known(songs[first])};
  const int n = static_cast<int>(songs.size());
  while (p.last + 1 < n && gaps.joined(p.last)) p.songsMs += Known(songs[++p.last]);
  return p;
}

// `withMs` is the side's new total, not the amount added.
void Take(Side& side, const Song& song, std::int64_t withMs) {
  side.usedMs = withMs;
  side.unknown = side.unknown || !song.lengthMs;
  ++side.count;
}

// Fills side A piece by piece in list order and gives side B the rest. Once a piece is refused,
// later songs go to side B too, even if one would still fit on side A, since the order must hold.
void PlanSides(std::span<const Song> songs, const Gaps& gaps, const Medium& medium, int start,
               RunPlan& plan) {
  const int n = static_cast<int>(songs.size());
  auto fits = [&](std::int64_t ms) { return RoundSeconds(ms) <= medium.sideSeconds; };
  Side a;
  a.first = start;
  // What song `k` adds to side A, with the gap before it.
  auto adding = [&](int k) { return (a.count == 0 ? 0 : gaps.after(k - 1)) + Known(songs[k]); };
  int i = start;
  while (i < n) {
    const Piece piece = PieceAt(songs, gaps, i);
    const std::int64_t lead = a.count == 0 ? 0 : gaps.after(i - 1);
    if (fits(a.usedMs + lead + piece.songsMs)) {
      for (; i <= piece.last; ++i) Take(a, songs[i], a.usedMs + adding(i));
      continue;
    }
    // Joined songs stay together if one side can hold them, even with room left on side A. Side A
    // cannot end up empty here: with nothing on it, a piece that fits a side was already taken
    // above.
    if (fits(piece.songsMs)) break;  // whole on side B
    // Longer than a side: cut song by song where side A ends. A first song
    // longer than a side fills side A alone, as nothing shorter can go first.
    for (; i <= piece.last; ++i) {
      // On a C60, a first song of 50 minutes is taken although it does not fit, and the next song
      // opens side B. With songs already on side A, the one that overruns goes to side B instead.
      const bool alone = a.count == 0;
      const std::int64_t with = a.usedMs + adding(i);
      if (!alone && !fits(with)) break;
      Take(a, songs[i], with);
      if (alone && !fits(with)) {
        ++i;
        break;
      }
    }
    break;
  }
  Side b;
  b.first = i;
  // Side B takes what is left without a check; an overrun shows up in overSeconds below.
  for (int k = i; k < n; ++k) {
    // The first gap is the leader after turning the tape, joined or not.
    Take(b, songs[k], b.usedMs + (k == i ? gaps.gapMs : gaps.after(k - 1)) + Known(songs[k]));
  }
  // PlanRun counted no gap between joined songs, but the turn puts a leader there. Between songs
  // that are not joined, the gap is already in the total.
  if (b.count > 0 && a.count > 0 && gaps.joined(i - 1)) plan.totalMs += gaps.gapMs;
  // The closing blank goes on the side where the take ends.
  if (gaps.afterLast && n > start) (b.count > 0 ? b : a).usedMs += gaps.gapMs;
  // Sides are counted apart, as one cannot lend room to the other: on a C60, 31 and 10 minutes
  // give 60 seconds over and 1200 remaining.
  for (const Side& side : {a, b}) {
    plan.overSeconds += std::max<std::int64_t>(0, RoundSeconds(side.usedMs) - medium.sideSeconds);
    plan.remainingSeconds +=
        std::max<std::int64_t>(0, medium.sideSeconds - RoundSeconds(side.usedMs));
  }
  plan.sides = {a, b};
  for (int k = start; k < n; ++k) {
    // Tests the song alone, without gaps, so a song listed here fits on neither side.
    if (!fits(Known(songs[k]))) plan.tooLong.push_back(k);
  }
}

std::string OverText(std::int64_t seconds) {
  return text::Fill(text::Tr("RunPlan", "%1 超過"), {ClockText(seconds * 1000)});
}

std::string LeftText(std::int64_t seconds) {
  return text::Fill(text::Tr("RunPlan", "残り %1"), {ClockText(seconds * 1000)});
}

std::string SideRemaining(const Side& side, const Medium& medium) {
  const std::int64_t used = RoundSeconds(side.usedMs);
  // An exact fit is not over: it reads as 0:00 remaining.
  if (used > medium.sideSeconds) return OverText(used - medium.sideSeconds);
  return LeftText(medium.sideSeconds - used);
}

std::string ThenText(const std::string& first, const std::string& second) {
  if (first.empty()) return second;
  //: Two sentences of a message, one after the other.
  return text::Fill(text::Tr("RunPlan", "%1%2"), {first, second});
}

}  // namespace

std::span<const Medium> Media() {
  return kMedia;
}

std::string MediumLabel(const Medium& medium) {
  return text::Tr("Medium", std::string(medium.label).c_str());
}

// An unknown key gives the first entry, the unset medium.
const Medium& MediumByKey(std::string_view key) {
  for (const Medium& m : kMedia) {
    if (m.key == key) return m;
  }
  return kMedia.front();
}

std::vector<Song> SongsOf(const std::vector<std::string>& paths, SongInfo& info) {
  std::vector<Song> songs;
  songs.reserve(paths.size());
  for (const std::string& p : paths)
    songs.push_back({info.length(p).known(), path::BaseNamePart(p)});
  return songs;
}

// A position below 0 or past the end of the flags counts as not joined, so the flag list may be
// shorter than the song list.
bool Gaps::joined(int song) const {
  return song >= 0 && static_cast<std::size_t>(song) < joinedToNext.size() &&
         joinedToNext[static_cast<std::size_t>(song)];
}

Gaps GapsOf(const Transitions& transitions, bool afterLast) {
  return {transitions.gapMilliseconds, afterLast, transitions.joinedToNext};
}

Transitions TransitionsOf(const Gaps& gaps) {
  // Clamped before the cast, so a negative gap becomes 0 and a huge one cannot overflow int. The
  // afterLast flag has no place in Transitions and is dropped.
  const auto ms = std::clamp<std::int64_t>(gaps.gapMs, 0, std::numeric_limits<int>::max());
  return {static_cast<int>(ms), gaps.joinedToNext};
}

RunPlan PlanRun(std::span<const Song> songs, const Gaps& gaps, const Medium& medium, int startAt) {
  RunPlan plan;
  // The plan keeps a pointer, so the medium must outlive it; entries of the table above do.
  plan.medium = &medium;
  const int n = static_cast<int>(songs.size());
  // A start at or past the end leaves an empty take, which gets no closing blank either.
  const int start = std::clamp(startAt, 0, n);
  for (int k = start; k < n; ++k) {
    plan.totalMs += Known(songs[k]);
    if (!songs[k].lengthMs) ++plan.unknownSongs;
    // The last song's gap is the hand-off edition's blank, whatever its flag.
    if (k + 1 < n) plan.totalMs += gaps.after(k);
  }
  if (gaps.afterLast && n > start) plan.totalMs += gaps.gapMs;

  if (medium.tape()) {
    PlanSides(songs, gaps, medium, start, plan);
  } else if (medium.chosen()) {
    const std::int64_t total = RoundSeconds(plan.totalMs);
    plan.overSeconds = std::max<std::int64_t>(0, total - medium.sideSeconds);
    plan.remainingSeconds = std::max<std::int64_t>(0, medium.sideSeconds - total);
  }
  return plan;
}

std::string ClockText(std::int64_t ms) {
  // Rounded before the hour test, so 3599500 ms reads 1:00:00 and not 60:00.
  const std::int64_t s = RoundSeconds(ms);
  char buf[32];
  if (s >= 3600) {
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  } else {
    std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(s / 60),
                  static_cast<long long>(s % 60));
  }
  return buf;
}

std::string TotalText(const RunPlan& plan) {
  return text::Fill(
      plan.unknownSongs > 0 ? text::Tr("RunPlan", "合計 %1 以上") : text::Tr("RunPlan", "合計 %1"),
      {ClockText(plan.totalMs)});
}

std::string RemainingText(const RunPlan& plan) {
  if (!plan.medium || !plan.medium->chosen()) return {};
  const Medium& medium = *plan.medium;
  if (medium.tape()) {
    return text::Fill(text::Tr("RunPlan", "A面 %1 / B面 %2"),
                      {SideRemaining(plan.sides[0], medium), SideRemaining(plan.sides[1], medium)});
  }
  if (plan.overSeconds > 0) return OverText(plan.overSeconds);
  return LeftText(plan.remainingSeconds);
}

std::string SidePlanText(const RunPlan& plan) {
  // A plan that was not divided into two sides gives an empty text.
  if (plan.sides.size() != 2) return {};
  auto side = [](const Side& s, const std::string& known, const std::string& least) {
    return text::Fill(s.unknown ? least : known, {std::to_string(s.count), ClockText(s.usedMs)});
  };
  return side(plan.sides[0], text::Tr("RunPlan", "A面 %1曲 %2"),
              text::Tr("RunPlan", "A面 %1曲 %2 以上")) +
         " / " +
         side(plan.sides[1], text::Tr("RunPlan", "B面 %1曲 %2"),
              text::Tr("RunPlan", "B面 %1曲 %2 以上"));
}

std::string TooLongText(const RunPlan& plan, std::span<const Song> songs) {
  if (plan.tooLong.empty()) return {};
  //: Between the names of songs in a list.
  const std::string comma = text::Tr("RunPlan", "、");
  std::string names;
  for (std::size_t k = 0; k < plan.tooLong.size(); ++k) {
    if (k > 0) names += comma;
    const auto at = static_cast<std::size_t>(plan.tooLong[k]);
    if (at < songs.size()) names += songs[at].name;
  }
  return text::Fill(text::Tr("RunPlan", "長すぎる曲があります: %1"), {names});
}

// For a tape, each overfull side is explained by the songs too long for it or, failing those, by
// its excess. Other media get one sentence with the total excess.
std::string OverflowQuestion(const RunPlan& plan, std::span<const Song> songs) {
  const std::string goOn = text::Tr("RunPlan", "このまま録音しますか？");
  if (!plan.medium || !plan.medium->tape() || plan.sides.size() != 2) {
    return ThenText(text::Fill(text::Tr("RunPlan", "録音時間がメディアの長さを %1 超えています。"),
                               {ClockText(plan.overSeconds * 1000)}),
                    goOn);
  }
  const Medium& medium = *plan.medium;
  std::string question;
  const std::string sideTooLong[] = {text::Tr("RunPlan", "A面が %1 長すぎます。"),
                                     text::Tr("RunPlan", "B面が %1 長すぎます。")};
  for (std::size_t s = 0; s < 2; ++s) {
    const Side& side = plan.sides[s];
    const std::int64_t over = RoundSeconds(side.usedMs) - medium.sideSeconds;
    if (over <= 0) continue;
    bool named = false;
    for (int k : plan.tooLong) {
      // Sides hold consecutive songs, so first and count tell which side a song is on.
      if (k < side.first || k >= side.first + side.count) continue;
      const auto at = static_cast<std::size_t>(k);
      if (at >= songs.size()) continue;
      question = ThenText(question,
                          text::Fill(text::Tr("RunPlan", "「%1」(%2) は片面 (%3) に入りません。"),
                                     {songs[at].name, ClockText(Known(songs[at])),
                                      ClockText(medium.sideSeconds * 1000)}));
      named = true;
    }
    // Used when no single song is to blame: side B at 32:00 on a C60 is reported as 2:00 too long.
    if (!named) question = ThenText(question, text::Fill(sideTooLong[s], {ClockText(over * 1000)}));
  }
  return ThenText(question, goOn);
}

}  // namespace sorvel::medium
