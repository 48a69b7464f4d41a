#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <cstdint>
#include <string>
#include <vector>

#include "core/services/filesystem.h"
#include "dubbing/recording/playform.h"
#include "dubbing/recording/tests/fakemain.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/fakeplayer.h"
#include "tests/support/faketimer.h"
#include "tests/support/tempdir.h"

// The recording window wired to fakes of everything it calls out to, over
// songs in a temporary folder. A test's own run adds its songs and settings,
// then calls makeForm().
namespace sorvel::testing {

template <class Desktop = FakeDesktop, class Main = FakeMain>
struct FormRun {
  TempDir dir;
  FakePlayer player;
  FakeTimer timer;
  Desktop desktop;
  Main main;
  QPointer<dubbing::PlayForm> form;
  std::vector<std::string> paths;
  std::int64_t now = 0;  // the window's clock in ms, once useClock() is called

  FormRun() = default;
  FormRun(const FormRun&) = delete;
  FormRun& operator=(const FormRun&) = delete;
  ~FormRun() { delete form.data(); }

  // An untagged song of 500 bytes, next in the play list.
  void addSong(const std::string& name) { paths.push_back(dir.write(name, std::string(500, 'x'))); }
  // song1.mp3 ... song<count>.mp3
  void addSongs(int count) {
    for (int i = 1; i <= count; ++i) addSong("song" + std::to_string(i) + ".mp3");
  }
  // The main window's list is the songs added; the window is made, not opened.
  void makeForm() {
    main.setSongs(paths);
    form = new dubbing::PlayForm(player, timer, desktop, RealFileSystem(), main);
  }
  void useClock() {
    form->setClock([this] { return now; });
  }

  // Opens the window and waits until its first song started.
  bool open() {
    form->open();
    return QTest::qWaitFor([this] { return !player.started().empty(); });
  }
  QPushButton* button(const char* name) const {
    return form->template findChild<QPushButton*>(QString::fromUtf8(name));
  }
  void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
  QString message() const {
    return form->template findChild<QLineEdit*>(QStringLiteral("MessageArea"))->text();
  }
  QProgressBar* progress() const {
    return form->template findChild<QProgressBar*>(QStringLiteral("RunProgress"));
  }
  // The given files as their numbers in the list, counted from 1.
  QString numbers(const std::vector<std::string>& files) const {
    QStringList out;
    for (const auto& f : files) {
      for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i] == f) out << QString::number(i + 1);
      }
    }
    return out.join(QLatin1Char(' '));
  }
  QString played() const { return numbers(player.started()); }
  // Step 1 ended and Step 2 begun: song 1 is playing.
  void step2() {
    click("btnTestEnd");
    click("btnPlay");
  }
};

}  // namespace sorvel::testing
