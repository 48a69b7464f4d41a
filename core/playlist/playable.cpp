/*
 * Decides from a path and, where needed, a file's first bytes whether an entry is a song, and
 * applies that to whole lists. ClassifyEntry makes the decision; CheckPlayList runs it over a list
 * and records positions in rising order. WithoutDropped and JoinsWithoutDropped look those
 * positions up by binary search, and UnplayableQuestion uses them as indexes. A PlayCheck
 * therefore belongs to the exact list it was made from and goes stale once that list changes.
 */
#include "core/playlist/playable.h"

#include <algorithm>
#include <array>

#include "core/paths.h"
#include "core/playlist/m3uformat.h"
#include "core/text.h"
#include "core/translate.h"

namespace sorvel {

namespace {

// Enough for any play list's opening, and a cheap read for every song.
constexpr std::size_t kHeadBytes = 512;
constexpr std::size_t kNamesShown = 10;

bool IsAbsolute(const std::string& path) {
#ifdef _WIN32
  // "C:\..." or "\\server\share\...": not "C:song.mp3", nor "\song.mp3", which
  // depend on the process's current drive and folder.
  return (path::IsDriveSpec(path.substr(0, 2)) && path.size() > 2 && path[2] == '\\') ||
         path.starts_with("\\\\");
#else
  return path.starts_with('/');
#endif
}

// Returns at most kHeadBytes bytes, fewer for a shorter file. A file that cannot be opened gives
// an empty head, which LooksLikePlayList answers with false.
std::string Head(const std::string& path, const FileSystem& fs) {
  const std::unique_ptr<FileSystem::Reader> file = fs.openReader(path);
  if (!file) return {};
  std::string head(kHeadBytes, '\0');
  std::size_t filled = 0;
  // One read may deliver less than was asked for, so reading goes on until the head is full, the
  // file ends or a read fails. Bytes gathered before a failure still count.
  while (filled < head.size()) {
    const std::optional<std::size_t> got = file->read(head.data() + filled, head.size() - filled);
    if (!got || *got == 0) break;
    filled += *got;
  }
  head.resize(filled);
  return head;
}

std::string_view SkipBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

}  // namespace

bool HasPlayListExtension(std::string_view path) {
  // Lower case and without the dot, because the path's extension is lowered and then compared
  // whole.
  static constexpr std::array<std::string_view, 5> kExtensions = {"m3u", "m3u8", "pls", "xspf",
                                                                  "cue"};
  const std::string extension = text::AsciiLower(path::ExtensionPart(path));
  return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

bool LooksLikePlayList(std::string_view head) {
  // The UTF-8 byte order mark is no blank, so it must go first or the tests of the start would
  // fail.
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  // The lowered text needs a name of its own, as the views below point into it.
  const std::string lower = text::AsciiLower(SkipBlanks(head));
  const std::string_view start = lower;
  if (start.starts_with("#extm3u") || start.starts_with("[playlist]")) return true;
  if (start.starts_with("<?xml") || start.starts_with("<playlist")) {
    // An XML declaration can open any XML document, so the playlist tag must also appear within
    // the head. XML never goes on to the cue sheet test.
    return start.find("<playlist") != std::string_view::npos;
  }
  // A cue sheet names the file it belongs to near its start.
  for (std::size_t at = 0; at < start.size();) {
    // CR and LF each end a line. In "REM x\r\nFILE \"a\"" the first line ends at 5, an empty one
    // at 6, and the FILE line starts at 7; the empty line matches nothing.
    const std::size_t end = start.find_first_of("\r\n", at);
    const std::string_view line =
        SkipBlanks(start.substr(at, end == std::string_view::npos ? end : end - at));
    if (line.starts_with("file \"")) return true;
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return false;
}

EntryKind ClassifyEntry(const std::string& path, const FileSystem& fs) {
  // Judged from the text alone, so a web address or relative path never reaches the file system.
  if (!IsAbsolute(path) || HasLineBreak(path)) return EntryKind::NotAFile;
  if (fs.isFolder(path)) return EntryKind::Folder;
  // Must come before Head, which opens the file: opening a FIFO can wait, and a device is not to
  // be read.
  if (!fs.isOrdinaryFile(path)) return EntryKind::NotAFile;
  // A matching extension settles it without opening the file.
  if (HasPlayListExtension(path) || LooksLikePlayList(Head(path, fs))) {
    return EntryKind::PlayListFile;
  }
  return EntryKind::Song;
}

bool IsPlayableSong(const std::string& path, const FileSystem& fs) {
  return ClassifyEntry(path, fs) == EntryKind::Song;
}

PlayCheck CheckPlayList(const std::vector<std::string>& paths, const FileSystem& fs) {
  PlayCheck check;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const EntryKind kind = ClassifyEntry(paths[i], fs);
    if (kind == EntryKind::Song) continue;
    check.unplayable.push_back(static_cast<int>(i));
    // A NotAFile entry is unplayable but not dropped, so it keeps its place in the list. For song,
    // folder, missing file, "x.m3u" the result is unplayable {1, 2, 3} and dropped {1, 3}.
    if (kind == EntryKind::Folder || kind == EntryKind::PlayListFile) {
      check.dropped.push_back(static_cast<int>(i));
    }
  }
  return check;
}

std::vector<std::string> WithoutDropped(const std::vector<std::string>& paths,
                                        const PlayCheck& check) {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (!std::binary_search(check.dropped.begin(), check.dropped.end(), static_cast<int>(i))) {
      kept.push_back(paths[i]);
    }
  }
  return kept;
}

std::vector<bool> JoinsWithoutDropped(const std::vector<bool>& joins, std::size_t count,
                                      const PlayCheck& check) {
  auto dropped = [&](std::size_t i) {
    return std::binary_search(check.dropped.begin(), check.dropped.end(), static_cast<int>(i));
  };
  std::vector<bool> kept;
  for (std::size_t i = 0; i < count; ++i) {
    if (dropped(i)) continue;
    // A join survives only if the next entry exists and is kept too; flags missing from a short
    // `joins` count as false. With joins {true, true, false} and entry 1 dropped, the result is
    // {false, false}: song 0 is not joined to song 2, which it never led into.
    kept.push_back(i < joins.size() && joins[i] && i + 1 < count && !dropped(i + 1));
  }
  return kept;
}

std::string UnplayableQuestion(const std::vector<std::string>& names, std::string_view ask) {
  std::string question =
      text::Tr("Playable", "次の曲は再生できないため、録音に穴があきます:") + "\r\n";
  // Twelve names give ten lines, then a line counting the other 2.
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i) {
    // A path with line breaks is among the unplayable ones, so such names do turn up here.
    question += VisibleLineBreaks(text::PathForDisplay(names[i])) + "\r\n";
  }
  if (names.size() > kNamesShown) {
    question += text::Fill(text::Tr("Playable", "ほか %1 曲"),
                           {std::to_string(names.size() - kNamesShown)}) +
                "\r\n";
  }
  question += ask;
  return question;
}

std::string UnplayableQuestion(const std::vector<std::string>& paths, const PlayCheck& check,
                               std::string_view ask) {
  std::vector<std::string> names;
  for (int i : check.unplayable) names.push_back(paths[static_cast<std::size_t>(i)]);
  return UnplayableQuestion(names, ask);
}

}  // namespace sorvel
