#include "dubbing/mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <algorithm>

#include "core/fileops.h"
#include "core/paths.h"
#include "core/playlist/albumjoins.h"
#include "core/playlist/m3uformat.h"
#include "core/playlist/playable.h"
#include "core/text.h"
#include "core/translate.h"
#include "desktop/busycursor.h"
#include "desktop/filelistbox.h"
#include "desktop/mainshortcuts.h"
#include "desktop/playlistview.h"
#include "desktop/qtext.h"
#include "desktop/runlengthpanels.h"
#include "desktop/songdrops.h"
#include "desktop/statusbar.h"
#include "desktop/toolbar.h"
#include "dubbing/about.h"
#include "dubbing/drivelist.h"
#include "dubbing/folderlist.h"
#include "dubbing/gapmenu.h"
#include "dubbing/loudnessoptions.h"
#include "dubbing/mediamenu.h"
#include "dubbing/outputdialog.h"
#include "dubbing/settingsfile.h"
#include "dubbing/workfolder.h"

namespace sorvel::dubbing {

namespace {

// A path that is not expected to exist, so that an absent key counts as a
// missing work folder.
#ifdef _WIN32
constexpr const char* kNoWorkFolder = "c:\\not\\found\\this\\folder\\";
constexpr const char* kFallbackFolder = "c:\\";
#else
constexpr const char* kNoWorkFolder = "/not/found/this/folder/";
constexpr const char* kFallbackFolder = "/";  // where the refresh goes when the folder is gone
#endif

}  // namespace

Main::Main(Services services, QWidget* parent)
    : QMainWindow(parent),
      m_services(std::move(services)),
      m_desktop(m_services.desktop),
      m_fs(m_services.fs),
      m_settingsPath(m_services.settingsPath),
      m_settings(m_services.fs),
      m_workCopies(m_services.fs) {
  setObjectName(QStringLiteral("Main"));
  m_playListFiles = std::make_unique<PlayListFiles>(
      PlayListFiles::Host{m_playList, m_desktop, [this] { return m_dirList->path(); },
                          [this] { writeSongCount(); }, m_fs});
  m_editing = std::make_unique<PlayListEditing>(PlayListEditing::Host{
      m_playList, m_desktop, [this] { writeSongCount(); },
      [this](const std::string& path) { removingEntry(path); }, [this] { joinsChanged(); }});
  m_loudness = new LoudnessOptions(m_services.loudness, m_settings, this);
  buildView();
  m_runLength = std::make_unique<ui::RunLengthPanels>(
      *m_statusBar, m_services.songLengths ? *m_services.songLengths : ui::NoSongInfo(),
      [this] { return medium::GapsOf(transitions()); });
  if (auto* option = findChild<QMenu*>(QStringLiteral("MenuOption"))) {
    m_mediaMenu =
        std::make_unique<MediaMenu>(*option, [this](const medium::Medium& m) { chooseMedium(m); });
    m_gapMenu = std::make_unique<GapMenu>(
        *option, m_desktop, [this] { return m_gapMs; }, [this](int ms) { chooseGap(ms); });
    m_joinAlbumsItem = option->addAction(tr("アルバムの続きの曲はつなぐ"));
    m_joinAlbumsItem->setObjectName(QStringLiteral("MenuJoinAlbums"));
    m_joinAlbumsItem->setCheckable(true);
    connect(m_joinAlbumsItem, &QAction::triggered, this,
            [this](bool on) { MenuJoinAlbums_Click(on); });
  }
  connect(m_playListView, &ui::PlayListView::joinChosen, this,
          [this](int row, bool joined) { m_editing->setJoinedToNext(row, joined); });
  buildShortcuts();
}

void Main::buildShortcuts() {
  const auto action = [this](const char* name) {
    return findChild<QAction*>(QString::fromUtf8(name));
  };
  ui::BuildMainShortcuts(
      {action("ToolNew"), action("ToolOpen"), action("ToolSave"), action("MenuPrint"),
       action("MenuAbout")},
      *m_playListView, *this,
      {[this] { btnDEL_Click(); }, [this](int from, int to) { m_editing->moveTo(from, to); },
       [this](const std::vector<std::string>& paths, int row) { addDropped(paths, row); },
       [this](const std::vector<std::string>& paths, int row) { filesDropped(paths, row); }});
}

Main::~Main() = default;

bool Main::readSettings() {
  if (m_settings.iniLoader(m_settingsPath)) return true;
  if (m_settings.tooLarge()) {
    // Read whole, it could take all the memory at every start.
    m_settingsRefused = true;
    m_desktop.message(text::Fill(ui::ToUtf8(tr("設定ファイル「%1」は大きすぎるため読み込めません"
                                               "(1 MiB まで)。一時保存フォルダを指定し直して"
                                               "ください。")),
                                 {m_settingsPath}),
                      MsgIcon::Error, MsgButtons::Ok);
  }
  return false;
}

void Main::Form_Load() {
  // A failing step of the load is passed over silently; every step below
  // either cannot fail or ends in a usable state.
  const bool read = readSettings();
  if (read) {
    m_workFolder = m_settings.GetiniValue("tempfolder", kNoWorkFolder);
    // A file at that path is no folder to copy into either.
    if (m_workFolder.empty() || !m_fs.isFolder(m_workFolder)) {
      m_settings.SetiniValue("tempfolder", "");
      while (!workFolderIsUsable()) SettingFolder();
    } else {
      m_workFolderChosen = true;
    }
    m_fileList->setPattern(m_settings.GetiniValue("SelectExt"));
    m_loudness->readSettings();
    m_gapMs = ReadGapMs(m_settings);
    if (m_gapMenu) m_gapMenu->show(m_gapMs);
    m_joinAlbums = ReadJoinAlbums(m_settings);
    if (m_joinAlbumsItem) m_joinAlbumsItem->setChecked(m_joinAlbums);
    const medium::Medium& stored = medium::MediumByKey(m_settings.GetiniValue("Media"));
    m_runLength->setMedium(stored);
    if (m_mediaMenu) m_mediaMenu->show(stored);
  } else {
    // No file, or one that could not be read to its end: whatever it gave is
    // kept for the save, but the work folder must come from a choice.
    while (!workFolderIsUsable()) SettingFolder();
  }
  m_workCopies.open(m_workFolder);

  m_recordedSize = size();
  m_playList.ClearPlayList();
  writeSongCount();
  m_lblLogo->setText(ui::FromUtf8(VersionTitle(m_desktop.app())));
  m_lblLogo->adjustSize();
  // The face that stands in for Arial may be taller than the room above the
  // status bar; the box ends there, the text staying where it stands.
  m_lblLogo->resize(m_lblLogo->width(),
                    std::min(m_lblLogo->height(), m_statusBar->y() - m_lblLogo->y()));
  setWindowTitle(m_lblLogo->text());
  m_playListView->setHorizontalExtent(1000);
}

bool Main::workFolderIsUsable() const {
  return m_workFolderChosen && !m_workFolder.empty() && m_fs.isFolder(m_workFolder);
}

void Main::SettingFolder() {
  const std::string current = m_settings.GetiniValue("TempFolder");
  std::string chosen;
  for (;;) {
    chosen = BrowseFolder(m_desktop, current, WorkFolderPrompt());
    if (chosen.empty()) return;
    // The settings file holds one line per value: such a folder could never
    // be saved, and play lists of its copies could not be written either.
    if (chosen.find_first_of("\r\n") == std::string::npos) break;
    m_desktop.message(ui::ToUtf8(tr("改行を含む名前のフォルダは一時保存フォルダにできません。"
                                    "別のフォルダを指定してください。")),
                      MsgIcon::Error, MsgButtons::Ok);
  }
  m_workFolder = WithoutTrailingSeparator(chosen);
  m_workFolderChosen = true;
  m_userChoseFolder = true;
  m_settings.SetiniValue("TempFolder", m_workFolder);
  m_workCopies.open(m_workFolder);
}

void Main::closeEvent(QCloseEvent* event) {
  if (!m_unloaded) Form_Unload();
  event->accept();  // the close is never refused
}

void Main::Form_Unload() {
  m_unloaded = true;
  // The recording window is closed already whenever this runs: it hides the
  // main window while it is open and closes it only as it goes itself.
  BtnCrear_Click();
  if (m_settingsRefused && !m_userChoseFolder) {
    emit unloaded();
    return;
  }
  if (!m_settings.iniSaver(m_settingsPath)) {
    m_desktop.message(ui::ToUtf8(tr("設定ファイルが保存できません。")), MsgIcon::Error,
                      MsgButtons::Ok);
  }
  emit unloaded();
}

void Main::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Back to the recorded size whenever the window is in its normal state.
  if (!m_recordedSize.isValid()) return;
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  if (size() != m_recordedSize) resize(m_recordedSize);
}

void Main::writeSongCount() {
  m_statusBar->setSongCount(m_playList.count());
  // Every change of the list ends here; songs measured before are not
  // measured again.
  m_loudness->scan(m_playList.paths());
  findAlbumJoins();
  if (m_runLength) m_runLength->setPlayList(m_playList);
}

void Main::chooseMedium(const medium::Medium& medium) {
  m_settings.SetiniValue("Media", std::string(medium.key));
  m_runLength->setMedium(medium);
}

const medium::Medium& Main::recordingMedium() const {
  return m_runLength->medium();
}

RecordingRun Main::recordingRun() const {
  return {m_runLength->songs(), &m_runLength->medium()};
}

medium::RunPlan Main::runPlan() const {
  return m_runLength->plan();
}

void Main::btnADD_Click() {
  const std::vector<int> rows = m_fileList->selectedIndexes();
  std::vector<std::string> sources;
  for (const std::string& name : m_fileList->selectedNames()) {
    sources.push_back(path::JoinPath(m_dirList->path(), name));
  }
  const Added added = addSongs(sources);
  if (added.refused) return;
  // Repeated presses add a folder's songs one after another.
  const int last = rows.empty() ? -1 : rows.back();
  if (last < m_fileList->fileCount() - 1) m_fileList->selectIndex(last + 1);
}

Main::Added Main::addSongs(const std::vector<std::string>& sources) {
  Added result;
  result.first = m_playList.count();
  if (sources.empty()) {
    if (!m_editing->roomForAnother()) {
      result.refused = true;
      return result;
    }
    writeSongCount();
    return result;
  }
  // In order, each as a single 追加 would add it: the songs that fit go in,
  // then the full list's box stops the rest.
  for (const std::string& source : sources) {
    if (!m_editing->roomForAnother()) {
      result.refused = true;
      break;
    }
    // Nothing is copied for a song no play list line could name.
    if (!m_editing->lineCanName(source)) {
      result.refused = true;
      continue;
    }
    ui::BusyCursor busy;
    ui::CursorReleasingDesktop desktop(m_desktop, busy);
    WorkCopies::Added added;
    const auto copy = [&](const FileSystem::CopyProgress& progress) {
      added = m_workCopies.add(source, progress);
    };
    if (m_services.runCopy) {
      m_services.runCopy(path::FileNamePart(source), copy);
    } else {
      copy({});
    }
    if (added.error == std::errc::operation_canceled) {
      // Stopped by the user, who knows: nothing more is added, nothing to report.
      break;
    }
    if (!added.unwritableRecord.empty()) {
      desktop.message(
          text::Fill(ui::ToUtf8(tr(
                         "一時保存フォルダの記録「%1」を書き込めないため、曲を追加できません。")),
                     {text::PathForDisplay(added.unwritableRecord)}),
          MsgIcon::Error, MsgButtons::Ok);
    } else if (added.error == std::errc::filename_too_long) {
      // Listed, yet longer than the system opens: said by name, as no other
      // failure of a copy is.
      desktop.message(text::Fill(ui::ToUtf8(tr("「%1」はパスが長すぎるため、曲を追加できません。")),
                                 {text::PathForDisplay(source)}),
                      MsgIcon::Error, MsgButtons::Ok);
    } else if (added.error) {
      ReportCopyFailure(desktop);
    } else {
      m_playList.AppendEntry(added.path);
    }
  }
  if (m_playList.count() > result.first || !result.refused) writeSongCount();
  return result;
}

void Main::addDropped(const std::vector<std::string>& sources, int row) {
  const Added added = addSongs(sources);
  // Added at the end, then each taken to where the drop fell.
  for (int i = added.first; i < m_playList.count(); ++i) {
    m_editing->moveTo(i, row + (i - added.first));
  }
}

void Main::filesDropped(const std::vector<std::string>& paths, int row) {
  const ui::DroppedFiles dropped = ui::SortDrop(m_fs, paths, m_fileList->pattern());
  if (!dropped.playList.empty()) {
    m_playListFiles->LoadThePlayList(dropped.playList);
  } else if (!dropped.songs.empty()) {
    addDropped(dropped.songs, row);
  }
}

void Main::removingEntry(const std::string& path) {
  // The entry is still in the list: every other one may name its file too.
  std::vector<std::string> others;
  bool passed = false;
  for (int i = 0; i < m_playList.count(); ++i) {
    const std::string other = m_playList.path(i);
    if (!passed && other == path) {
      passed = true;
    } else {
      others.push_back(other);
    }
  }
  // Deletes only a copy of ours that no other entry names; a failed delete
  // is passed over, and the entry goes anyway.
  m_workCopies.remove(path, others);
}

void Main::btnDEL_Click() {
  m_editing->removeSelected();
}

void Main::btnFirst_Click() {
  m_editing->moveEarlier();
}

void Main::btnLast_Click() {
  m_editing->moveLater();
}

void Main::BtnCrear_Click() {
  m_editing->clear(
      {ui::ToUtf8(
           tr("作業用の情報(曲順・一時保存した音楽ファイル)を全て消します。よろしいですか？")),
       MsgButtons::YesNo, MsgResult::Yes, ui::ToUtf8(tr("プレイリスト削除"))});
}

void Main::btnPlay_Click() {
  if (m_playList.empty()) return;
  // A list loaded after its work copies went names songs that are no more;
  // each would be a hole in the recording, found only in Step 2.
  const std::vector<std::string> paths = PlayListPaths(m_playList);
  const PlayCheck check = CheckPlayList(paths, m_fs);
  // The lengths as the files are now: some may have come back or gone.
  m_runLength->setPlayList(m_playList);
  if (!check.clean() &&
      m_desktop.message(UnplayableQuestion(paths, check, ui::ToUtf8(tr("このまま録音しますか？"))),
                        MsgIcon::Warning, MsgButtons::YesNo, "Sorvel") != MsgResult::Yes) {
    return;
  }
  const medium::RunPlan plan = runPlan();
  if (!plan.fits() &&
      m_desktop.message(medium::OverflowQuestion(plan, m_runLength->songs()), MsgIcon::Question,
                        MsgButtons::YesNo, "Sorvel") != MsgResult::Yes) {
    return;
  }
  hide();
  m_services.launcher.open(*this);
}

void Main::btnGotoDesktop_Click() {
  const std::string desktop = m_services.folders.Desktop();
  // No desktop folder here, or one that cannot be listed: the lists stay.
  if (desktop.empty()) return;
  m_dirList->setPath(desktop);
}

void Main::btnRefresh_Click() {
  const bool filesRead = m_fileList->refresh();
  const bool foldersRead = m_dirList->refresh();
  if (!filesRead || !foldersRead) {
    m_dirList->setPath(kFallbackFolder);
    m_fileList->refresh();
  }
}

void Main::Drive_Change(const std::string& mountPoint) {
  if (!m_dirList->setPath(mountPoint)) m_drive->showVolumeOf(m_dirList->path());
  m_fileinfo->clear();
}

void Main::DirList_Change() {
  m_fileList->setFolder(m_dirList->path());
  m_drive->showVolumeOf(m_dirList->path());
  m_fileinfo->clear();
}

void Main::FileList_Click() {
  m_fileinfo->setText(ui::FromUtf8(text::NameForDisplay(m_fileList->selectedName())));
}

void Main::MenuExtSetting_Click() {
  const std::string answer =
      m_desktop.input(ui::ToUtf8(tr("拡張子を指定してください。セミコロン(;)で区切れます。")),
                      ui::ToUtf8(tr("拡張子の指定")), m_fileList->pattern());
  if (answer.empty()) return;
  m_fileList->setPattern(answer);
  m_settings.SetiniValue("SelectExt", answer);
}

void Main::PrintPlayList() {
  const medium::RunPlan plan = runPlan();
  const auto originalOf = [this](const std::string& path) { return m_workCopies.sourceOf(path); };
  ui::PrintRequest request = ui::RequestFor(
      m_playList, *m_playListFiles, m_dirList->path(), m_fs,
      {m_services.songLengths, &plan, m_services.songTags, originalOf}, transitions());
  if (m_printDialog) {
    m_printDialog(this, std::move(request));
  } else {
    ui::ShowPrintDialog(std::move(request), m_desktop, m_fs, this);
  }
}

playback::OutputChoice Main::outputChoice() const {
  return playback::ReadOutputChoice(m_settings);
}

void Main::MenuOutputDevice_Click() {
  playback::OutputChoice choice = outputChoice();
  const bool confirmed = m_services.chooseOutput
                             ? m_services.chooseOutput(*this, choice)
                             : OutputDialog::Ask(*this, m_services.launcher.audioDevices(), choice);
  if (confirmed) playback::WriteOutputChoice(m_settings, choice);
}

void Main::MenuAbout_Click() {
  if (m_services.showAbout) {
    m_services.showAbout(*this);
    return;
  }
  frmAbout box(m_desktop, this);
  box.exec();
}

void Main::Toolbar_ButtonClick(const QString& caption) {
  m_toolbar->dispatch(caption);
}

void Main::openPlayList(const std::string& name) {
  m_playListFiles->LoadThePlayList(name);
}

void Main::LoadPlayList() {
  m_playListFiles->LoadPlayList();
}

void Main::SaveasPlayList() {
  m_playListFiles->SaveasPlayList();
}

int Main::songCount() const {
  return m_playList.count();
}

std::string Main::entry(int position) const {
  return m_playList.entry(position);
}

std::vector<std::string> Main::paths() const {
  return m_playList.paths();
}

Transitions Main::transitions() const {
  return {m_gapMs, WithAlbumJoins(m_playList.joins(), m_albumJoins)};
}

bool Main::isMainVisible() const {
  return isVisible();
}

void Main::showMain() {
  show();
  raise();
  activateWindow();
}

RecordingOptions Main::recordingOptions() const {
  return {m_loudness->levelTest(), m_loudness->normalize(), m_loudness->scanner()};
}

void Main::closeMain() {
  close();
}

void Main::joinsChanged() {
  findAlbumJoins();
  m_runLength->setPlayList(m_playList);
}

void Main::chooseGap(int gapMs) {
  m_gapMs = gapMs;
  WriteGapMs(m_settings, gapMs);
  m_runLength->setPlayList(m_playList);
}

void Main::MenuJoinAlbums_Click(bool on) {
  m_joinAlbums = on;
  WriteJoinAlbums(m_settings, on);
  findAlbumJoins();
  m_runLength->setPlayList(m_playList);
}

void Main::findAlbumJoins() {
  m_albumJoins.clear();
  if (m_joinAlbums && m_services.songTags) {
    // Only the songs of the list are kept: a work copy that went may come
    // back under its name as another song.
    std::map<std::string, std::optional<SongTags>> kept;
    std::vector<std::optional<SongTags>> tags;
    for (const std::string& path : m_playList.paths()) {
      auto known = m_tags.find(path);
      const std::optional<SongTags> read =
          known != m_tags.end() ? known->second : m_services.songTags->tags(path);
      kept.emplace(path, read);
      tags.push_back(read);
    }
    m_tags = std::move(kept);
    m_albumJoins = AlbumJoins(tags);
  }
  m_playListView->setAlbumJoins(m_albumJoins);
}

}  // namespace sorvel::dubbing
