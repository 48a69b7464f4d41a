/*
 * Moves the play list between memory and file, with the dialogs and error boxes around it.
 * SaveasPlayList and LoadPlayList only obtain a name and hand it to SavePlayList and
 * LoadThePlayList, which do the work. Each failure returns before the list is replaced or
 * m_fileName is set, so the two keep describing the last operation that succeeded.
 */
#include "core/playlist/playlistcommands.h"

#include "core/paths.h"
#include "core/playlist/m3uformat.h"
#include "core/translate.h"

namespace sorvel {

namespace {

// Serves both as the name the dialogs start with and as the mark of a cancelled one, so the two
// uses must change together.
constexpr const char* kPattern = "*.m3u";

}  // namespace

std::optional<PlayListRead> PlayListFiles::ReadFile(const std::string& name) const {
  const std::unique_ptr<FileSystem::Reader> file = m_host.fs.openReader(name);
  if (!file) return std::nullopt;
  // The reader gets the list's own folder, against which relative paths are resolved, and a way to
  // ask whether a path exists.
  PlayListReader reader(path::FolderPart(name), {},
                        [this](const std::string& path) { return m_host.fs.exists(path); });
  std::string buffer(std::size_t{64} * 1024, '\0');
  for (;;) {
    const std::optional<std::size_t> got = file->read(buffer.data(), buffer.size());
    // Only a failed open or read gives nothing. A refused file still gives a value, with `refused`
    // set.
    if (!got) return std::nullopt;
    // Zero bytes is the end of the file; false from feed means the reader wants no more. Both lead
    // to finish().
    if (*got == 0 || !reader.feed(std::string_view(buffer.data(), *got))) break;
  }
  return reader.finish();
}

bool IsCancelledDialogName(const std::string& name) {
  return name.empty() || std::string_view(name).ends_with(kPattern);
}

void PlayListFiles::SaveasPlayList() {
  const std::string initial = path::JoinPath(m_host.browsedFolder(), kPattern);
  const std::string name = m_host.desktop.saveFileDialog(initial, PlayListSaveFilter());
  if (IsCancelledDialogName(name)) return;
  // The question has to be asked here, as SavePlayList replaces an existing file without asking.
  if (m_host.fs.exists(name)) {
    MsgResult answer = m_host.desktop.message(
        text::Tr("PlayListCommands", "同名のファイルが存在します。\r\n上書きしますか？"),
        MsgIcon::Question, MsgButtons::OkCancel);
    if (answer != MsgResult::Ok) return;
  }
  SavePlayList(name);
}

void PlayListFiles::SavePlayList(const std::string& name) {
  const std::vector<std::string> paths = PlayListPaths(m_host.playList);
  // Each song takes one line in the file, so a path with a line break would read back as two. All
  // paths are checked before anything is written.
  for (const std::string& song : paths) {
    if (HasLineBreak(song)) {
      m_host.desktop.message(
          text::Fill(
              text::Tr("PlayListCommands",
                       "ファイル名に改行を含む曲があるため、プレイリストを保存できません。\r\n%1"),
              {VisibleLineBreaks(song)}),
          MsgIcon::Error, MsgButtons::Ok);
      return;
    }
  }
  // The bytes are dereferenced without a test, so any list for which WritePlayListBytes yields
  // nothing must be turned away above.
  if (!m_host.fs.writeFileAtomic(name, *WritePlayListBytes(paths, m_host.playList.joins()))) {
    m_host.desktop.message(
        text::Fill(text::Tr("PlayListCommands", "プレイリストを保存できませんでした。\r\n%1"),
                   {name}),
        MsgIcon::Error, MsgButtons::Ok);
    return;
  }
  m_fileName = name;
}

void PlayListFiles::LoadPlayList() {
  const std::string initial = path::JoinPath(m_host.browsedFolder(), kPattern);
  const std::string name = m_host.desktop.openFileDialog(initial, PlayListFilter());
  if (IsCancelledDialogName(name)) return;
  LoadThePlayList(name);
}

void PlayListFiles::LoadThePlayList(const std::string& name) {
  if (!m_host.fs.isOrdinaryFile(name)) return;
  if (!m_host.playList.empty()) {
    MsgResult answer = m_host.desktop.message(
        text::Tr("PlayListCommands",
                 "　新しいプレイリストを読み込むと、今のプレイリスト(曲順リスト)が\r\n"
                 "書き変わってしまいます。\r\n"
                 "\r\n"
                 "　よろしいですか？"),
        MsgIcon::Question, MsgButtons::OkCancel,
        text::Tr("PlayListCommands", "プレイリストの読込"));
    if (answer != MsgResult::Ok) return;
  }
  // Read first: a file that cannot be read must not cost the user the list.
  const std::optional<PlayListRead> read = ReadFile(name);
  if (!read) {
    m_host.desktop.message(
        text::Fill(text::Tr("PlayListCommands", "プレイリストを読み込めませんでした。\r\n%1"),
                   {name}),
        MsgIcon::Error, MsgButtons::Ok);
    return;
  }
  // Must be tested before `lines` is used, since a refused read passes the test above.
  if (read->refused != PlayListRead::Refused::No) {
    m_host.desktop.message(
        text::Fill(
            read->refused == PlayListRead::Refused::LongLine
                ? text::Tr("PlayListCommands",
                           "プレイリストに長すぎる行があるため、読み込めませんでした。\r\n%1")
                : text::Tr("PlayListCommands",
                           "プレイリストが大きすぎるため、読み込めませんでした。\r\n%1"),
            {name}),
        MsgIcon::Error, MsgButtons::Ok);
    return;
  }
  // This also clears the selection and tells the list's listener.
  m_host.playList.ReplaceAll(read->lines, read->joinedToNext);
  m_fileName = name;
  // Only a notice: the songs read up to the limit are already in the list and stay there.
  if (read->stoppedAtLimit) {
    m_host.desktop.message(
        text::Tr("PlayListCommands", "どあほ。そんなにはいるわけねぇだろ。99曲までだぞ。"),
        MsgIcon::Error, MsgButtons::Ok, text::Tr("PlayListCommands", "えらーだっつーの"));
  }
  // This callback may be left unset, and calling an empty std::function throws. browsedFolder is
  // called without such a test, so it must be set.
  if (m_host.writeSongCount) m_host.writeSongCount();
}

}  // namespace sorvel
