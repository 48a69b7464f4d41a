// The recording window in English, from the built catalogues: the texts it
// builds from pieces (the song's line playing and paused, the track-mark
// countdown, a new take) come out as whole English patterns, and no control
// is left in Japanese.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QListView>
#include <QMenu>
#include <QTest>

#include "desktop/playlistview.h"
#include "desktop/translations.h"
#include "dubbing/recording/tests/formrun.h"

using namespace sorvel::testing;

namespace {

bool HasJapanese(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x3000 && u <= 0x30ff) || (u >= 0x4e00 && u <= 0x9fff) ||
        (u >= 0xff01 && u <= 0xff9f)) {
      return true;
    }
  }
  return false;
}

// Three untagged songs of 60 s, song 1 joined to song 2, gaps of 2000 ms.
struct Run : FormRun<> {
  Run() {
    addSongs(3);
    for (int i = 1; i <= 3; ++i) main.run.songs.push_back({60000, "song" + std::to_string(i)});
    main.run.medium = &sorvel::medium::MediumByKey("none");
    main.links = {2000, {true}};
    player.gap = 2000;
    makeForm();
    useClock();
  }
  void at(double seconds) {
    player.durationSeconds = 10;
    player.positionSeconds = seconds;
    if (player.onStatusChanged) player.onStatusChanged();
  }
  // The list's right-click menu on `row`: its one item's text, after running it.
  QString recordFrom(int row) {
    QListView* view =
        form->findChild<sorvel::ui::PlayListView*>(QStringLiteral("PlayListClone"))->listView();
    emit view->customContextMenuRequested(view->visualRect(view->model()->index(row, 0)).center());
    auto* menu = form->findChild<QMenu*>(QStringLiteral("ListMenu"));
    if (!menu || menu->actions().size() != 1) return {};
    QString text = menu->actions()[0]->text();
    menu->actions()[0]->trigger();
    menu->close();
    return text;
  }
};

}  // namespace

class EnglishTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void builtTextsAreWholePatterns();
  void noControlIsLeftInJapanese();
};

void EnglishTest::initTestCase() {
  sorvel::ui::InstallTranslations(*QCoreApplication::instance(), QStringLiteral("dubbing"),
                                  sorvel::Language::English);
  // The catalogue was found: the window's title is English.
  QCOMPARE(QCoreApplication::translate("sorvel::dubbing::PlayForm", "録音"),
           QStringLiteral("Recording"));
}

void EnglishTest::builtTextsAreWholePatterns() {
  Run run;
  QVERIFY(run.open());
  run.player.endOfStream();
  run.step2();
  const QString playing = QStringLiteral("01/03 : song1  (playing)");
  QCOMPARE(run.message(), playing);
  QCOMPARE(run.form->windowTitle(), playing);
  run.at(7.0);
  QCOMPARE(run.message(), QStringLiteral("Track mark in 3"));
  // The paused title is a pattern of its own, not the playing one cut short.
  run.player.setPaused(true);
  QCOMPARE(run.message(), QStringLiteral("Paused: pause the recorder too"));
  QCOMPARE(run.form->windowTitle(), QStringLiteral("01/03 : song1  (paused)"));
  run.player.setPaused(false);
  QCOMPARE(run.form->windowTitle(), playing);
  QCOMPARE(run.recordFrom(2), QStringLiteral("Record from this song"));
  QCOMPARE(run.message(), QStringLiteral("Recording from song 03"));
}

void EnglishTest::noControlIsLeftInJapanese() {
  Run run;
  QVERIFY(run.open());  // the fitted captions are set by the load
  QStringList texts{run.form->windowTitle(), run.form->toolTip()};
  for (const auto* button : run.form->findChildren<QAbstractButton*>()) {
    texts << button->text() << button->toolTip() << button->accessibleName();
  }
  for (const auto* frame : run.form->findChildren<QGroupBox*>()) texts << frame->title();
  for (const auto* widget : run.form->findChildren<QWidget*>()) texts << widget->toolTip();
  for (const QString& text : texts) QVERIFY2(!HasJapanese(text), qPrintable(text));
  QVERIFY(run.button("btnTestEnd")->text().startsWith(QStringLiteral("Step 1\n")));
}

QTEST_MAIN(EnglishTest)
#include "english_test.moc"
