#include "handoff/handofflist.h"

#include <QCoreApplication>

#include "core/fileops.h"
#include "core/paths.h"
#include "core/playlist/m3uformat.h"
#include "core/playlist/playable.h"
#include "core/privatefolder/privatefolder.h"
#include "core/translate.h"
#include "desktop/qtext.h"

namespace sorvel::handoff {

namespace {

std::string NoSongs() {
  return ui::ToUtf8(QCoreApplication::translate("HandOff", "曲が登録されていません。"));
}

// `why` names the file with %1; the name goes in as it is, for it need not be UTF-8.
void CannotHandOff(DesktopServices& desktop, const QString& why, const std::string& file) {
  desktop.message(text::Fill(ui::ToUtf8(why), {file}), MsgIcon::Error, MsgButtons::Ok);
}

QString LineBreakInName() {
  return QCoreApplication::translate(
      "HandOff", "ファイル名に改行を含む曲があるため、プレイリストを渡せません。\r\n%1");
}

}  // namespace

std::optional<std::string> HandOffBytes(const std::vector<std::string>& songs,
                                        const std::string& blankTrack,
                                        const std::vector<bool>& joinedToNext) {
  std::vector<std::string> lines;
  lines.reserve(2 * songs.size());
  for (std::size_t i = 0; i < songs.size(); ++i) {
    lines.push_back(songs[i]);
    const bool joined = i + 1 < songs.size() && i < joinedToNext.size() && joinedToNext[i];
    if (!joined) lines.push_back(blankTrack);
  }
  return WritePlayListBytes(lines);
}

HandOffResult HandOff(const std::vector<std::string>& listed, DesktopServices& desktop,
                      const SystemFolderLocator& folders, FileSystem& fs, std::string* written,
                      const std::vector<bool>& joinedToNext) {
  constexpr HandOffResult kNotWritten = HandOffResult::NotWritten;
  if (listed.empty()) {
    desktop.message(NoSongs(), MsgIcon::Information, MsgButtons::Ok);
    return kNotWritten;
  }
  const std::string blank = path::JoinPath(desktop.app().programFolder, kBlankTrackName);
  // Without it the player runs the songs together, and cuts each one short.
  if (!fs.isOrdinaryFile(blank)) {
    CannotHandOff(
        desktop,
        QCoreApplication::translate(
            "HandOff", "曲間の無音ファイルが見つからないため、プレイリストを渡せません。\r\n%1"),
        blank);
    return kNotWritten;
  }
  for (const std::string& song : listed) {
    if (HasLineBreak(song)) {
      CannotHandOff(desktop, LineBreakInName(), VisibleLineBreaks(song));
      return kNotWritten;
    }
  }
  if (HasLineBreak(blank)) {
    CannotHandOff(desktop, LineBreakInName(), VisibleLineBreaks(blank));
    return kNotWritten;
  }
  const PlayCheck check = CheckPlayList(listed, fs);
  if (!check.clean() &&
      desktop.message(UnplayableQuestion(listed, check,
                                         ui::ToUtf8(QCoreApplication::translate(
                                             "HandOff", "このまま渡しますか？"))),
                      MsgIcon::Warning, MsgButtons::YesNo, "Sorvel") != MsgResult::Yes) {
    return kNotWritten;
  }
  // A player would open a folder or another list and play all it holds back
  // to back, with no blank track between.
  const std::vector<std::string> songs = WithoutDropped(listed, check);
  const std::vector<bool> joins = JoinsWithoutDropped(joinedToNext, listed.size(), check);
  if (songs.empty()) {
    desktop.message(NoSongs(), MsgIcon::Information, MsgButtons::Ok);
    return kNotWritten;
  }

  const std::string temp = folders.Temp();
  // The shared /tmp lets any user read the list or hold its name; another
  // folder of the user's own takes it there.
  const std::string folder = PrivateFolderFor(temp);
  const std::string file = path::JoinPath(folder.empty() ? temp : folder, kHandOffFileName);
  // Without a folder the name alone would land in whatever folder the process
  // happens to be in: count that as a failed write.
  if (folder.empty() || !fs.writeFileAtomic(file, *HandOffBytes(songs, blank, joins),
                                            FileSystem::Access::OwnerOnly)) {
    CannotHandOff(
        desktop,
        QCoreApplication::translate("HandOff", "プレイリストを書き込めませんでした。\r\n%1"), file);
    return kNotWritten;
  }
  if (written) *written = file;
  if (!desktop.hasProgramFor(file) || !ShellOpen(file, desktop, fs)) {
    desktop.message(text::Fill(ui::ToUtf8(QCoreApplication::translate(
                                   "HandOff",
                                   "プレイリスト(.m3u)を開くプログラムが登録されていません。\r\n"
                                   "音楽プレーヤーを入れ、ファイルマネージャーで .m3u "
                                   "ファイルを右クリックして"
                                   "「別のアプリケーションで開く」から選び、既定にしてください。"
                                   "\r\n"
                                   "プレイリストは次の場所に書き込みました。\r\n%1")),
                               {file}),
                    MsgIcon::Error, MsgButtons::Ok);
    return HandOffResult::Written;
  }
  return HandOffResult::Opened;
}

}  // namespace sorvel::handoff
