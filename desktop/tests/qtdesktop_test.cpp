/*
 * Drives QtDesktopServices through real Qt dialogs and checks both what the user would see and
 * what the caller gets back. A dialog call blocks in its own event loop, so a dialog test first
 * arms a timer that will find the modal widget, copy its state and answer it, and only then makes
 * the call. Links are caught by a URL handler instead of being opened, and the program lookup runs
 * in a private XDG tree. URL handlers, environment variables and translators belong to the whole
 * process, so clean-up and the order of the tests matter.
 */
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "desktop/qtdesktop.h"

using sorvel::AppFacts;
using sorvel::MsgButtons;
using sorvel::MsgIcon;
using sorvel::MsgResult;
using sorvel::ShowCommand;
using sorvel::ui::QtDesktopServices;

// The three types are columns of the messageBox table, which keeps its cells in QVariants.
Q_DECLARE_METATYPE(MsgIcon)
Q_DECLARE_METATYPE(MsgButtons)
Q_DECLARE_METATYPE(MsgResult)

namespace {

// An English catalogue as far as the interface's language goes.
class EnglishLanguage : public QTranslator {
 public:
  // Only the source text ja_JP in the QtDesktopServices context gets an answer, en_US. For other
  // texts the null string makes Qt look further and at last show the source text itself.
  QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                    int /*n*/) const override {
    return qstrcmp(context, "QtDesktopServices") == 0 && qstrcmp(source, "ja_JP") == 0
               ? QStringLiteral("en_US")
               : QString();
  }
  // A QTranslator with no catalogue loaded calls itself empty; this one has an answer to give.
  bool isEmpty() const override { return false; }
};

// Runs `act` on the first modal widget of type T that opens, from inside the
// event loop of its exec(). `act` must close it.
template <typename T>
void WhenModal(std::function<void(T*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget())) {
      // Stopped before the action runs, so that an event loop inside the action cannot start it a
      // second time. The timer is deleted later because this is still its own signal handler.
      timer->stop();
      timer->deleteLater();
      act(widget);
    }
  });
  timer->start();
}

// Closes every message box that opens while it lives and counts them, so that
// a box a dialog should not have shown fails the test instead of blocking it.
class StrayBoxes {
 public:
  StrayBoxes() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++m_count;
        // Ends the box's exec() without pressing a button, so the dialog under it can go on.
        box->done(0);
      }
    });
    m_timer.start(5);
  }
  int count() const { return m_count; }

 private:
  QTimer m_timer;
  int m_count = 0;
};

// Only the major version is set. The other fields keep the defaults of AppFacts, so the title
// Sorvel that the dialog tests expect is not put in here.
AppFacts Facts() {
  AppFacts facts;
  facts.major = 3;
  return facts;
}

// Qt's toStdString() encodes as UTF-8; a null QString becomes an empty string, which is how the
// rows without a title reach the services.
std::string Utf8(const QString& s) {
  return s.toStdString();
}

}  // namespace

// Receives the addresses that QDesktopServices::openUrl() would otherwise hand to the system. The
// slot is looked up by its name, "open", so it must stay a slot taking one QUrl, and the class
// needs Q_OBJECT.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls.append(url); }
};

// Qt Test runs the slots in the order they are declared here, not in the order of their
// definitions below. japaneseQtTexts() has to stay at the end of this list, since the translator
// it installs would change the texts for any test after it.
class QtDesktopServicesTest : public QObject {
  Q_OBJECT

 private slots:
  void messageBox_data();
  void messageBox();
  void boxOutlivesItsOwner();
  void inputBox_data();
  void inputBox();
  void saveDialog_data();
  void saveDialog();
  void openDialog_data();
  void openDialog();
  void browseFolder_data();
  void browseFolder();
  void shellOpen_data();
  void shellOpen();
  void programForPlayLists_data();
  void programForPlayLists();
  void desktopEntryName_data();
  void desktopEntryName();
  void appFacts();
  void japaneseQtTexts();
};

void QtDesktopServicesTest::messageBox_data() {
  QTest::addColumn<MsgIcon>("icon");
  QTest::addColumn<MsgButtons>("buttons");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("press");  // a button's role, or "escape"
  // Icon and buttons are kept as plain ints, so that the values read from the box can start at -1,
  // which no row expects.
  QTest::addColumn<int>("boxIcon");
  QTest::addColumn<int>("boxButtons");
  QTest::addColumn<QString>("shownTitle");
  QTest::addColumn<MsgResult>("result");

  // The whole set of buttons is compared, so a box with one button too many fails as well.
  const int okCancel = QMessageBox::Ok | QMessageBox::Cancel;
  const int yesNo = QMessageBox::Yes | QMessageBox::No;
  QTest::newRow("information, ok, no title gives the program's")
      << MsgIcon::Information << MsgButtons::Ok << QString() << "ok"
      << int(QMessageBox::Information) << int(QMessageBox::Ok) << "Sorvel" << MsgResult::Ok;
  QTest::newRow("error icon is the stop sign")
      << MsgIcon::Error << MsgButtons::Ok << "えらーだっつーの"
      << "ok" << int(QMessageBox::Critical) << int(QMessageBox::Ok) << "えらーだっつーの"
      << MsgResult::Ok;
  QTest::newRow("warning icon, yes of yes and no")
      << MsgIcon::Warning << MsgButtons::YesNo << QString() << "yes" << int(QMessageBox::Warning)
      << yesNo << "Sorvel" << MsgResult::Yes;
  QTest::newRow("ok of ok and cancel")
      << MsgIcon::Question << MsgButtons::OkCancel << "プレイリスト削除"
      << "ok" << int(QMessageBox::Question) << okCancel << "プレイリスト削除" << MsgResult::Ok;
  QTest::newRow("cancel of ok and cancel")
      << MsgIcon::Question << MsgButtons::OkCancel << QString() << "cancel"
      << int(QMessageBox::Question) << okCancel << "Sorvel" << MsgResult::Cancel;
  // Escape stands for closing the box without choosing a button.
  QTest::newRow("closing ok and cancel counts as cancel")
      << MsgIcon::Question << MsgButtons::OkCancel << QString() << "escape"
      << int(QMessageBox::Question) << okCancel << "Sorvel" << MsgResult::Cancel;
  QTest::newRow("yes of yes and no")
      << MsgIcon::Question << MsgButtons::YesNo << QString() << "yes" << int(QMessageBox::Question)
      << yesNo << "Sorvel" << MsgResult::Yes;
  QTest::newRow("no of yes and no")
      << MsgIcon::Question << MsgButtons::YesNo << QString() << "no" << int(QMessageBox::Question)
      << yesNo << "Sorvel" << MsgResult::No;
  // This box has no Cancel button, so closing it has to come back as the cautious answer of the
  // two it offers.
  QTest::newRow("closing yes and no counts as no")
      << MsgIcon::Question << MsgButtons::YesNo << QString() << "escape"
      << int(QMessageBox::Question) << yesNo << "Sorvel" << MsgResult::No;
}

void QtDesktopServicesTest::messageBox() {
  QFETCH(MsgIcon, icon);
  QFETCH(MsgButtons, buttons);
  QFETCH(QString, title);
  QFETCH(QString, press);
  QFETCH(int, boxIcon);
  QFETCH(int, boxButtons);
  QFETCH(QString, shownTitle);
  QFETCH(MsgResult, result);

  QWidget owner;
  QtDesktopServices desktop(Facts(), &owner);
  struct Seen {
    int icon = -1;
    int buttons = -1;
    QString title;
    QString text;
    int format = -1;
    QWidget* parent = nullptr;
  } seen;
  // The state is copied while the box is open and compared after message() has returned, so the
  // checks do not need the box to be alive. If this never ran, the -1 values would fail the
  // comparison.
  WhenModal<QMessageBox>([&](QMessageBox* box) {
    seen = {box->icon(), int(box->standardButtons()), box->windowTitle(),
            box->text(), box->textFormat(),           box->parentWidget()};
    if (press == QLatin1String("escape")) {
      QTest::keyClick(box, Qt::Key_Escape);
      return;
    }
    // Any word but ok, cancel and yes means No. A row must name a button its box really has,
    // because button() returns null for one that is missing.
    const QMessageBox::StandardButton role = press == QLatin1String("ok") ? QMessageBox::Ok
                                             : press == QLatin1String("cancel")
                                                 ? QMessageBox::Cancel
                                             : press == QLatin1String("yes") ? QMessageBox::Yes
                                                                             : QMessageBox::No;
    box->button(role)->click();
  });

  const MsgResult got =
      desktop.message("プレイリスト(曲順リスト)が全て消えます。\r\nよろしいですか？ <b>a&amp;b</b>",
                      icon, buttons, Utf8(title));

  QCOMPARE(got, result);
  QCOMPARE(seen.icon, boxIcon);
  QCOMPARE(seen.buttons, boxButtons);
  QCOMPARE(seen.title, shownTitle);
  // CR LF is a line break; markup in a text is shown as it stands.
  QCOMPARE(
      seen.text,
      QStringLiteral("プレイリスト(曲順リスト)が全て消えます。\nよろしいですか？ <b>a&amp;b</b>"));
  // With Qt's default, AutoText, a text holding tags like these could be taken for rich text and
  // lose them on the screen.
  QCOMPARE(seen.format, int(Qt::PlainText));
  QCOMPARE(seen.parent, &owner);
}

void QtDesktopServicesTest::boxOutlivesItsOwner() {
  auto owner = std::make_unique<QWidget>();
  QtDesktopServices desktop(Facts(), owner.get());
  // The window goes while the services object still knows it. owner() must then be null, and the
  // box must open without a parent instead of using the deleted widget.
  owner.reset();
  QCOMPARE(desktop.owner(), nullptr);
  // A marker that is neither null nor a real widget, and is never followed. Starting from null
  // would let the last check pass even if no box had been seen.
  QWidget* parent = reinterpret_cast<QWidget*>(1);
  WhenModal<QMessageBox>([&](QMessageBox* box) {
    parent = box->parentWidget();
    box->button(QMessageBox::Ok)->click();
  });
  QCOMPARE(desktop.message("x", MsgIcon::Information, MsgButtons::Ok), MsgResult::Ok);
  QCOMPARE(parent, nullptr);
}

void QtDesktopServicesTest::inputBox_data() {
  QTest::addColumn<QString>("title");
  // Null and empty differ here: an empty text would be typed in and wipe the answer, while a null
  // one skips the typing.
  QTest::addColumn<QString>("typed");  // a null text leaves the filled-in answer
  QTest::addColumn<bool>("accept");
  QTest::addColumn<QString>("shownTitle");
  QTest::addColumn<QString>("result");

  QTest::newRow("typed answer, program's title") << QString() << "*.mp3;*.wav" << true << "Sorvel"
                                                 << "*.mp3;*.wav";
  QTest::newRow("filled-in answer kept") << "拡張子の指定" << QString() << true << "拡張子の指定"
                                         << "*.*";
  // The row types a text before it cancels, so neither that text nor the filled-in *.* may come
  // back. The null QString expected here compares equal to an empty one.
  QTest::newRow("cancel gives the empty text")
      << QString() << "*.mp3" << false << "Sorvel" << QString();
}

void QtDesktopServicesTest::inputBox() {
  QFETCH(QString, title);
  QFETCH(QString, typed);
  QFETCH(bool, accept);
  QFETCH(QString, shownTitle);
  QFETCH(QString, result);

  QtDesktopServices desktop(Facts());
  QString seenTitle, seenLabel, seenAnswer;
  WhenModal<QInputDialog>([&](QInputDialog* dialog) {
    seenTitle = dialog->windowTitle();
    seenLabel = dialog->labelText();
    seenAnswer = dialog->textValue();
    // Typing comes after the reading above, so seenAnswer holds what the services filled in, not
    // what the test wrote.
    if (!typed.isNull()) dialog->setTextValue(typed);
    accept ? static_cast<QDialog*>(dialog)->accept() : dialog->reject();
  });

  // The prompt goes in with CR LF and must show with a plain line feed, as in the message box.
  const std::string got =
      desktop.input("拡張子を指定してください。\r\n;で区切れます。", Utf8(title), "*.*");

  QCOMPARE(QString::fromStdString(got), result);
  QCOMPARE(seenTitle, shownTitle);
  QCOMPARE(seenLabel, QStringLiteral("拡張子を指定してください。\n;で区切れます。"));
  QCOMPARE(seenAnswer, QStringLiteral("*.*"));
}

void QtDesktopServicesTest::saveDialog_data() {
  QTest::addColumn<QString>("typed");
  // An index into the dialog's filters: 0 is the playlist filter, 1 the one for other files.
  QTest::addColumn<int>("filter");
  QTest::addColumn<bool>("accept");
  // A null result marks a cancelled dialog; saveDialog() turns the others into full paths.
  QTest::addColumn<QString>("result");  // relative to the folder; "" for cancel

  QTest::newRow("name without extension gets .m3u") << "list" << 0 << true << "list.m3u";
  QTest::newRow("name with extension kept") << "list.txt" << 0 << true << "list.txt";
  QTest::newRow("all files filter adds nothing") << "list" << 1 << true << "list";
  // With the extension added, old becomes old.m3u, a file that saveDialog() creates beforehand. A
  // question about overwriting it would be counted by StrayBoxes.
  QTest::newRow("existing file: no question of its own") << "old" << 0 << true << "old.m3u";
  QTest::newRow("japanese name") << "曲順リスト" << 0 << true << "曲順リスト.m3u";
  QTest::newRow("cancel gives the empty text") << "list" << 0 << false << QString();
}

void QtDesktopServicesTest::saveDialog() {
  QFETCH(QString, typed);
  QFETCH(int, filter);
  QFETCH(bool, accept);
  QFETCH(QString, result);

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QFile old(dir.filePath(QStringLiteral("old.m3u")));
  QVERIFY(old.open(QIODevice::WriteOnly));
  old.close();

  QtDesktopServices desktop(Facts());
  QString seenFolder, seenName;
  QStringList seenFilters;
  // Has to live across the dialog call: a message box opened inside accept() holds up the action
  // below, and only this second timer can then close it.
  StrayBoxes strayBoxes;
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    // Both sides are compared as canonical paths, because the temporary folder may be reached
    // through a symbolic link.
    seenFolder = QFileInfo(dialog->directory().absolutePath()).canonicalFilePath();
    // fileNameEdit is the name Qt gives the line edit in its own widget dialog. A native dialog
    // has no such child, and findChild() would return null.
    seenName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    seenFilters = dialog->nameFilters();
    if (!accept) {
      dialog->reject();
      return;
    }
    dialog->selectNameFilter(seenFilters.value(filter));
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
    // QFileDialog makes accept() protected, so it is called through QDialog; being virtual, it
    // still runs the file dialog's own checks. If those refuse the name the dialog stays open, and
    // without the reject() below the call would never return.
    static_cast<QDialog*>(dialog)->accept();
    if (dialog->isVisible()) dialog->reject();  // it refused the name
  });

  // The path carries two things: its folder is where the dialog opens, and its last part, *.m3u,
  // is what stands in the name field.
  const std::string initial = Utf8(QDir(dir.path()).filePath(QStringLiteral("*.m3u")));
  const std::string got = desktop.saveFileDialog(initial, sorvel::PlayListSaveFilter());

  QCOMPARE(seenFolder, QFileInfo(dir.path()).canonicalFilePath());
  QCOMPARE(seenName, QStringLiteral("*.m3u"));
  QCOMPARE(seenFilters,
           QStringList({QStringLiteral("プレイリスト (*.m3u)"), QStringLiteral("その他 (*.*)")}));
  // Cancel is kept apart, because filePath() would make the folder's own path out of an empty
  // name.
  const QString expected = result.isNull() ? QString() : QDir(dir.path()).filePath(result);
  QCOMPARE(QString::fromStdString(got), expected);
  QCOMPARE(strayBoxes.count(), 0);
}

void QtDesktopServicesTest::openDialog_data() {
  QTest::addColumn<QString>("folder");  // relative to the temporary folder
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("accept");
  QTest::addColumn<QString>("result");

  QTest::newRow("chosen file") << ""
                               << "a.m3u" << true << "a.m3u";
  QTest::newRow("cancel gives the empty text") << ""
                                               << "a.m3u" << false << QString();
  // Neither gone nor deeper exists, so the dialog has to climb two levels to the temporary folder.
  // There a.m3u is found, and the result is the same as in the first row.
  QTest::newRow("a folder that has gone opens on its parent") << "gone/deeper"
                                                              << "a.m3u" << true << "a.m3u";
}

void QtDesktopServicesTest::openDialog() {
  QFETCH(QString, folder);
  QFETCH(QString, typed);
  QFETCH(bool, accept);
  QFETCH(QString, result);

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // An open dialog takes only a file that exists, so the one the rows type is created first.
  QFile file(dir.filePath(QStringLiteral("a.m3u")));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();

  QtDesktopServices desktop(Facts());
  QString seenFolder, seenName;
  // AcceptOpen has the value 0, so a start at 0 would pass without the dialog having been seen.
  int seenMode = -1;
  StrayBoxes strayBoxes;
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    seenFolder = QFileInfo(dialog->directory().absolutePath()).canonicalFilePath();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    seenName = name->text();
    seenMode = dialog->acceptMode();
    name->setText(typed);
    accept ? static_cast<QDialog*>(dialog)->accept() : dialog->reject();
    if (dialog->isVisible()) dialog->reject();  // it refused the name
  });

  // An empty folder column stands for the temporary folder itself.
  const QString start = folder.isEmpty() ? dir.path() : QDir(dir.path()).filePath(folder);
  const std::string initial = Utf8(QDir(start).filePath(QStringLiteral("*.m3u")));
  const std::string got = desktop.openFileDialog(initial, sorvel::PlayListFilter());

  QCOMPARE(seenFolder, QFileInfo(dir.path()).canonicalFilePath());
  QCOMPARE(seenName, QStringLiteral("*.m3u"));
  QCOMPARE(seenMode, int(QFileDialog::AcceptOpen));
  // A box saying that the file or folder cannot be found would be counted here.
  QCOMPARE(strayBoxes.count(), 0);
  const QString expected = result.isNull() ? QString() : QDir(dir.path()).filePath(result);
  QCOMPARE(QString::fromStdString(got), expected);
}

void QtDesktopServicesTest::browseFolder_data() {
  QTest::addColumn<bool>("accept");
  QTest::addColumn<bool>("result");

  QTest::newRow("chosen folder") << true << true;
  QTest::newRow("cancel gives the empty text") << false << false;
}

void QtDesktopServicesTest::browseFolder() {
  QFETCH(bool, accept);
  QFETCH(bool, result);

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // Built on the canonical path, so the folder the dialog shows can be compared without resolving
  // links again. The Japanese name also checks that the path survives the way to UTF-8 and back.
  const QString work = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/作業");
  QVERIFY(QDir().mkpath(work));

  QWidget owner;
  QtDesktopServices desktop(Facts(), &owner);
  QString seenFolder, seenPrompt;
  QWidget* seenParent = nullptr;
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    seenFolder = dialog->directory().absolutePath();
    seenParent = dialog->parentWidget();
    // The prompt is found by the label's object name. Without such a label seenPrompt stays empty
    // and the comparison below reports it, rather than a null pointer ending the run.
    if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("promptLabel")))
      seenPrompt = label->text();
    // Nothing is selected first, so accepting must give back the folder the dialog opened on.
    accept ? static_cast<QDialog*>(dialog)->accept() : dialog->reject();
  });

  const std::string got =
      desktop.browseFolder(Utf8(work), "一時的にファイルを保管するフォルダを指定してください。");

  QCOMPARE(seenFolder, work);
  QCOMPARE(seenParent, &owner);
  QCOMPARE(seenPrompt, QStringLiteral("一時的にファイルを保管するフォルダを指定してください。"));
  QCOMPARE(QString::fromStdString(got), result ? work : QString());
}

void QtDesktopServicesTest::shellOpen_data() {
  QTest::addColumn<QString>("target");
  QTest::addColumn<QString>("scheme");
  QTest::addColumn<QUrl>("url");

  QTest::newRow("file path with spaces and japanese")
      << "/tmp/録音 リスト/Sorvel.m3u"
      << "file" << QUrl::fromLocalFile(QStringLiteral("/tmp/録音 リスト/Sorvel.m3u"));
  // Relative means against the working directory of the test process, which is read when the table
  // is built.
  QTest::newRow("relative path becomes absolute")
      << "Sorvel.m3u"
      << "file" << QUrl::fromLocalFile(QDir::current().filePath(QStringLiteral("Sorvel.m3u")));
  QTest::newRow("web address stays an address")
      << "https://example.com/sorvel/?a=1"
      << "https" << QUrl(QStringLiteral("https://example.com/sorvel/?a=1"));
  QTest::newRow("mail address") << "mailto:someone@example.com"
                                << "mailto" << QUrl(QStringLiteral("mailto:someone@example.com"));
}

void QtDesktopServicesTest::shellOpen() {
  QFETCH(QString, target);
  QFETCH(QString, scheme);
  QFETCH(QUrl, url);

  UrlCatcher catcher;
  // From here on openUrl() calls the catcher for these three schemes, so no browser, player or
  // mail program starts.
  for (const char* s : {"file", "https", "mailto"})
    QDesktopServices::setUrlHandler(QString::fromLatin1(s), &catcher, "open");
  QtDesktopServices desktop(Facts());
  // An empty target is refused, and the refusal must come before anything reaches the handler.
  QVERIFY(!desktop.shellOpen({}, ShowCommand::NoActivate));
  QVERIFY(catcher.urls.isEmpty());

  const bool accepted = desktop.shellOpen(Utf8(target), ShowCommand::NoActivate);

  // Taken off before the remaining checks: a failing check returns at once, and the catcher ends
  // with this function.
  for (const char* s : {"file", "https", "mailto"})
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(s));
  QVERIFY(accepted);
  QCOMPARE(catcher.urls.size(), 1);
  QCOMPARE(catcher.urls.first().scheme(), scheme);
  QCOMPARE(catcher.urls.first(), url);
}

void QtDesktopServicesTest::appFacts() {
  // Three different numbers, so that two swapped arguments would show.
  const AppFacts facts = sorvel::ui::MakeAppFacts(2, 0, 1);
  QCOMPARE(QString::fromStdString(facts.title), QStringLiteral("Sorvel"));
  QCOMPARE(QString::fromStdString(facts.productName), QStringLiteral("Sorvel"));
  QCOMPARE(facts.major, 2);
  QCOMPARE(facts.minor, 0);
  QCOMPARE(facts.revision, 1);
  QCOMPARE(QString::fromStdString(facts.programFolder),
           QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath());
  // This is the file name of the test program itself; renaming the build target means changing it
  // here too.
  QCOMPARE(QString::fromStdString(facts.programFileName), QStringLiteral("desktop_qtdesktop_test"));
}

// Last: the translator stays installed for the rest of the run.
void QtDesktopServicesTest::japaneseQtTexts() {
  // Without a translator Qt returns the source text. Checking this first shows that the change
  // seen below comes from InstallJapaneseQtTexts().
  QCOMPARE(QCoreApplication::translate("QFileDialog", "Detail View"),
           QStringLiteral("Detail View"));
  QVERIFY(sorvel::ui::InstallJapaneseQtTexts(*QCoreApplication::instance()));
  const QString translated = QCoreApplication::translate("QFileDialog", "Detail View");
  QVERIFY2(translated != QStringLiteral("Detail View"), qPrintable(translated));
}

void QtDesktopServicesTest::programForPlayLists_data() {
  // The GNOME row also needs gio, while the other needs only xdg-mime; a row whose tool is missing
  // is skipped before anything is changed.
  QTest::addColumn<QString>("desktop");  // XDG_CURRENT_DESKTOP
  QTest::newRow("bare window manager") << QString();
  QTest::newRow("GNOME") << QStringLiteral("GNOME");
}

// Asked of the desktop's own associations, in a private XDG tree: none for
// .m3u, then one the test registers.
void QtDesktopServicesTest::programForPlayLists() {
  QFETCH(QString, desktop);
  if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()) {
    QSKIP("xdg-mime is not installed");
  }
  if (!desktop.isEmpty() && QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty()) {
    QSKIP("gio is not installed");
  }
  QTemporaryDir tree;
  QVERIFY(tree.isValid());
  const char* names[] = {"HOME",          "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                         "XDG_DATA_DIRS", "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP"};
  // The variables belong to the whole process, so their old values are kept and put back at the
  // end.
  std::vector<std::pair<const char*, QByteArray>> saved;
  for (const char* name : names) saved.emplace_back(name, qgetenv(name));
  const QByteArray root = QFile::encodeName(tree.path());
  for (const char* dir : {"/home", "/config", "/data/applications", "/system"}) {
    QVERIFY(QDir().mkpath(tree.path() + QString::fromLatin1(dir)));
  }
  // The file types stay known; no program is registered for any of them.
  QVERIFY(
      QFile::link(QStringLiteral("/usr/share/mime"), tree.path() + QStringLiteral("/system/mime")));
  // Settings, data and system folders now all lie in the temporary tree, so programs registered
  // for the real user or machine do not count. The tools started by the services inherit these
  // values.
  qputenv("HOME", root + "/home");
  qputenv("XDG_CONFIG_HOME", root + "/config");
  qputenv("XDG_DATA_HOME", root + "/data");
  qputenv("XDG_DATA_DIRS", root + "/system");
  qputenv("XDG_CONFIG_DIRS", root + "/system");
  qputenv("XDG_CURRENT_DESKTOP", desktop.toUtf8());

  QFile list(tree.path() + QStringLiteral("/Sorvel.m3u"));
  QVERIFY(list.open(QIODevice::WriteOnly));
  list.write("/m/a.mp3\r\n");
  list.close();
  const std::string file = QFile::encodeName(list.fileName()).toStdString();
  QtDesktopServices services(Facts());
  // Asked before anything is registered: no program, and so an empty name.
  const bool before = services.hasProgramFor(file);
  const std::string nameBefore = services.programNameFor(file);

  // The registration has two halves that must agree. The entry lies in the applications folder of
  // XDG_DATA_HOME and claims audio/x-mpegurl; mimeapps.list in XDG_CONFIG_HOME names that entry,
  // by its file name, as the default for the same type.
  QFile entry(tree.path() + QStringLiteral("/data/applications/sorvel-test-player.desktop"));
  QVERIFY(entry.open(QIODevice::WriteOnly));
  entry.write(
      "[Desktop Entry]\nType=Application\nName=Player\nName[ja]=プレーヤー\nExec=/bin/true %f\n"
      "MimeType=audio/x-mpegurl;\nNoDisplay=true\n");
  entry.close();
  QFile apps(tree.path() + QStringLiteral("/config/mimeapps.list"));
  QVERIFY(apps.open(QIODevice::WriteOnly));
  apps.write("[Default Applications]\naudio/x-mpegurl=sorvel-test-player.desktop\n");
  // Both files are closed before the question is asked again, so that other processes can read
  // them in full. The same services object is used, so an answer remembered from the first time
  // would fail here.
  apps.close();
  const bool after = services.hasProgramFor(file);
  const std::string nameAfter = services.programNameFor(file);
  std::string nameInEnglish;
  {
    // With this translator the language becomes en_US. The entry has no English name of its own,
    // so the plain Name, Player, is expected instead of the Japanese one.
    EnglishLanguage english;
    QCoreApplication::installTranslator(&english);
    nameInEnglish = services.programNameFor(file);
    QCoreApplication::removeTranslator(&english);
  }

  // The environment is put back before the answers are checked, because a failing check leaves the
  // function and later tests would run with paths into a deleted tree. A null value means the
  // variable was not set, so it is removed instead of being set to nothing.
  for (const auto& [name, value] : saved) {
    if (value.isNull()) {
      qunsetenv(name);
    } else {
      qputenv(name, value);
    }
  }
  QVERIFY(!before);
  QVERIFY(after);
  QCOMPARE(nameBefore, std::string());
  QCOMPARE(QString::fromStdString(nameAfter), QStringLiteral("プレーヤー"));
  QCOMPARE(nameInEnglish, std::string("Player"));
}

void QtDesktopServicesTest::desktopEntryName_data() {
  QTest::addColumn<QByteArray>("entry");
  QTest::addColumn<QString>("name");
  QTest::newRow("plain") << QByteArray("[Desktop Entry]\nName=VLC media player\n")
                         << "VLC media player";
  // For ja_JP the order of choice is Name[ja_JP], Name[ja], Name. The best one stands last in this
  // entry, so taking the first match in the file would fail.
  QTest::newRow("the Japanese one first, by country then by language")
      << QByteArray("[Desktop Entry]\nName[ja]=ja\nName=plain\nName[ja_JP]=ja_JP\n") << "ja_JP";
  QTest::newRow("language alone") << QByteArray("[Desktop Entry]\nName=plain\nName[ja]=ja\n")
                                  << "ja";
  QTest::newRow("another language is passed over")
      << QByteArray("[Desktop Entry]\nName[de]=Spieler\nName=Player\n") << "Player";
  // A Name in another group must not count, whether that group stands before or after the main
  // one.
  QTest::newRow("only the main group counts")
      << QByteArray(
             "[Desktop Action new]\nName=New Window\n[Desktop Entry]\nName=Player\n"
             "[Desktop Action play]\nName=Play\n")
      << "Player";
  // The spaces around the name and the carriage return at the line's end are not part of it.
  QTest::newRow("spaces around the sign, comments")
      << QByteArray("# Name=comment\n[Desktop Entry]\n#Name=x\nName = Player \r\n") << "Player";
  QTest::newRow("no name") << QByteArray("[Desktop Entry]\nExec=x\n") << QString();
  // The tab and the \x01 go, which leaves ab and 200 times c, 202 characters; the name is cut to
  // 80, so 78 of the c remain. They are added as a separate QByteArray because a c right after
  // \x01 in the literal would be read as another hex digit.
  QTest::newRow("control characters go, and the name is cut short")
      << QByteArray("[Desktop Entry]\nName=a\tb\x01" + QByteArray(200, 'c') + "\n")
      << QStringLiteral("ab") + QString(78, QLatin1Char('c'));
}

void QtDesktopServicesTest::desktopEntryName() {
  QFETCH(QByteArray, entry);
  QFETCH(QString, name);
  // The language is passed in, so this test does not depend on a translator or on the locale of
  // the machine.
  QCOMPARE(sorvel::ui::DesktopEntryName(entry, QStringLiteral("ja_JP")), name);
}

QTEST_MAIN(QtDesktopServicesTest)
#include "qtdesktop_test.moc"
