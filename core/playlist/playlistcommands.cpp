#include "core/playlist/playlistcommands.h"

#include "core/paths.h"
#include "core/playlist/m3uformat.h"

namespace sorvel {

namespace {

constexpr const char* kPattern = "*.m3u";

}  // namespace

bool IsCancelledDialogName(const std::string& name) {
  return name.empty() || std::string_view(name).ends_with(kPattern);
}

void PlayListFiles::SaveasPlayList() {
  const std::string initial = path::JoinPath(m_host.browsedFolder(), kPattern);
  const std::string name = m_host.desktop.saveFileDialog(initial, kPlayListFilter);
  if (IsCancelledDialogName(name)) return;
  if (m_host.fs.exists(name)) {
    MsgResult answer = m_host.desktop.message("同名のファイルが存在します。\r\n上書きしますか？",
                                              MsgIcon::Question, MsgButtons::OkCancel);
    if (answer != MsgResult::Ok) return;
  }
  SavePlayList(name);
}

void PlayListFiles::SavePlayList(const std::string& name) {
  const std::string bytes = WritePlayListBytes(PlayListPaths(m_host.playList));
  if (!m_host.fs.writeFileAtomic(name, bytes)) {
    m_host.desktop.message("プレイリストを保存できませんでした。\r\n" + name, MsgIcon::Error,
                           MsgButtons::Ok);
    return;
  }
  m_fileName = name;
}

void PlayListFiles::LoadPlayList() {
  const std::string initial = path::JoinPath(m_host.browsedFolder(), kPattern);
  const std::string name = m_host.desktop.openFileDialog(initial, kPlayListFilter);
  if (IsCancelledDialogName(name)) return;
  LoadThePlayList(name);
}

void PlayListFiles::LoadThePlayList(const std::string& name) {
  if (!m_host.fs.isOrdinaryFile(name)) return;
  if (!m_host.playList.empty()) {
    MsgResult answer = m_host.desktop.message(
        "　新しいプレイリストを読み込むと、今のプレイリスト(曲順リスト)が\r\n"
        "書き変わってしまいます。\r\n"
        "\r\n"
        "　よろしいですか？",
        MsgIcon::Question, MsgButtons::OkCancel, "プレイリストの読込");
    if (answer != MsgResult::Ok) return;
  }
  // Read first: a file that cannot be read must not cost the user the list.
  const auto bytes = m_host.fs.readFile(name);
  if (!bytes) {
    m_host.desktop.message("プレイリストを読み込めませんでした。\r\n" + name, MsgIcon::Error,
                           MsgButtons::Ok);
    return;
  }
  const PlayListRead read = ReadPlayListBytes(*bytes);
  m_host.playList.ReplaceAll(read.lines);
  m_fileName = name;
  if (read.stoppedAtLimit) {
    m_host.desktop.message("どあほ。そんなにはいるわけねぇだろ。99曲までだぞ。", MsgIcon::Error,
                           MsgButtons::Ok, "えらーだっつーの");
  }
  if (m_host.writeSongCount) m_host.writeSongCount();
}

}  // namespace sorvel
