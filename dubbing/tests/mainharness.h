/*
 * Builds the dubbing main window on fakes and drives it through its own named controls. A test
 * makes a Harness, sets what the window is to meet (settings text, volumes, outputAnswer, runCopy)
 * and then calls start, create or startIn; main is null until one of them has run. After that the
 * click, tool, menu and add helpers work on child widgets found by object name, and results are
 * read back from the fakes, the recorded vectors and the window. A control that is not found
 * throws, so a test stops there instead of going on with a null pointer.
 */
#pragma once

// The dubbing main window under test: a real temporary tree, the fake desktop
// and launcher, and the window built on them. Shared by the test programs of
// the window, one per subject (test_main_*.cpp).
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include "core/paths.h"
#include "desktop/filelistbox.h"
#include "desktop/playlistview.h"
#include "desktop/qtext.h"
#include "desktop/statusbar.h"
#include "desktop/toolbar.h"
#include "desktop/twips.h"
#include "dubbing/drivelist.h"
#include "dubbing/folderlist.h"
#include "dubbing/mainwindow.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/fakefolders.h"
#include "tests/support/fakesonginfo.h"
#include "tests/support/fakesongtags.h"
#include "tests/support/faultyfs.h"
#include "tests/support/tempdir.h"

using namespace sorvel;
using sorvel::WorkCopies;
using sorvel::dubbing::Main;
using sorvel::testing::FakeDesktop;
using sorvel::testing::FakeFolders;
using sorvel::testing::FaultyFileSystem;
using sorvel::testing::TempDir;
using Op = FaultyFileSystem::Op;

namespace sorvel::dubbing::mainharness {

constexpr const char* kClearQuestion =
    "作業用の情報(曲順・一時保存した音楽ファイル)を全て消します。よろしいですか？";
constexpr const char* kCopyError = "ファイルコピー時に何らかのエラーが発生。";

using sorvel::ui::FromUtf8;

// A double-click as a person makes it: a click, then the second press.
inline void DoubleClick(QWidget* viewport, QPoint at) {
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

// A folder dialog that is never answered would be asked for ever: fail instead.
class ScriptedDesktop : public FakeDesktop {
 public:
  ScriptedDesktop() {
    facts.major = 2;
    // Same base name as the settings file that Harness uses, bin/Sorvel2.ini.
    facts.programFileName = "Sorvel2";
  }
  std::string browseFolder(const std::string& initialFolder, const std::string& prompt) override {
    // Counts calls over the whole life of the object: twenty go through to the fake and the 21st
    // throws. Nothing sets the count back, so clearing the records does not give a test twenty
    // more.
    if (++m_folderDialogs > 20) throw std::runtime_error("the folder dialog is asked for ever");
    return FakeDesktop::browseFolder(initialFolder, prompt);
  }
  // Counts the folder dialogs in the record and not m_folderDialogs, so the number follows
  // whatever the record holds at that moment.
  int folderDialogs() const {
    int n = 0;
    for (const auto& d : dialogs) n += d.kind == Dialog::Folder ? 1 : 0;
    return n;
  }

 private:
  int m_folderDialogs = 0;
};

// Notes the call and starts nothing. Visibility is sampled inside open(), because it may change
// once the call has returned. It starts out as true, so a check for false can only hold after an
// open() that really found the window hidden.
class FakeLauncher : public dubbing::RecordingLauncher {
 public:
  void open(dubbing::MainWindowLink& main) override {
    opened = &main;
    mainVisibleWhenOpened = main.isMainVisible();
    ++opens;
  }
  // Not owned; it points at the window the harness holds in main.
  dubbing::MainWindowLink* opened = nullptr;
  bool mainVisibleWhenOpened = true;
  int opens = 0;
};

// A real temporary tree: bin/ (the settings file), work/ (the work folder),
// songs/ with three songs, each file holding its own name.
struct Harness {
  // Comes first because settings, work and songs below are initialized from it. The order matters
  // at the end too: main is declared last and so is destroyed first, while the fakes and the
  // members its callbacks use are still there.
  TempDir dir;
  ScriptedDesktop desktop;
  FakeLauncher launcher;
  FakeFolders folders;
  FaultyFileSystem fs;
  // Only the path. The file appears when writeSettings() or start() writes it.
  std::string settings = dir / "bin/Sorvel2.ini";
  std::string work = dir.mkdir("work");
  std::string songs = dir.mkdir("songs");
  // Read through a callback at each request, so a test can change the mounts after the window is
  // up.
  std::vector<Mount> volumes;
  int aboutShown = 0;
  std::vector<ui::PrintRequest> printed;
  std::vector<playback::OutputChoice> outputShown;     // what the output dialog was shown with
  std::optional<playback::OutputChoice> outputAnswer;  // none: cancelled
  sorvel::testing::FakeSongInfo lengths;
  sorvel::testing::FakeSongTags tags;
  // How the window's copies run; empty: in the call.
  std::function<void(const std::string&,
                     const std::function<void(const FileSystem::CopyProgress&)>&)>
      runCopy;
  std::unique_ptr<Main> main;

  Harness() {
    dir.mkdir("bin");
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
      dir.write(std::string("songs/") + name, name);
    // One root mount, so the whole temporary tree lies on a single volume.
    volumes = {{"/dev/sda1", "/", "ext4"}};
  }

  void writeSettings(const std::string& text) const { dir.write("bin/Sorvel2.ini", text); }
  std::string savedSettings() const { return TempDir::read(settings); }

  // Creates and loads the window; the settings name `work` unless written otherwise.
  Main& start() {
    // Text that a test wrote beforehand is kept. Otherwise the file gets this one key, before the
    // window is built and loaded.
    if (!std::filesystem::exists(settings)) writeSettings("TempFolder = " + work + "\r\n");
    return create();
  }
  // Does not touch the settings file, so a test can call it directly to load without one. A second
  // call builds the new window before the old one is destroyed, and references from the first call
  // are then dead.
  Main& create() {
    main = std::make_unique<Main>(Main::Services{desktop,
                                                 launcher,
                                                 folders,
                                                 fs,
                                                 settings,
                                                 [this] { return volumes; },
                                                 [this](QWidget&) { ++aboutShown; },
                                                 &lengths,
                                                 nullptr,
                                                 [this](QWidget&, playback::OutputChoice& c) {
                                                   // Recorded before the answer overwrites it, so
                                                   // outputShown has what the window passed in. Without
                                                   // an answer c stays as it was and false stands for
                                                   // cancelled.
                                                   outputShown.push_back(c);
                                                   if (!outputAnswer) return false;
                                                   c = *outputAnswer;
                                                   return true;
                                                 },
                                                 runCopy,
                                                 {},
                                                 &tags});
    // Set before Form_Load(), so the fake dialog is in place for everything from loading on.
    main->setPrintDialog(
        [this](QWidget*, ui::PrintRequest request) { printed.push_back(std::move(request)); });
    main->Form_Load();
    return *main;
  }
  // Starts with a folder already browsed, then drops the desktop records and file system calls
  // made so far, so a test sees only what its own steps cause.
  Main& startIn(const std::string& folder) {
    start();
    if (!dirList()->setPath(folder)) throw std::runtime_error("cannot browse " + folder);
    desktop.clearRecords();
    fs.calls.clear();
    return *main;
  }

  // Matches both the type and the object name, at any depth below the window. A control of that
  // name but another type counts as missing.
  template <typename T>
  T* child(const char* name) const {
    T* widget = main->findChild<T*>(QString::fromUtf8(name));
    if (!widget) throw std::runtime_error(std::string("no control ") + name);
    return widget;
  }
  dubbing::FolderList* dirList() const { return child<dubbing::FolderList>("DirList"); }
  ui::FileListBox* fileList() const { return child<ui::FileListBox>("FileList"); }
  QString fileinfo() const { return child<QLineEdit>("Fileinfo")->text(); }
  QString songCountPanel() const {
    return child<ui::SongCountStatusBar>("StatusBar")->songCountText();
  }
  ui::SongCountStatusBar* statusBar() const { return child<ui::SongCountStatusBar>("StatusBar"); }
  // QAbstractButton::click() does nothing on a disabled button, as with a real click.
  void click(const char* button) const { child<QAbstractButton>(button)->click(); }
  void tool(const char* key) const {
    QToolButton* button = child<ui::CaptionToolBar>("Toolbar")->button(QString::fromUtf8(key));
    if (!button) throw std::runtime_error(std::string("no tool ") + key);
    button->click();
  }
  void menu(const char* item) const { child<QAction>(item)->trigger(); }
  // The index is the row in the file list; the selection has to be made first, since the button
  // takes no argument.
  void add(int fileIndex) const {
    fileList()->selectIndex(fileIndex);
    click("btnADD");
  }
  QStringList entries() const {
    QStringList out;
    for (const std::string& e : main->playList().entries()) out << FromUtf8(e);
    return out;
  }
  // The window gives out its list as const; the cast lets a test move the selection in the list
  // itself, without going through the view.
  void selectEntry(int position) const { const_cast<PlayList&>(main->playList()).select(position); }
  bool exists(const std::string& path) const { return std::filesystem::exists(path); }
  void close() const { main->close(); }
};

// Expected text comes from MakeEntry(), so tests need not spell out the entry format.
inline QString Entry(int number, const std::string& path) {
  return FromUtf8(MakeEntry(number, path));
}

}  // namespace sorvel::dubbing::mainharness
