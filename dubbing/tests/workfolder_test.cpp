/*
 * Checks the folder dialog against a fake desktop that records each dialog and gives prepared
 * answers. Every row tests both the folder BrowseFolder offers and the trimming helper on its own,
 * so the two cannot drift apart.
 */
#include <QTest>

#include "dubbing/workfolder.h"
#include "tests/support/fakedesktop.h"

using sorvel::dubbing::BrowseFolder;
using sorvel::dubbing::WithoutTrailingSeparator;
using sorvel::testing::FakeDesktop;

class TestWorkFolder : public QObject {
  Q_OBJECT

 private slots:
  void initialFolder_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("offered");
    QTest::newRow("nothing stored: nothing preselected") << ""
                                                         << "";
    QTest::newRow("a folder as chosen") << "/home/u/workfolder"
                                        << "/home/u/workfolder";
    QTest::newRow("a trailing separator written by hand") << "/home/u/workfolder/"
                                                          << "/home/u/workfolder";
    // Two separators at the end leave one: a single character is dropped, not the whole run.
    QTest::newRow("only one separator goes") << "/home/u/workfolder//"
                                             << "/home/u/workfolder/";
    QTest::newRow("the root stays the root") << "/"
                                             << "/";
  }
  void initialFolder() {
    QFETCH(QString, stored);
    QFETCH(QString, offered);
    FakeDesktop desktop;
    // Differs from every stored folder, so a result of /chosen can only come from the dialog.
    desktop.dialogAnswers = {"/chosen"};
    const std::string chosen = BrowseFolder(desktop, stored.toStdString(), "prompt");
    QCOMPARE(QString::fromStdString(chosen), QStringLiteral("/chosen"));
    // A failed QCOMPARE leaves the function, so dialogs[0] below is read only when it exists.
    QCOMPARE(desktop.dialogs.size(), std::size_t(1));
    QVERIFY(desktop.dialogs[0].kind == FakeDesktop::Dialog::Folder);
    QCOMPARE(QString::fromStdString(desktop.dialogs[0].initial), offered);
    QCOMPARE(QString::fromStdString(desktop.dialogs[0].filterOrPrompt), QStringLiteral("prompt"));
    QCOMPARE(QString::fromStdString(WithoutTrailingSeparator(stored.toStdString())), offered);
  }

  void cancelGivesTheEmptyText() {
    FakeDesktop desktop;  // unanswered: cancelled
    QCOMPARE(QString::fromStdString(BrowseFolder(desktop, "/a", "p")), QString());
  }
};

QTEST_GUILESS_MAIN(TestWorkFolder)
#include "workfolder_test.moc"
