// The dubbing window's controls, menus and toolbar at their fixed places;
// the handlers are in mainwindow.cpp.
#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include <deque>
#include <filesystem>
#include <system_error>

#include "core/text.h"
#include "core/translate.h"
#include "desktop/colours.h"
#include "desktop/etchedseparator.h"
#include "desktop/filelistbox.h"
#include "desktop/fonts.h"
#include "desktop/pictures.h"
#include "desktop/playlistview.h"
#include "desktop/qtext.h"
#include "desktop/statusbar.h"
#include "desktop/toolbar.h"
#include "desktop/twips.h"
#include "dubbing/drivelist.h"
#include "dubbing/folderlist.h"
#include "dubbing/loudnessoptions.h"
#include "dubbing/mainwindow.h"

namespace sorvel::dubbing {

// Lays out the main window once and ties its controls to the handlers of Main. The frame and menus
// come first, then a fixed client widget holding the toolbar, the drive, folder and file lists,
// the play list with its buttons, and the status bar. Choices travel through signals: drive,
// folder and file selections each reach their own handler, while buttons, toolbar rows and menu
// items can share one. m_loudness must exist beforehand, since both the menus and the status bar
// call it. The starting folder is set last, when the lists and their connections are in place.
void Main::buildView() {
  // CustomizeWindowHint turns off the default title bar hints, so only the ones listed here apply;
  // the maximise button is left out because the window has one fixed size.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowIcon(ui::Picture(QStringLiteral("sorvel2")));
  buildMenus();

  // The client area below the menu bar, every control at its fixed place.
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  // Positions are in twips, 15 to the pixel: 11580 by 6600 gives a client area of 772 by 440
  // pixels.
  client->setFixedSize(ui::TwipsSize(11580, 6600));
  setCentralWidget(client);
  // The window's own layout holds it at its size hint, so its size follows from the fixed client
  // plus the menu bar and the user cannot drag it larger.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  buildToolbar(client);
  ui::DrawEtchedSeparator(client, 0, 600, 11520 - 0);

  const QColor listBackground(72, 113, 153);
  const QColor white(255, 255, 255);

  m_fileinfo = new QLineEdit(client);
  m_fileinfo->setObjectName(QStringLiteral("Fileinfo"));
  // 6135 twips is also where the file list ends (2040 + 4095), so the field spans the folder and
  // file lists below it.
  m_fileinfo->setGeometry(ui::TwipsRect(0, 840, 6135, 270));
  m_fileinfo->setReadOnly(true);
  m_fileinfo->setToolTip(tr("選択中のファイル名です"));
  ui::SetColours(m_fileinfo, listBackground, white);

  m_drive = new DriveList(m_fs, client);
  m_drive->setObjectName(QStringLiteral("Drive"));
  m_drive->setGeometry(ui::TwipsRect(0, 1200, 2055, 300));
  ui::SetColours(m_drive, listBackground, white);
  m_drive->setVolumeSource(m_services.volumes);
  // The mount point travels as bytes and becomes a std::string without passing through QString, so
  // a name that is not UTF-8 arrives unchanged.
  connect(m_drive, &DriveList::driveChosen, this,
          [this](const QByteArray& mountPoint) { Drive_Change(mountPoint.toStdString()); });

  m_dirList = new FolderList(m_fs, client);
  m_dirList->setObjectName(QStringLiteral("DirList"));
  m_dirList->setGeometry(ui::TwipsRect(0, 1560, 2055, 3870));
  ui::SetColours(m_dirList, listBackground, white);
  connect(m_dirList, &FolderList::changed, this, &Main::DirList_Change);
  // The translated sentence is fetched with its %1 still in it and filled afterwards, so each
  // language can put the folder name where it needs it. The name goes through PathForDisplay
  // because the signal carries raw bytes.
  connect(m_dirList, &FolderList::refused, this, [this](const QByteArray& folder) {
    m_desktop.message(text::Fill(ui::ToUtf8(tr("フォルダ「%1」を開けません。")),
                                 {text::PathForDisplay(folder.toStdString())}),
                      MsgIcon::Error, MsgButtons::Ok);
  });

  m_fileList = new ui::FileListBox(m_fs, client, m_services.readFolders);
  m_fileList->setObjectName(QStringLiteral("FileList"));
  // Starts at 2040 while the folder list ends at 2055, so the two overlap by one pixel. Both end
  // at 5430 (1200 + 4230 and 1560 + 3870); change one height and the other has to follow.
  m_fileList->setGeometry(ui::TwipsRect(2040, 1200, 4095, 4230));
  m_fileList->setColors(listBackground, white);
  connect(m_fileList, &ui::FileListBox::selectionChanged, this, &Main::FileList_Click);
  // Activating a file takes the same path as the add button, so both follow the same rules for
  // adding.
  connect(m_fileList, &ui::FileListBox::activated, this, &Main::btnADD_Click);

  // Makes one picture button as a child of the client, which then owns it. `place` is already in
  // pixels, since callers convert it with TwipsRect.
  auto pictureButton = [client](const char* name, const QString& caption, const char* picture,
                                const QString& tooltip, QRect place) {
    auto* button = new ui::PictureButton(caption, QString::fromUtf8(name),
                                         QString::fromUtf8(picture), tooltip, client);
    button->setGeometry(place);
    return button;
  };
  auto* btnADD = pictureButton("btnADD", tr("追加"), "add", tr("曲を追加します"),
                               ui::TwipsRect(6360, 1080, 615, 855));
  // The second argument of tr sets this text apart from the toolbar's identical 取消, so a
  // translation can use a shorter word on this narrow button.
  auto* btnDEL =
      pictureButton("btnDEL", tr("取消", "the narrow button beside the file list"), "remove",
                    tr("追加した曲を取り消します"), ui::TwipsRect(6360, 2040, 615, 855));
  auto* btnFirst = pictureButton("btnFirst", tr("曲順 先"), "up", tr("曲順を先にします"),
                                 ui::TwipsRect(6240, 3000, 855, 855));
  auto* btnLast = pictureButton("btnLast", tr("曲順 後"), "down", tr("曲順を後にします"),
                                ui::TwipsRect(6240, 3960, 855, 855));
  auto* btnGotoDesktop =
      pictureButton("btnGotoDesktop", QString(), "desktop", tr("ﾃﾞｽｸﾄｯﾌﾟを表示します"),
                    ui::TwipsRect(1320, 4920, 375, 375));
  btnGotoDesktop->raise();  // it lies over the folder list

  auto* btnRefresh = new QPushButton(tr("更新"), client);
  btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
  btnRefresh->setGeometry(ui::TwipsRect(5520, 5040, 495, 255));
  btnRefresh->raise();  // it lies over the file list
  // A caption longer than the Japanese one widens the button to the left,
  // further over the list, so that it shows whole.
  if (const int needed = btnRefresh->fontMetrics().horizontalAdvance(btnRefresh->text()) + 8;
      needed > btnRefresh->width()) {
    // QRect::right() is left + width - 1, hence the + 1. A button at 368 that is 33 wide has right
    // 400; if 50 pixels are needed, left becomes 351 and the width 50. setLeft keeps the right
    // edge where it is, whereas moveLeft would shift the whole button.
    QRect place = btnRefresh->geometry();
    place.setLeft(place.right() + 1 - needed);
    btnRefresh->setGeometry(place);
  }

  m_playListView = new ui::PlayListView(m_playList, client);
  m_playListView->setObjectName(QStringLiteral("PlayList"));
  m_playListView->setGeometry(ui::TwipsRect(7200, 840, 4335, 4380));
  m_playListView->setColors(QColor(83, 145, 206), white);
  m_playListView->setToolTip(tr("プレイリスト(曲順リスト)です"));
  // The row in the signal is dropped: btnDEL_Click takes no argument and settles for itself which
  // entry goes.
  connect(m_playListView, &ui::PlayListView::doubleClicked, this, [this](int) { btnDEL_Click(); });

  auto* btnCrear = pictureButton("BtnCrear", tr("やり直す"), "clear",
                                 tr("プレイリスト(曲順リスト)を全て消します"),
                                 ui::TwipsRect(9600, 5640, 855, 495));
  auto* btnPlay = pictureButton("btnPlay", tr("全てよし"), "play", QString(),
                                ui::TwipsRect(10680, 5280, 855, 855));

  m_lblLogo = new QLabel(client);
  m_lblLogo->setObjectName(QStringLiteral("lblLogo"));
  m_lblLogo->setFont(ui::ArialFont(36, /*italic=*/true));
  // A changed copy of the label's palette is set, so the other colour roles keep their values.
  QPalette logoPalette = m_lblLogo->palette();
  logoPalette.setColor(QPalette::WindowText, QColor(128, 128, 128));
  m_lblLogo->setPalette(logoPalette);
  m_lblLogo->move(ui::TwipsPoint(120, 5520));
  m_lblLogo->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // cut at the foot, if at all
  m_lblLogo->lower();  // a label never covers the buttons beside it

  m_statusBar = new ui::SongCountStatusBar(client);
  m_statusBar->setObjectName(QStringLiteral("StatusBar"));
  // 6345 + 255 = 6600, so the bar ends exactly at the foot of the client area.
  m_statusBar->setGeometry(ui::TwipsRect(0, 6345, 11580, 255));
  m_statusBar->setSizeGripEnabled(false);
  // Needs the finished status bar, so it cannot move up to the menu items that m_loudness adds in
  // buildMenus.
  m_loudness->addProgress(*m_statusBar);

  // The buttons are locals and no member keeps them, so they are wired here while the pointers are
  // at hand.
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
  // The error_code overload does not throw when the current folder cannot be determined, for
  // instance because it was deleted; it returns an empty path instead.
  const std::string current = std::filesystem::current_path(noCurrent).string();
  // Kept at the end so that a change reported by the folder list finds the file list and the other
  // controls built. When setPath returns false, the root folder is used.
  if (!m_dirList->setPath(current)) m_dirList->setPath("/");
}

// Builds the menu bar with two helpers: addMenu creates a menu with its first item, and addItem
// appends further ones. Items stand in the order they are added, so the option menu holds the work
// folder item, then those of m_loudness, then the output device.
void Main::buildMenus() {
  // The handler is a member function without parameters; connect drops the checked flag that
  // triggered carries.
  auto addItem = [this](QMenu* menu, const char* itemName, const QString& itemCaption,
                        void (Main::*handler)()) {
    QAction* item = menu->addAction(itemCaption);
    item->setObjectName(QString::fromUtf8(itemName));
    connect(item, &QAction::triggered, this, handler);
  };
  // Sets the object name on the menu as well as the item; the option menu is looked up by that
  // name below. The menu is returned for callers that add more items.
  auto addMenu = [this, addItem](const char* name, const QString& caption, const char* itemName,
                                 const QString& itemCaption, void (Main::*handler)()) {
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(QString::fromUtf8(name));
    addItem(menu, itemName, itemCaption, handler);
    return menu;
  };
  QMenu* file = addMenu("MenuFile", tr("ﾌｧｲﾙ(&F)"), "MenuExtSetting",
                        tr("表示する拡張子を限定(&E)"), &Main::MenuExtSetting_Click);
  addItem(file, "MenuPrint", tr("印刷(&P)..."), &Main::PrintPlayList);
  addMenu("MenuOption", tr("ｵﾌﾟｼｮﾝ(&O)"), "MenuOptionChangeTemp",
          tr("一時保存フォルダ(作業スペース)のパスを変更(&F)"), &Main::SettingFolder);
  if (auto* options = menuBar()->findChild<QMenu*>(QStringLiteral("MenuOption"))) {
    m_loudness->addMenuItems(*options);
  }
  addMenu("MenuHelp", tr("ﾍﾙﾌﾟ(&H)"), "MenuAbout", tr("ﾊﾞｰｼﾞｮﾝ情報(&A)"), &Main::MenuAbout_Click);
  // Finds the menu by the object name addMenu gave it above, and the next line uses the result
  // directly. Renaming "MenuOption" means changing both lookups too.
  auto* options = menuBar()->findChild<QMenu*>(QStringLiteral("MenuOption"));
  QAction* output = options->addAction(tr("出力デバイス..."));
  output->setObjectName(QStringLiteral("MenuOutputDevice"));
  connect(output, &QAction::triggered, this, &Main::MenuOutputDevice_Click);
}

// Fills the toolbar from a table in which each row carries its caption, object name, picture,
// tooltip and action. The actions call the same handlers as the matching buttons and menu items,
// so a change in a handler shows in every place that uses it.
void Main::buildToolbar(QWidget* client) {
  auto* toolbar = new ui::CaptionToolBar(client);
  toolbar->setObjectName(QStringLiteral("Toolbar"));
  // 555 twips are 37 pixels, which leaves a small gap above the separator buildView draws at 600.
  toolbar->setGeometry(ui::TwipsRect(0, 0, 11580, 555));
  // A 16-pixel picture and a caption under it in 37 pixels: a small face and
  // no padding, so the Japanese captions are not cut at their feet.
  toolbar->setFont(ui::GothicFont(8));
  toolbar->setContentsMargins(0, 0, 0, 0);
  // A widget's contents margins and those of its layout are separate settings in Qt, so both are
  // cleared.
  toolbar->layout()->setContentsMargins(0, 0, 0, 0);
  toolbar->layout()->setSpacing(0);
  // The table's texts in the chosen language, kept until the toolbar has
  // taken its copies.
  std::deque<QByteArray> texts;
  // Returns a pointer into a byte array stored in `texts`; a pointer into the temporary from
  // toUtf8 would dangle at once. Appending to a deque leaves its earlier elements in place, so the
  // pointers of the first rows hold while later rows are built.
  const auto utf8 = [&texts](const QString& text) {
    return texts.emplace_back(text.toUtf8()).constData();
  };
  // In the order the buttons stand; a click runs the first row of its caption.
  toolbar->addButtons({
      {utf8(tr("新規")), "ToolNew", "new", utf8(tr("プレイリスト(曲順リスト)を全て消します")),
       [this] { BtnCrear_Click(); }},
      {utf8(tr("開く")), "ToolOpen", "open",
       utf8(tr("保存してあるプレイリスト(曲順リスト)を読み込みます")), [this] { LoadPlayList(); }},
      {utf8(tr("保存")), "ToolSave", "save", utf8(tr("プレイリスト(曲順リスト)を保存します")),
       [this] { SaveasPlayList(); }},
      {utf8(tr("一時")), "TemporaryFolder", "temp",
       utf8(tr("一時的に音楽データを格納するﾌｫﾙﾀﾞを指定します。")), [this] { SettingFolder(); }},
      {utf8(tr("追加")), "ToolAdd", "add", utf8(tr("曲を追加します")), [this] { btnADD_Click(); }},
      {utf8(tr("取消")), "ToolDel", "remove", utf8(tr("追加した曲を取り消します")),
       [this] { btnDEL_Click(); }},
      {utf8(tr("順先")), "ToolUp", "up", utf8(tr("曲順を先にします")),
       [this] { btnFirst_Click(); }},
      {utf8(tr("順後")), "ToolDown", "down", utf8(tr("曲順を後にします")),
       [this] { btnLast_Click(); }},
      {utf8(tr("ﾃﾞｽｸﾄｯﾌﾟ")), "ToolDesktop", "desktop", utf8(tr("ﾃﾞｽｸﾄｯﾌﾟﾌｫﾙﾀﾞを表示します")),
       [this] { btnGotoDesktop_Click(); }},
      {utf8(tr("About")), "ToolAbout", "about", utf8(tr("このソフトの情報・URLを表示します")),
       [this] { MenuAbout_Click(); }},
  });
  // The signal identifies a button by its translated caption alone, so captions have to stay
  // distinct in every language.
  connect(toolbar, &ui::CaptionToolBar::buttonClicked, this, &Main::Toolbar_ButtonClick);
  m_toolbar = toolbar;
}

}  // namespace sorvel::dubbing
