/*
 * Turns a play list's paths into the songs a printed card lists, and fills in what the run adds to
 * them. TrackList comes first: it makes the entries, numbers them from 1 and has PrintedTitle name
 * each one. SetLengths, SetSides and SetStarts then write into that same vector by position, so
 * its order must stay that of the paths. SetStarts adds up the lengths already stored, so
 * SetLengths has to run before it.
 */
#include "core/print/tracklist.h"

#include <algorithm>
#include <string_view>

#include "core/id3tag.h"
#include "core/paths.h"

namespace sorvel::print {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A separator after a track number, with its length in bytes; 0: none.
std::size_t SeparatorAt(std::string_view text) {
  constexpr std::string_view kWideSpace = "\u3000";
  if (text.starts_with(kWideSpace)) return kWideSpace.size();
  if (!text.empty() && (text[0] == ' ' || text[0] == '.' || text[0] == '-' || text[0] == '_')) {
    return 1;
  }
  return 0;
}

}  // namespace

std::string WithoutTrackNumber(const std::string& baseName, int number) {
  std::size_t digits = 0;
  while (digits < baseName.size() && IsDigit(baseName[digits])) ++digits;
  // Longer digit runs, such as a year, stay in the title; the limit also keeps std::stoi below
  // from overflowing.
  if (digits == 0 || digits > 3) return baseName;
  const int value = std::stoi(baseName.substr(0, digits));
  // "03" is a track number wherever the song went; "007" or "24" only
  // where the card prints the same number.
  if (value != number && !(digits == 2 && baseName[0] == '0')) return baseName;
  std::size_t end = digits;
  // Takes mixed separators one by one: "03. - Song" loses six bytes and leaves "Song".
  while (const std::size_t length = SeparatorAt(std::string_view(baseName).substr(end))) {
    end += length;
  }
  // Digits that run straight into the name, or a name with nothing after them, stay whole, so the
  // title never comes out empty here.
  if (end == digits || end == baseName.size()) return baseName;
  return baseName.substr(end);
}

std::string PrintedTitle(const std::string& path, int number, const FileSystem& fs,
                         const TitleSources& sources) {
  if (sources.tags) {
    if (const std::optional<SongTags> tags = sources.tags->tags(path)) {
      std::string title = tags->artistTitle();
      if (!title.empty()) return title;
    }
  }
  ID3Tag tag;
  if (tag.GetID3Tag(path, fs)) {
    if (!tag.Artist.empty() && !tag.Title.empty()) return tag.Artist + " - " + tag.Title;
    if (!tag.Title.empty()) return tag.Title;
    if (!tag.Artist.empty()) return tag.Artist;
  }
  // A work copy's name may carry a " (2)" that only keeps it apart from
  // another copy; the song's own name does not.
  std::string named = sources.originalOf ? sources.originalOf(path) : std::string();
  // The path itself serves when no original is known.
  if (named.empty()) named = path;
  return WithoutTrackNumber(path::BaseNamePart(named), number);
}

std::vector<Song> TrackList(const std::vector<std::string>& paths, const FileSystem& fs,
                            const TitleSources& sources) {
  std::vector<Song> songs;
  songs.reserve(paths.size());
  for (const std::string& path : paths) {
    Song song;
    song.number = static_cast<int>(songs.size()) + 1;
    song.title = PrintedTitle(path, song.number, fs, sources);
    songs.push_back(std::move(song));
  }
  return songs;
}

void SetLengths(std::vector<Song>& songs, std::span<const std::optional<std::int64_t>> lengthsMs) {
  for (std::size_t i = 0; i < songs.size() && i < lengthsMs.size(); ++i) {
    songs[i].lengthMs = lengthsMs[i];
  }
}

void SetSides(std::vector<Song>& songs, const medium::RunPlan& plan) {
  // Clears the sides of an earlier plan; without two sides in the new one, none are set.
  for (Song& song : songs) song.side = Side::None;
  if (plan.sides.size() != 2) return;
  const Side names[] = {Side::A, Side::B};
  for (std::size_t s = 0; s < 2; ++s) {
    const medium::Side& side = plan.sides[s];
    for (int i = side.first; i < side.first + side.count; ++i) {
      if (i >= 0 && i < static_cast<int>(songs.size()))
        songs[static_cast<std::size_t>(i)].side = names[s];
    }
  }
}

void SetStarts(std::vector<Song>& songs, const Transitions& transitions) {
  // Once a length is unknown, every later start is too. With lengths 200000, unknown, 180000 and
  // 2000 after the first, the starts are 0, 202000 and nothing.
  std::optional<std::int64_t> start = 0;
  for (std::size_t i = 0; i < songs.size(); ++i) {
    Song& song = songs[i];
    const int position = static_cast<int>(i);
    song.startMs = start;
    song.joinedToNext = i + 1 < songs.size() && transitions.joined(position);
    if (start && song.lengthMs && *song.lengthMs >= 0) {
      start = *start + *song.lengthMs + std::max(0, transitions.after(position));
    } else {
      start.reset();
    }
  }
}

Layout LayoutFor(const medium::Medium& medium) {
  if (medium.tape()) return Layout::Cassette;
  if (medium.key.starts_with("md")) return Layout::MiniDisc;
  if (medium.key.starts_with("cdr")) return Layout::CompactDisc;
  // A key that matches neither prefix gets the cassette card as well.
  return Layout::Cassette;
}

}  // namespace sorvel::print
