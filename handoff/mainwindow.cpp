/*
 * Builds a fixed-size window that gathers songs from a browsed folder into a play list and hands
 * that list to the desktop's player. A folder written to the tree reaches the file list through
 * DirList_Change; buttons, toolbar and drops then change the one m_playList through m_editing, or
 * through m_files for loading. Both helpers call back into the window to refresh the song count.
 * The constructor's order matters: the shortcuts find their actions by name, so menus and toolbar
 * come first, and the run-length panels need the status bar. A hand-off starts a timer that ends
 * its status bar note and, while running, makes a further hand-off ask first.
 */
#include "handoff/mainwindow.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <system_error>

#include "core/gap.h"
#include "core/paths.h"
#include "core/playlist/m3uformat.h"
#include "core/text.h"
#include "desktop/colours.h"
#include "desktop/etchedseparator.h"
#include "desktop/filelistbox.h"
#include "desktop/fonts.h"
#include "desktop/mainshortcuts.h"
#include "desktop/nametext.h"
#include "desktop/pictures.h"
#include "desktop/playlistview.h"
#include "desktop/print/printdialog.h"
#include "desktop/qtext.h"
#include "desktop/qttimer.h"
#include "desktop/runlengthpanels.h"
#include "desktop/songdrops.h"
#include "desktop/statusbar.h"
#include "desktop/toolbar.h"
#include "desktop/twips.h"
#include "handoff/handofflist.h"
#include "handoff/imltreeview.h"
#include "handoff/splashform.h"

namespace sorvel::handoff {

namespace {

using ui::Twips;
using ui::TwipsRect;

// The client area below the menu bar, in twips: the status bar's bottom edge
// is at 6345 + 255.
constexpr int kClientWidth = 11580;
constexpr int kClientHeight = 6600;
constexpr int kStatusBarTop = 6345;

// What the blank track is counted as until its own length is read: the build
// makes it one default gap long.
constexpr std::int64_t kBlankTrackMilliseconds = kDefaultGapMilliseconds;

// The toolbar's table takes UTF-8 texts: this keeps the translated ones
// alive until the toolbar has copied them.
class Utf8Texts {
 public:
  const char* operator()(const QString& text) {
    // A deque leaves its earlier elements in place as it grows, so later calls do not disturb the
    // pointers already given out; they hold as long as this object lives.
    return m_texts.emplace_back(text.toUtf8()).constData();
  }

 private:
  std::deque<QByteArray> m_texts;
};

// Takes the error_code form of current_path, which reports a failure instead of throwing: a
// working folder deleted meanwhile gives the empty text.
std::string CurrentFolder() {
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::string() : current.string();
}

}  // namespace

Main::Main(Services services, QWidget* parent)
    : QMainWindow(parent), m_services(std::move(services)) {
  setObjectName(QStringLiteral("Main"));
  // A fixed single border with a minimise button and no maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(ui::Picture(QStringLiteral("sorvel3")));
  if (!m_services.handOffTimer) m_ownHandOffTimer = std::make_unique<ui::QtTimer>();
  m_handOffTimer = m_services.handOffTimer ? m_services.handOffTimer : m_ownHandOffTimer.get();
  m_handOffTimer->onTimeout = [this] { endHandOffNote(); };

  // The callbacks are meant for later: the folder tree and the status bar they reach are still
  // null here, so neither helper may call them while it is being constructed.
  m_files = std::make_unique<PlayListFiles>(
      PlayListFiles::Host{m_playList, m_services.desktop, [this] { return browsedFolder(); },
                          [this] { writeSongCount(); }, m_services.fs});
  m_editing = std::make_unique<PlayListEditing>(
      PlayListEditing::Host{m_playList,
                            m_services.desktop,
                            [this] { writeSongCount(); },
                            {},
                            [this] { m_runLength->setPlayList(m_playList); }});

  buildMenus();
  auto* area = new QWidget(this);
  area->setObjectName(QStringLiteral("clientArea"));
  area->setFixedSize(Twips(kClientWidth), Twips(kStatusBarTop));
  buildToolbar(area);
  buildControls(area);
  setCentralWidget(area);

  m_statusBar = new ui::SongCountStatusBar(this);
  m_statusBar->setObjectName(QStringLiteral("StatusBar"));
  // The status bar takes the rest of the client height: at 15 twips a pixel 6600 gives 440 and
  // 6345 gives 423, so it is 17 pixels high.
  m_statusBar->setFixedHeight(Twips(kClientHeight) - Twips(kStatusBarTop));
  m_statusBar->setSizeGripEnabled(false);
  setStatusBar(m_statusBar);
  SongInfo& lengths = m_services.songLengths ? *m_services.songLengths : ui::NoSongInfo();
  // One blank track after every song not joined to the next, and the last.
  const std::string blank = path::JoinPath(m_services.desktop.app().programFolder, kBlankTrackName);
  // Each call of the lambda reads the joins and the blank track's length afresh; until that length
  // is known the default gap is used. `lengths` is itself a reference, so the capture binds to the
  // SongInfo object and not to this constructor's local name; that object must outlive the panels.
  m_runLength =
      std::make_unique<ui::RunLengthPanels>(*m_statusBar, lengths, [this, &lengths, blank] {
        return medium::Gaps{lengths.length(blank).known().value_or(kBlankTrackMilliseconds), true,
                            m_playList.joins()};
      });

  buildShortcuts();
  Form_Load();
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

Main::~Main() {
  // A timer handed in may outlive the window.
  m_handOffTimer->stop();
  // The callback holds this window's address, so a timer that lives on must not keep it.
  m_handOffTimer->onTimeout = nullptr;
}

void Main::Form_Load() {
  ui::DrawEtchedSeparator(centralWidget(), 0, 600, 11520)->setObjectName(QStringLiteral("線"));
  m_playList.ClearPlayList();
  m_lblLogo->setText(QString::fromStdString(VersionTitle(m_services.desktop.app())));
  m_lblLogo->adjustSize();
  // The script face's line is taller than the room above the status bar: the
  // label rises just so far that its descent is not cut off.
  const QPoint logo = ui::TwipsPoint(120, 5520);
  // The label must have its final size here. With the bar's top at 423 pixels, a label 70 high is
  // put at 353, while one 50 high would fit and stay at 368 (5520 twips).
  m_lblLogo->move(logo.x(), std::min(logo.y(), Twips(kStatusBarTop) - m_lblLogo->height()));
  setWindowTitle(m_lblLogo->text());
  m_playListView->setHorizontalExtent(1000);
  // Nothing has been written to the tree's Path yet, so no Change has filled the file list: it
  // starts with the process's folder, the same one browsedFolder() falls back to.
  m_fileList->setFolder(CurrentFolder());
  writeSongCount();
}

void Main::buildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MenuBar"));
  QMenu* file = bar->addMenu(tr("ﾌｧｲﾙ(&F)"));
  file->setObjectName(QStringLiteral("MenuFile"));
  QAction* ext = file->addAction(tr("表示する拡張子の限定(&E)"), this, &Main::MenuFileExt_Click);
  ext->setObjectName(QStringLiteral("MenuFileExt"));

  QMenu* edit = bar->addMenu(tr("編集(&E)"));
  edit->setObjectName(QStringLiteral("MenuEdit"));
  edit->menuAction()->setEnabled(false);
  QMenu* option = bar->addMenu(tr("ｵﾌﾟｼｮﾝ(&O)"));
  option->setObjectName(QStringLiteral("MenuOption"));
  option->menuAction()->setEnabled(false);

  QMenu* help = bar->addMenu(tr("ﾍﾙﾌﾟ(&H)"));
  help->setObjectName(QStringLiteral("MenuHelp"));
  QAction* about = help->addAction(tr("ﾊﾞｰｼﾞｮﾝ情報(&A)"), this, &Main::MenuAbout_Click);
  about->setObjectName(QStringLiteral("MenuAbout"));
}

void Main::buildToolbar(QWidget* area) {
  m_toolbar = new ui::CaptionToolBar(area);
  m_toolbar->setGeometry(TwipsRect(0, 0, kClientWidth, 555));
  // A picture and a caption must fit into the toolbar's 37 pixels.
  m_toolbar->setContentsMargins(0, 0, 0, 0);
  m_toolbar->setStyleSheet(
      QStringLiteral("QToolBar { padding: 0px; spacing: 0px; border: 0px; }"
                     "QToolButton { padding: 0px 2px; margin: 0px; }"));
  Utf8Texts utf8;
  m_toolbar->addButtons({
      {utf8(tr("新規")), "ToolNew", "NewIcon", utf8(tr("プレイリスト(曲順リスト)を全て消します")),
       [this] { BtnCrear_Click(); }},
      {utf8(tr("開く")), "ToolOpen", "OpenIcon",
       utf8(tr("保存してあるプレイリスト(曲順リスト)を読み込みます")),
       [this] { m_files->LoadPlayList(); }},
      {utf8(tr("保存")), "ToolSave", "SaveIcon", utf8(tr("プレイリスト(曲順リスト)を保存します")),
       [this] { m_files->SaveasPlayList(); }},
      {utf8(tr("印刷")), "ToolPrint", "PrintIcon", utf8(tr("プレイリスト(曲順リスト)を印刷します")),
       [this] { PrintPlayList(); }, true},
      {utf8(tr("追加")), "ToolAdd", "AddIcon", utf8(tr("曲を追加します")),
       [this] { btnADD_Click(); }},
      {utf8(tr("取消")), "ToolDel", "DelIcon", utf8(tr("追加した曲を取り消します")),
       [this] { btnDEL_Click(); }},
      {utf8(tr("順先")), "ToolUp", "UpIcon", utf8(tr("曲順を先にします")),
       [this] { btnFirst_Click(); }},
      {utf8(tr("順後")), "ToolDown", "DownIcon", utf8(tr("曲順を後にします")),
       [this] { btnLast_Click(); }, true},
      {utf8(tr("About")), "ToolAbout", "MyIcon", utf8(tr("このソフトの情報・URLを表示します")),
       [this] { MenuAbout_Click(); }},
  });
  connect(m_toolbar, &ui::CaptionToolBar::buttonClicked, this, &Main::Toolbar_ButtonClick);
}

void Main::buildControls(QWidget* area) {
  const QColor white(255, 255, 255);

  m_fileinfo = new QLineEdit(area);
  m_fileinfo->setObjectName(QStringLiteral("Fileinfo"));
  m_fileinfo->setReadOnly(true);
  m_fileinfo->setGeometry(TwipsRect(0, 840, 6855, 270));
  m_fileinfo->setToolTip(tr("選択中のファイル名です"));
  ui::SetColours(m_fileinfo, QColor(72, 113, 153), white, ui::Fill::Background);

  m_dirList = new imlTreeView(m_services.desktop, m_services.folders, m_services.treeFs, area);
  m_dirList->setObjectName(QStringLiteral("DirList"));
  m_dirList->setGeometry(TwipsRect(0, 1200, 3135, 4215));
  // Connected before the file list exists, although DirList_Change uses it: the tree raises Change
  // only when its Path is written, and nothing here writes it during construction.
  connect(m_dirList, &imlTreeView::Change, this, &Main::DirList_Change);

  m_fileList = new ui::FileListBox(m_services.fs, area, m_services.readFolders);
  m_fileList->setObjectName(QStringLiteral("FileList"));
  m_fileList->setGeometry(TwipsRect(3240, 1200, 3615, 4230));
  m_fileList->setColors(QColor(72, 113, 153), white);
  ui::NavySelection(m_fileList->listView());
  connect(m_fileList, &ui::FileListBox::selectionChanged, this, &Main::FileList_Click);
  connect(m_fileList, &ui::FileListBox::activated, this, &Main::btnADD_Click);

  struct Button {
    const char* caption;
    const char* name;
    const char* picture;
    const char* toolTip;
    int left, top, width, height;
    void (Main::*click)();
  };
  // QT_TR_NOOP only marks the literals for the translation tools; the loop below translates them
  // with tr() when the buttons are made.
  const Button buttons[] = {
      {QT_TR_NOOP("追加"), "btnADD", "add", QT_TR_NOOP("曲を追加します"), 7080, 1080, 615, 855,
       &Main::btnADD_Click},
      {QT_TR_NOOP("取消"), "btnDEL", "remove", QT_TR_NOOP("追加した曲を取り消します"), 7080, 2040,
       615, 855, &Main::btnDEL_Click},
      {QT_TR_NOOP("曲順 先"), "btnFirst", "up", QT_TR_NOOP("曲順を先にします"), 6960, 3000, 855,
       855, &Main::btnFirst_Click},
      {QT_TR_NOOP("曲順 後"), "btnLast", "down", QT_TR_NOOP("曲順を後にします"), 6960, 3960, 855,
       855, &Main::btnLast_Click},
      {QT_TR_NOOP("やり直す"), "BtnCrear", "clear",
       QT_TR_NOOP("プレイリスト(曲順リスト)を全て消します"), 9600, 5520, 855, 615,
       &Main::BtnCrear_Click},
      {QT_TR_NOOP("全てよし"), "btnPlay", "play", "", 10680, 5280, 855, 855, &Main::btnPlay_Click},
  };
  for (const Button& b : buttons) {
    // The empty tool tip stays empty: tr() would look it up as a text.
    const QString toolTip = *b.toolTip ? tr(b.toolTip) : QString();
    auto* button = new ui::PictureButton(tr(b.caption), QString::fromLatin1(b.name),
                                         QString::fromLatin1(b.picture), toolTip, area);
    button->setGeometry(TwipsRect(b.left, b.top, b.width, b.height));
    connect(button, &QAbstractButton::clicked, this, b.click);
  }

  m_playListView = new ui::PlayListView(m_playList, area);
  m_playListView->setObjectName(QStringLiteral("PlayList"));
  m_playListView->setGeometry(TwipsRect(7920, 840, 3615, 4380));
  m_playListView->setToolTip(tr("プレイリスト(曲順リスト)です"));
  m_playListView->setColors(QColor(83, 145, 206), white);
  ui::NavySelection(m_playListView->listView());
  connect(m_playListView, &ui::PlayListView::doubleClicked, this, &Main::btnDEL_Click);
  connect(m_playListView, &ui::PlayListView::joinChosen, this,
          [this](int row, bool joined) { m_editing->setJoinedToNext(row, joined); });

  m_lblLogo = new QLabel(area);
  m_lblLogo->setObjectName(QStringLiteral("lblLogo"));
  m_lblLogo->move(ui::TwipsPoint(120, 5520));
  m_lblLogo->setFont(ui::ScriptFont(36, true));
  QPalette logo = m_lblLogo->palette();
  logo.setColor(QPalette::WindowText, QColor(128, 128, 128));
  m_lblLogo->setPalette(logo);
}

// btnADD_Click joins the listed names to this folder, so it must be the one the file list shows;
// Form_Load and DirList_Change keep the two in step.
std::string Main::browsedFolder() const {
  const std::string folder = m_dirList->Path();
  return folder.empty() ? CurrentFolder() : folder;
}

void Main::writeSongCount() {
  m_statusBar->setSongCount(m_playList.count());
  if (m_runLength) m_runLength->setPlayList(m_playList);
}

void Main::btnADD_Click() {
  const std::vector<int> rows = m_fileList->selectedIndexes();
  std::vector<std::string> paths;
  for (const std::string& name : m_fileList->selectedNames()) {
    paths.push_back(path::JoinPath(browsedFolder(), name));
  }
  if (addSongs(paths).stay) return;
  // Repeated presses add a folder's songs one after another.
  const int last = rows.empty() ? -1 : rows.back();
  if (last < m_fileList->fileCount() - 1) m_fileList->selectIndex(last + 1);
}

// `first` marks where the new entries begin in the list as it stands at the end. With 3 songs
// listed and a.mp3, b.m3u, c.mp3 given, a goes to place 3, b loads a list of, say, 10 songs,
// `first` becomes 10 and c is added there; `stay` and `loaded` are both set.
Main::Added Main::addSongs(const std::vector<std::string>& paths) {
  Added result;
  result.first = m_playList.count();
  // An add with nothing selected still checks for room, so a full list stops it; otherwise the
  // count is rewritten and btnADD_Click goes on to select the first file.
  if (paths.empty()) {
    result.stay = !m_editing->roomForAnother();
    if (!result.stay) writeSongCount();
    return result;
  }
  // In order, each as a single 追加 would add it: the songs that fit go in,
  // then the full list's box stops the rest.
  for (const std::string& path : paths) {
    if (HasM3uExtension(path)) {
      m_files->LoadThePlayList(path);
      result.stay = true;
      result.loaded = true;
      result.first = m_playList.count();
      continue;
    }
    if (!m_editing->roomForAnother()) {
      result.stay = true;
      break;
    }
    // A song whose path is refused is passed over and the next one is tried, unlike a full list,
    // which ends the loop.
    if (!m_editing->lineCanName(path)) {
      result.stay = true;
      continue;
    }
    m_editing->append(path);
  }
  return result;
}

// addSongs leaves the new entries at the end; each is then moved up to its place from `row` on.
// With 5 entries and 2 dropped at row 1, entry 5 goes to 1 and entry 6 to 2. Moving an entry up
// leaves those behind it where they are, so i still points at the next new one and the dropped
// order is kept.
void Main::addDropped(const std::vector<std::string>& paths, int row) {
  const Added added = addSongs(paths);
  // A load replaced the list the drop's place was taken in: the rest stays last.
  if (added.loaded) return;
  for (int i = added.first; i < m_playList.count(); ++i) {
    m_editing->moveTo(i, row + (i - added.first));
  }
}

void Main::filesDropped(const std::vector<std::string>& paths, int row) {
  // A play list file comes before songs: when the drop holds one, it is loaded and the songs
  // beside it are not added. A drop with neither changes nothing.
  const ui::DroppedFiles dropped = ui::SortDrop(m_services.fs, paths, m_fileList->pattern());
  if (!dropped.playList.empty()) {
    m_files->LoadThePlayList(dropped.playList);
  } else if (!dropped.songs.empty()) {
    addDropped(dropped.songs, row);
  }
}

void Main::buildShortcuts() {
  // Finds the actions by the object names given in buildMenus and buildToolbar, so a name changed
  // there must be changed here too; an unknown one gives null.
  const auto action = [this](const char* name) {
    return findChild<QAction*>(QString::fromUtf8(name));
  };
  ui::BuildMainShortcuts(
      {action("ToolNew"), action("ToolOpen"), action("ToolSave"), action("ToolPrint"),
       action("MenuAbout")},
      *m_playListView, *this,
      {[this] { btnDEL_Click(); }, [this](int from, int to) { m_editing->moveTo(from, to); },
       [this](const std::vector<std::string>& paths, int row) { addDropped(paths, row); },
       [this](const std::vector<std::string>& paths, int row) { filesDropped(paths, row); }});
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
  m_editing->clear({ui::ToUtf8(tr("プレイリスト(曲順リスト)が全て消えます。\r\nよろしいですか？")),
                    MsgButtons::OkCancel, MsgResult::Ok, ui::ToUtf8(tr("プレイリスト削除"))});
}

// The running timer is the only record of a recent hand-off, so the question appears only while it
// is active. Any answer but Yes leaves the list, the note and the timer as they were.
void Main::btnPlay_Click() {
  // A player that adds what it is given to its own list would play the
  // songs twice over, and the recording with them.
  if (m_handOffTimer->isActive() &&
      m_services.desktop.message(ui::ToUtf8(tr("プレイリストは今渡したところです。もう一度渡すと 2 "
                                               "回重ねて再生されることがあります。渡しますか？")),
                                 MsgIcon::Question, MsgButtons::YesNo,
                                 "Sorvel") != MsgResult::Yes) {
    return;
  }
  std::string file;
  if (HandOff(PlayListPaths(m_playList), m_services.desktop, m_services.folders, m_services.fs,
              &file, m_playList.joins()) != HandOffResult::Opened) {
    return;
  }
  const std::string player = m_services.desktop.programNameFor(file);
  m_statusBar->showMessage(
      tr("プレイリストを %1 に渡しました")
          .arg(player.empty() ? tr("既定のプレーヤー") : ui::FromUtf8(player)));
  m_handOffTimer->start(kHandOffNoteMs);
}

// Stopping the timer also makes isActive() false, so the next hand-off goes ahead without the
// question.
void Main::endHandOffNote() {
  m_handOffTimer->stop();
  m_statusBar->clearMessage();
}

// The name shown belonged to a file of the folder just left, so it is cleared along with the tool
// tip.
void Main::DirList_Change() {
  m_fileList->setFolder(m_dirList->Path());
  m_fileList->setToolTip(QString());
  m_fileinfo->clear();
}

void Main::FileList_Click() {
  const QString name = ui::NameText(m_fileList->selectedName());
  m_fileinfo->setText(name);
  m_fileList->setToolTip(name);
}

void Main::MenuFileExt_Click() {
  const std::string answer = m_services.desktop.input(
      ui::ToUtf8(tr("表示したい拡張子を *.mp3 というような形式で指定してください。"
                    "複数指定する場合は ; で区切ることで可能です。")),
      {}, m_fileList->pattern());
  // Cancel gives the empty text, which is applied too.
  m_fileList->setPattern(answer);
}

void Main::PrintPlayList() {
  // Plan and gaps both come from the run-length panels, so the print starts from the same
  // reckoning as the status bar. The request is built with the plan's address, and the plan lives
  // only until this method returns.
  const medium::RunPlan plan = m_runLength->plan();
  ui::PrintRequest request = ui::RequestFor(m_playList, *m_files, browsedFolder(), m_services.fs,
                                            {m_services.songLengths, &plan, m_services.songTags},
                                            medium::TransitionsOf(m_runLength->gaps()));
  if (m_printDialog) {
    m_printDialog(this, std::move(request));
  } else {
    ui::ShowPrintDialog(std::move(request), m_services.desktop, m_services.fs, this);
  }
}

void Main::MenuAbout_Click() {
  if (m_services.showVersionWindow) {
    m_services.showVersionWindow(this);
    return;
  }
  SplashForm splash(m_services.desktop, this);
  splash.exec();
}

void Main::Toolbar_ButtonClick(const QString& caption) {
  m_toolbar->dispatch(caption);
}

}  // namespace sorvel::handoff
