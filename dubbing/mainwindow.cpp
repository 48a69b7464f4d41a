#include "dubbing/mainwindow.h"

#include <cstdlib>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolBar>
#include <QToolButton>

#include "core/fileops.h"
#include "core/paths.h"
#include "core/playlist/m3uformat.h"
#include "desktop/etchedseparator.h"
#include "desktop/filelistbox.h"
#include "desktop/fonts.h"
#include "desktop/pictures.h"
#include "desktop/playlistview.h"
#include "desktop/statusbar.h"
#include "desktop/toolbar.h"
#include "desktop/twips.h"
#include "dubbing/about.h"
#include "dubbing/drivelist.h"
#include "dubbing/folderlist.h"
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

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}
QString Q(const char* text) {
  return QString::fromUtf8(text);
}

struct ToolButtonInfo {
  const char* caption;
  const char* key;
  const char* picture;
  const char* tooltip;
};

// In the order the buttons stand on the toolbar and are compared on a click.
constexpr ToolButtonInfo kToolButtons[] = {
    {"新規", "ToolNew", "new", "プレイリスト(曲順リスト)を全て消します"},
    {"開く", "ToolOpen", "open", "保存してあるプレイリスト(曲順リスト)を読み込みます"},
    {"保存", "ToolSave", "save", "プレイリスト(曲順リスト)を保存します"},
    {"一時", "TemporaryFolder", "temp", "一時的に音楽データを格納するﾌｫﾙﾀﾞを指定します。"},
    {"追加", "ToolAdd", "add", "曲を追加します"},
    {"取消", "ToolDel", "remove", "追加した曲を取り消します"},
    {"順先", "ToolUp", "up", "曲順を先にします"},
    {"順後", "ToolDown", "down", "曲順を後にします"},
    {"ﾃﾞｽｸﾄｯﾌﾟ", "ToolDesktop", "desktop", "ﾃﾞｽｸﾄｯﾌﾟﾌｫﾙﾀﾞを表示します"},
    {"About", "ToolAbout", "about", "このソフトの情報・URLを表示します"},
};

void SetColours(QWidget* widget, const QColor& background, const QColor& text) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, background);
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::Button, background);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::ButtonText, text);
  widget->setPalette(palette);
}

// A busy pointer while a song is copied on this thread; it gives way to any
// box the copy shows, so the box is not answered under an hourglass.
class BusyCursor {
 public:
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { release(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
  void release() {
    if (m_on) QGuiApplication::restoreOverrideCursor();
    m_on = false;
  }

 private:
  bool m_on = true;
};

class CursorReleasingDesktop final : public DesktopServices {
 public:
  CursorReleasingDesktop(DesktopServices& inner, BusyCursor& busy) : m_inner(inner), m_busy(busy) {}
  std::string openFileDialog(const std::string& initialName, const std::string& filter) override {
    m_busy.release();
    return m_inner.openFileDialog(initialName, filter);
  }
  std::string saveFileDialog(const std::string& initialName, const std::string& filter) override {
    m_busy.release();
    return m_inner.saveFileDialog(initialName, filter);
  }
  std::string browseFolder(const std::string& initialFolder, const std::string& prompt) override {
    m_busy.release();
    return m_inner.browseFolder(initialFolder, prompt);
  }
  bool shellOpen(const std::string& target, ShowCommand show) override {
    return m_inner.shellOpen(target, show);
  }
  const AppFacts& app() const override { return m_inner.app(); }

 protected:
  MsgResult showMessage(const std::string& text, MsgIcon icon, MsgButtons buttons,
                        const std::string& title) override {
    m_busy.release();
    return m_inner.message(text, icon, buttons, title);
  }
  std::string showInput(const std::string& prompt, const std::string& title,
                        const std::string& answer) override {
    m_busy.release();
    return m_inner.input(prompt, title, answer);
  }

 private:
  DesktopServices& m_inner;
  BusyCursor& m_busy;
};

std::vector<Mount> VolumesOfThisMachine() {
  const char* home = std::getenv("HOME");
  return UserVolumes(ReadMountTable(), home ? home : "");
}

}  // namespace

Main::Main(Services services, QWidget* parent)
    : QMainWindow(parent),
      m_services(std::move(services)),
      m_desktop(m_services.desktop),
      m_fs(m_services.fs),
      m_settingsPath(m_services.settingsPath),
      m_settings(m_services.fs) {
  setObjectName(QStringLiteral("Main"));
  m_playListFiles = std::make_unique<PlayListFiles>(
      PlayListFiles::Host{m_playList, m_desktop, [this] { return m_dirList->path(); },
                          [this] { writeSongCount(); }, m_fs});
  buildView();
}

Main::~Main() = default;

void Main::buildView() {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowIcon(ui::Picture(QStringLiteral("sorvel2")));
  buildMenus();

  // The client area below the menu bar, laid out at the designed places.
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setFixedSize(ui::TwipsSize(11580, 6600));
  setCentralWidget(client);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  buildToolbar(client);
  ui::DrawEtchedSeparator(client, 0, 600, 11520 - 0);

  const QColor listBackground(72, 113, 153);
  const QColor white(255, 255, 255);

  m_fileinfo = new QLineEdit(client);
  m_fileinfo->setObjectName(QStringLiteral("Fileinfo"));
  m_fileinfo->setGeometry(ui::TwipsRect(0, 840, 6135, 270));
  m_fileinfo->setReadOnly(true);
  m_fileinfo->setToolTip(QStringLiteral("選択中のファイル名です"));
  SetColours(m_fileinfo, listBackground, white);

  m_drive = new DriveList(client);
  m_drive->setObjectName(QStringLiteral("Drive"));
  m_drive->setGeometry(ui::TwipsRect(0, 1200, 2055, 300));
  SetColours(m_drive, listBackground, white);
  m_drive->setVolumeSource(m_services.volumes ? m_services.volumes : VolumesOfThisMachine);
  connect(m_drive, &DriveList::driveChosen, this,
          [this](const QString& mountPoint) { Drive_Change(mountPoint.toStdString()); });

  m_dirList = new FolderList(client);
  m_dirList->setObjectName(QStringLiteral("DirList"));
  m_dirList->setGeometry(ui::TwipsRect(0, 1560, 2055, 3870));
  SetColours(m_dirList, listBackground, white);
  connect(m_dirList, &FolderList::changed, this, &Main::DirList_Change);

  m_fileList = new ui::FileListBox(client);
  m_fileList->setObjectName(QStringLiteral("FileList"));
  m_fileList->setGeometry(ui::TwipsRect(2040, 1200, 4095, 4230));
  m_fileList->setColors(listBackground, white);
  connect(m_fileList, &ui::FileListBox::selectionChanged, this, &Main::FileList_Click);
  connect(m_fileList, &ui::FileListBox::activated, this, &Main::btnADD_Click);

  auto pictureButton = [client](const char* name, const char* caption, const char* picture,
                                const char* tooltip, QRect place) {
    auto* button = new ui::PictureButton(Q(caption), Q(name), Q(picture), Q(tooltip), client);
    button->setGeometry(place);
    return button;
  };
  auto* btnADD =
      pictureButton("btnADD", "追加", "add", "曲を追加します", ui::TwipsRect(6360, 1080, 615, 855));
  auto* btnDEL = pictureButton("btnDEL", "取消", "remove", "追加した曲を取り消します",
                               ui::TwipsRect(6360, 2040, 615, 855));
  auto* btnFirst = pictureButton("btnFirst", "曲順 先", "up", "曲順を先にします",
                                 ui::TwipsRect(6240, 3000, 855, 855));
  auto* btnLast = pictureButton("btnLast", "曲順 後", "down", "曲順を後にします",
                                ui::TwipsRect(6240, 3960, 855, 855));
  auto* btnGotoDesktop = pictureButton("btnGotoDesktop", "", "desktop", "ﾃﾞｽｸﾄｯﾌﾟを表示します",
                                       ui::TwipsRect(1320, 4920, 375, 375));
  btnGotoDesktop->raise();  // it lies over the folder list

  auto* btnRefresh = new QPushButton(QStringLiteral("更新"), client);
  btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
  btnRefresh->setGeometry(ui::TwipsRect(5520, 5040, 495, 255));
  btnRefresh->raise();  // it lies over the file list

  m_playListView = new ui::PlayListView(m_playList, client);
  m_playListView->setObjectName(QStringLiteral("PlayList"));
  m_playListView->setGeometry(ui::TwipsRect(7200, 840, 4335, 4380));
  m_playListView->setColors(QColor(83, 145, 206), white);
  m_playListView->setToolTip(QStringLiteral("プレイリスト(曲順リスト)です"));
  connect(m_playListView, &ui::PlayListView::doubleClicked, this, [this](int) { btnDEL_Click(); });

  auto* btnCrear =
      pictureButton("BtnCrear", "やり直す", "clear", "プレイリスト(曲順リスト)を全て消します",
                    ui::TwipsRect(9600, 5640, 855, 495));
  auto* btnPlay =
      pictureButton("btnPlay", "全てよし", "play", "", ui::TwipsRect(10680, 5280, 855, 855));

  m_lblLogo = new QLabel(client);
  m_lblLogo->setObjectName(QStringLiteral("lblLogo"));
  m_lblLogo->setFont(ui::ArialFont(36, /*italic=*/true));
  QPalette logoPalette = m_lblLogo->palette();
  logoPalette.setColor(QPalette::WindowText, QColor(128, 128, 128));
  m_lblLogo->setPalette(logoPalette);
  m_lblLogo->move(ui::TwipsPoint(120, 5520));
  m_lblLogo->lower();  // a label never covers the buttons beside it

  m_statusBar = new ui::SongCountStatusBar(client);
  m_statusBar->setObjectName(QStringLiteral("StatusBar"));
  m_statusBar->setGeometry(ui::TwipsRect(0, 6345, 11580, 255));
  m_statusBar->setSizeGripEnabled(false);

  connect(btnADD, &QAbstractButton::clicked, this, &Main::btnADD_Click);
  connect(btnDEL, &QAbstractButton::clicked, this, &Main::btnDEL_Click);
  connect(btnFirst, &QAbstractButton::clicked, this, &Main::btnFirst_Click);
  connect(btnLast, &QAbstractButton::clicked, this, &Main::btnLast_Click);
  connect(btnGotoDesktop, &QAbstractButton::clicked, this, &Main::btnGotoDesktop_Click);
  connect(btnRefresh, &QAbstractButton::clicked, this, &Main::btnRefresh_Click);
  connect(btnCrear, &QAbstractButton::clicked, this, &Main::BtnCrear_Click);
  connect(btnPlay, &QAbstractButton::clicked, this, &Main::btnPlay_Click);

  adjustSize();  // the fixed size, before the window is first shown

  // The lists start on the process's current folder.
  if (!m_dirList->setPath(QDir::currentPath().toStdString())) m_dirList->setPath("/");
}

void Main::buildMenus() {
  auto addMenu = [this](const char* name, const char* caption, const char* itemName,
                        const char* itemCaption, void (Main::*handler)()) {
    QMenu* menu = menuBar()->addMenu(Q(caption));
    menu->setObjectName(Q(name));
    QAction* item = menu->addAction(Q(itemCaption));
    item->setObjectName(Q(itemName));
    connect(item, &QAction::triggered, this, handler);
  };
  addMenu("MenuFile", "ﾌｧｲﾙ(&F)", "MenuExtSetting", "表示する拡張子を限定(&E)",
          &Main::MenuExtSetting_Click);
  addMenu("MenuOption", "ｵﾌﾟｼｮﾝ(&O)", "MenuOptionChangeTemp",
          "一時保存フォルダ(作業スペース)のパスを変更(&F)", &Main::SettingFolder);
  addMenu("MenuHelp", "ﾍﾙﾌﾟ(&H)", "MenuAbout", "ﾊﾞｰｼﾞｮﾝ情報(&A)", &Main::MenuAbout_Click);
}

void Main::buildToolbar(QWidget* client) {
  auto* toolbar = new ui::CaptionToolBar(client);
  toolbar->setObjectName(QStringLiteral("Toolbar"));
  toolbar->setGeometry(ui::TwipsRect(0, 0, 11580, 555));
  // A 16-pixel picture and a caption under it in 37 pixels: a small face and
  // no padding, so the Japanese captions are not cut at their feet.
  toolbar->setFont(ui::GothicFont(8));
  toolbar->setContentsMargins(0, 0, 0, 0);
  toolbar->layout()->setContentsMargins(0, 0, 0, 0);
  toolbar->layout()->setSpacing(0);
  for (const ToolButtonInfo& button : kToolButtons) {
    toolbar->addCaptionButton(Q(button.caption), Q(button.key), Q(button.picture),
                              Q(button.tooltip));
  }
  connect(toolbar, &ui::CaptionToolBar::buttonClicked, this, &Main::Toolbar_ButtonClick);
  m_toolbar = toolbar;
}

void Main::load() {
  // A failing step of the load is passed over silently; every step below
  // either cannot fail or ends in a usable state.
  const bool read = m_settings.iniLoader(m_settingsPath);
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
  } else {
    // No file, or one that could not be read to its end: whatever it gave is
    // kept for the save, but the work folder must come from a choice.
    while (!workFolderIsUsable()) SettingFolder();
  }

  m_recordedSize = size();
  m_playList.ClearPlayList();
  writeSongCount();
  m_lblLogo->setText(Q(VersionTitle(m_desktop.app())));
  m_lblLogo->adjustSize();
  setWindowTitle(m_lblLogo->text());
  m_playListView->setHorizontalExtent(1000);
}

bool Main::workFolderIsUsable() const {
  return m_workFolderChosen && !m_workFolder.empty() && m_fs.isFolder(m_workFolder);
}

void Main::SettingFolder() {
  const std::string current = m_settings.GetiniValue("TempFolder");
  const std::string chosen = BrowseFolder(m_desktop, current, kWorkFolderPrompt);
  if (chosen.empty()) return;
  m_workFolder = WithoutTrailingSeparator(chosen);
  m_workFolderChosen = true;
  m_settings.SetiniValue("TempFolder", m_workFolder);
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
  if (!m_settings.iniSaver(m_settingsPath)) {
    m_desktop.message("設定ファイルが保存できません。", MsgIcon::Error, MsgButtons::Ok);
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
}

int Main::entriesNaming(const std::string& path) const {
  int count = 0;
  for (int i = 0; i < m_playList.count(); ++i) count += m_playList.path(i) == path ? 1 : 0;
  return count;
}

void Main::btnADD_Click() {
  if (m_playList.full()) {
    m_desktop.message("どあほ。そんなにはいるわけねぇだろ", MsgIcon::Error, MsgButtons::Ok,
                      "えらーだっつーの");
    return;
  }
  const int selected = m_fileList->selectedIndex();
  if (selected >= 0) {
    const std::string source = path::JoinPath(m_dirList->path(), m_fileList->selectedName());
    if (HasLineBreak(source)) {
      // No line of a saved play list could name it: nothing is copied.
      m_desktop.message(std::string(kLineBreakInName) + VisibleLineBreaks(source), MsgIcon::Error,
                        MsgButtons::Ok);
      return;
    }
    const WorkCopies::Plan plan = m_workCopies.planAdd(source, m_workFolder, m_fs);
    if (!plan.copy) {
      // A copy of ours picked again from the work folder stays ours to delete.
      if (!m_workCopies.isCopy(plan.target)) m_workCopies.recordOwnFile(plan.target);
      m_playList.AppendEntry(plan.target);
    } else {
      BusyCursor busy;
      CursorReleasingDesktop desktop(m_desktop, busy);
      if (CopyFileWithReport(source, plan.target, desktop, m_fs) == 0) {
        m_workCopies.recordCopy(plan.target, source);
        m_playList.AppendEntry(plan.target);
      }
    }
  }
  writeSongCount();
  if (selected < m_fileList->fileCount() - 1) m_fileList->selectIndex(selected + 1);
}

void Main::btnDEL_Click() {
  const int selected = m_playList.selected();
  if (selected >= 0) {
    const std::string path = m_playList.path(selected);
    if (m_workCopies.deleteOnRemove(path, m_workFolder, entriesNaming(path) > 1)) {
      DeleteOneFile(path, m_fs);  // a failed delete is passed over; the entry goes anyway
      m_workCopies.forget(path);
    }
    m_playList.RemoveSelectedEntry();
  }
  writeSongCount();
}

void Main::btnFirst_Click() {
  m_playList.MoveSelectedEarlier();
}

void Main::btnLast_Click() {
  m_playList.MoveSelectedLater();
}

void Main::BtnCrear_Click() {
  if (m_playList.empty()) return;
  const MsgResult answer = m_desktop.message(
      "作業用の情報(曲順・一時保存した音楽ファイル)を全て消します。よろしいですか？",
      MsgIcon::Question, MsgButtons::YesNo, "プレイリスト削除");
  if (answer != MsgResult::Yes) return;
  const int entries = m_playList.count();
  for (int i = 0; i < entries; ++i) {
    m_playList.select(0);
    btnDEL_Click();
  }
  m_playList.ClearPlayList();
  writeSongCount();
}

void Main::btnPlay_Click() {
  if (m_playList.empty()) return;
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
  m_fileinfo->setText(Q(m_fileList->selectedName()));
}

void Main::MenuExtSetting_Click() {
  const std::string answer =
      m_desktop.input("拡張子を指定してください。セミコロン(;)で区切れます。", "拡張子の指定",
                      m_fileList->pattern());
  if (answer.empty()) return;
  // A pattern the list refuses (it holds a path separator) is not kept either.
  if (!m_fileList->setPattern(answer)) return;
  m_settings.SetiniValue("SelectExt", answer);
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
  using Action = void (Main::*)();
  // Compared in the order the buttons stand; the first equal caption runs.
  static const std::pair<const char*, Action> actions[] = {
      {"新規", &Main::BtnCrear_Click},
      {"開く", &Main::LoadPlayList},
      {"保存", &Main::SaveasPlayList},
      {"一時", &Main::SettingFolder},
      {"追加", &Main::btnADD_Click},
      {"取消", &Main::btnDEL_Click},
      {"順先", &Main::btnFirst_Click},
      {"順後", &Main::btnLast_Click},
      {"ﾃﾞｽｸﾄｯﾌﾟ", &Main::btnGotoDesktop_Click},
      {"About", &Main::MenuAbout_Click},
  };
  for (const auto& [text, action] : actions) {
    if (caption == Q(text)) {
      (this->*action)();
      return;
    }
  }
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

bool Main::isMainVisible() const {
  return isVisible();
}

void Main::showMain() {
  show();
  raise();
  activateWindow();
}

void Main::closeMain() {
  close();
}

}  // namespace sorvel::dubbing
