// The dubbing window's controls, menus and toolbar at their fixed places;
// the handlers are in mainwindow.cpp.
#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include <filesystem>
#include <system_error>

#include "core/text.h"
#include "desktop/colours.h"
#include "desktop/etchedseparator.h"
#include "desktop/filelistbox.h"
#include "desktop/fonts.h"
#include "desktop/pictures.h"
#include "desktop/playlistview.h"
#include "desktop/statusbar.h"
#include "desktop/toolbar.h"
#include "desktop/twips.h"
#include "dubbing/drivelist.h"
#include "dubbing/folderlist.h"
#include "dubbing/loudnessoptions.h"
#include "dubbing/mainwindow.h"

namespace sorvel::dubbing {

namespace {

QString Q(const char* text) {
  return QString::fromUtf8(text);
}

}  // namespace

void Main::buildView() {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowIcon(ui::Picture(QStringLiteral("sorvel2")));
  buildMenus();

  // The client area below the menu bar, every control at its fixed place.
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
  ui::SetColours(m_fileinfo, listBackground, white);

  m_drive = new DriveList(m_fs, client);
  m_drive->setObjectName(QStringLiteral("Drive"));
  m_drive->setGeometry(ui::TwipsRect(0, 1200, 2055, 300));
  ui::SetColours(m_drive, listBackground, white);
  m_drive->setVolumeSource(m_services.volumes);
  connect(m_drive, &DriveList::driveChosen, this,
          [this](const QByteArray& mountPoint) { Drive_Change(mountPoint.toStdString()); });

  m_dirList = new FolderList(m_fs, client);
  m_dirList->setObjectName(QStringLiteral("DirList"));
  m_dirList->setGeometry(ui::TwipsRect(0, 1560, 2055, 3870));
  ui::SetColours(m_dirList, listBackground, white);
  connect(m_dirList, &FolderList::changed, this, &Main::DirList_Change);
  connect(m_dirList, &FolderList::refused, this, [this](const QByteArray& folder) {
    m_desktop.message(
        "フォルダ「" + text::PathForDisplay(folder.toStdString()) + "」を開けません。",
        MsgIcon::Error, MsgButtons::Ok);
  });

  m_fileList = new ui::FileListBox(m_fs, client, m_services.readFolders);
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
  m_lblLogo->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // cut at the foot, if at all
  m_lblLogo->lower();  // a label never covers the buttons beside it

  m_statusBar = new ui::SongCountStatusBar(client);
  m_statusBar->setObjectName(QStringLiteral("StatusBar"));
  m_statusBar->setGeometry(ui::TwipsRect(0, 6345, 11580, 255));
  m_statusBar->setSizeGripEnabled(false);
  m_loudness->addProgress(*m_statusBar);

  connect(btnADD, &QAbstractButton::clicked, this, &Main::btnADD_Click);
  connect(btnDEL, &QAbstractButton::clicked, this, &Main::btnDEL_Click);
  connect(btnFirst, &QAbstractButton::clicked, this, &Main::btnFirst_Click);
  connect(btnLast, &QAbstractButton::clicked, this, &Main::btnLast_Click);
  connect(btnGotoDesktop, &QAbstractButton::clicked, this, &Main::btnGotoDesktop_Click);
  connect(btnRefresh, &QAbstractButton::clicked, this, &Main::btnRefresh_Click);
  connect(btnCrear, &QAbstractButton::clicked, this, &Main::BtnCrear_Click);
  connect(btnPlay, &QAbstractButton::clicked, this, &Main::btnPlay_Click);

  adjustSize();  // the fixed size, before the window is first shown

  // The lists start on the process's current folder, by its bytes (a QString
  // would lose a name that is not UTF-8).
  std::error_code noCurrent;
  const std::string current = std::filesystem::current_path(noCurrent).string();
  if (!m_dirList->setPath(current)) m_dirList->setPath("/");
}

void Main::buildMenus() {
  auto addItem = [this](QMenu* menu, const char* itemName, const char* itemCaption,
                        void (Main::*handler)()) {
    QAction* item = menu->addAction(Q(itemCaption));
    item->setObjectName(Q(itemName));
    connect(item, &QAction::triggered, this, handler);
  };
  auto addMenu = [this, addItem](const char* name, const char* caption, const char* itemName,
                                 const char* itemCaption, void (Main::*handler)()) {
    QMenu* menu = menuBar()->addMenu(Q(caption));
    menu->setObjectName(Q(name));
    addItem(menu, itemName, itemCaption, handler);
    return menu;
  };
  QMenu* file = addMenu("MenuFile", "ﾌｧｲﾙ(&F)", "MenuExtSetting", "表示する拡張子を限定(&E)",
                        &Main::MenuExtSetting_Click);
  addItem(file, "MenuPrint", "印刷(&P)...", &Main::PrintPlayList);
  addMenu("MenuOption", "ｵﾌﾟｼｮﾝ(&O)", "MenuOptionChangeTemp",
          "一時保存フォルダ(作業スペース)のパスを変更(&F)", &Main::SettingFolder);
  if (auto* options = menuBar()->findChild<QMenu*>(QStringLiteral("MenuOption"))) {
    m_loudness->addMenuItems(*options);
  }
  addMenu("MenuHelp", "ﾍﾙﾌﾟ(&H)", "MenuAbout", "ﾊﾞｰｼﾞｮﾝ情報(&A)", &Main::MenuAbout_Click);
  auto* options = menuBar()->findChild<QMenu*>(QStringLiteral("MenuOption"));
  QAction* output = options->addAction(QStringLiteral("出力デバイス..."));
  output->setObjectName(QStringLiteral("MenuOutputDevice"));
  connect(output, &QAction::triggered, this, &Main::MenuOutputDevice_Click);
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
  // In the order the buttons stand; a click runs the first row of its caption.
  toolbar->addButtons({
      {"新規", "ToolNew", "new", "プレイリスト(曲順リスト)を全て消します",
       [this] { BtnCrear_Click(); }},
      {"開く", "ToolOpen", "open", "保存してあるプレイリスト(曲順リスト)を読み込みます",
       [this] { LoadPlayList(); }},
      {"保存", "ToolSave", "save", "プレイリスト(曲順リスト)を保存します",
       [this] { SaveasPlayList(); }},
      {"一時", "TemporaryFolder", "temp", "一時的に音楽データを格納するﾌｫﾙﾀﾞを指定します。",
       [this] { SettingFolder(); }},
      {"追加", "ToolAdd", "add", "曲を追加します", [this] { btnADD_Click(); }},
      {"取消", "ToolDel", "remove", "追加した曲を取り消します", [this] { btnDEL_Click(); }},
      {"順先", "ToolUp", "up", "曲順を先にします", [this] { btnFirst_Click(); }},
      {"順後", "ToolDown", "down", "曲順を後にします", [this] { btnLast_Click(); }},
      {"ﾃﾞｽｸﾄｯﾌﾟ", "ToolDesktop", "desktop", "ﾃﾞｽｸﾄｯﾌﾟﾌｫﾙﾀﾞを表示します",
       [this] { btnGotoDesktop_Click(); }},
      {"About", "ToolAbout", "about", "このソフトの情報・URLを表示します",
       [this] { MenuAbout_Click(); }},
  });
  connect(toolbar, &ui::CaptionToolBar::buttonClicked, this, &Main::Toolbar_ButtonClick);
  m_toolbar = toolbar;
}

}  // namespace sorvel::dubbing
