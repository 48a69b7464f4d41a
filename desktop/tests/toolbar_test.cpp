/*
 * Drives a caption toolbar and a picture button as real widgets with simulated mouse clicks. A
 * small table of rows fills the toolbar, and its handlers append a word to a list owned by the
 * test, so the list shows which handlers ran. The click test connects the click signal to dispatch
 * itself, as a window would. A slot ending in _data supplies rows, and Qt Test runs the slot named
 * without that ending once for each row.
 */
#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "desktop/toolbar.h"

using sorvel::ui::CaptionToolBar;
using sorvel::ui::PictureButton;

namespace {

using sorvel::ui::CaptionButton;

QStringList Texts(std::initializer_list<const char*> texts) {
  QStringList out;
  for (const char* text : texts) out << QString::fromUtf8(text);
  return out;
}

// A small table in the shape the windows use, with a separator and, as a
// trap for the dispatch, a second button of an earlier caption.
std::vector<CaptionButton> Rows(QStringList& ran) {
  // Each handler keeps a reference to ran, so the list must outlive the toolbar that holds the
  // handlers; the tests declare it before the bar, so it is destroyed later.
  auto run = [&ran](const char* what) { return [&ran, what] { ran << QString::fromUtf8(what); }; };
  return {
      {"新規", "ToolNew", "new", "プレイリスト(曲順リスト)を全て消します", run("new")},
      {"開く", "ToolOpen", "open", "保存してあるプレイリスト(曲順リスト)を読み込みます",
       run("open"), true},
      {"追加", "ToolAdd", "add", "曲を追加します", run("add")},
      {"新規", "ToolNewAgain", "new", "もう一つの新規", run("second new")},
      {"印刷", "ToolPrint", "print", "何もしません", {}},
  };
}

}  // namespace

class CaptionToolBarTest : public QObject {
  Q_OBJECT

 private slots:
  void clickRunsTheFirstRowOfItsCaption_data();
  void clickRunsTheFirstRowOfItsCaption();
  void unknownCaptionRunsNothing();
  void picturesAboveCaptionsAndSeparatorsWhereAsked();
  void pictureButtonFitsItsSize_data();
  void pictureButtonFitsItsSize();
};

void CaptionToolBarTest::clickRunsTheFirstRowOfItsCaption_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("tip");
  QTest::addColumn<QStringList>("ran");
  QTest::newRow("first button") << "ToolNew"
                                << "新規"
                                << "プレイリスト(曲順リスト)を全て消します" << Texts({"new"});
  QTest::newRow("button before a separator")
      << "ToolOpen"
      << "開く"
      << "保存してあるプレイリスト(曲順リスト)を読み込みます" << Texts({"open"});
  // Dispatch goes by caption: the later button of a caption runs the first one's handler.
  QTest::newRow("second button of a caption") << "ToolNewAgain"
                                              << "新規"
                                              << "もう一つの新規" << Texts({"new"});
  // An empty handler still counts as a match: dispatch returns true, so the check in the click
  // slot holds, while the list stays empty.
  QTest::newRow("button without a handler") << "ToolPrint"
                                            << "印刷"
                                            << "何もしません" << QStringList{};
}

void CaptionToolBarTest::clickRunsTheFirstRowOfItsCaption() {
  QFETCH(QString, key);
  QFETCH(QString, caption);
  QFETCH(QString, tip);
  QFETCH(QStringList, ran);

  QStringList handled;
  CaptionToolBar bar;
  bar.addButtons(Rows(handled));
  // A failing QVERIFY leaves only the lambda here, but the failure is still recorded against the
  // test.
  connect(&bar, &CaptionToolBar::buttonClicked, &bar,
          [&bar](const QString& text) { QVERIFY(bar.dispatch(text)); });
  bar.show();
  QSignalSpy clicks(&bar, &CaptionToolBar::buttonClicked);

  QToolButton* button = bar.findChild<QToolButton*>(key);
  QVERIFY(button != nullptr);
  QCOMPARE(bar.button(key), button);
  QCOMPARE(button->text(), caption);
  QCOMPARE(button->toolTip(), tip);
  QTest::mouseClick(button, Qt::LeftButton);

  QCOMPARE(clicks.size(), 1);
  QCOMPARE(clicks.first().at(0).toString(), caption);
  QCOMPARE(handled, ran);
}

void CaptionToolBarTest::unknownCaptionRunsNothing() {
  QStringList handled;
  CaptionToolBar bar;
  bar.addButtons(Rows(handled));
  // Neither text is a caption in the table. A null QString compares equal to an empty one, so the
  // second call would match a row with an empty caption.
  QVERIFY(!bar.dispatch(QStringLiteral("保存")));
  QVERIFY(!bar.dispatch(QString()));
  QVERIFY(handled.isEmpty());
  QCOMPARE(bar.button(QStringLiteral("missing")), nullptr);
}

void CaptionToolBarTest::picturesAboveCaptionsAndSeparatorsWhereAsked() {
  QStringList handled;
  CaptionToolBar bar;
  bar.addButtons(Rows(handled));
  QCOMPARE(bar.iconSize(), QSize(16, 16));
  QCOMPARE(bar.button(QStringLiteral("ToolNew"))->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  QStringList order;
  // Separators are actions too and stand in the same list, so five rows, one of them with a
  // separator after it, give six entries.
  for (QAction* action : bar.actions()) {
    if (action->isSeparator()) {
      order << QStringLiteral("|");
      continue;
    }
    QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
    order << action->objectName();
  }
  QCOMPARE(order, (Texts({"ToolNew", "ToolOpen", "|", "ToolAdd", "ToolNewAgain", "ToolPrint"})));
}

void CaptionToolBarTest::pictureButtonFitsItsSize_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<int>("style");

  // Sizes of the windows' buttons, in pixels.
  QTest::newRow("tall button: picture over caption")
      << "曲順 先" << QSize(57, 57) << int(Qt::ToolButtonTextUnderIcon);
  QTest::newRow("narrow button: picture over caption")
      << "追加" << QSize(41, 57) << int(Qt::ToolButtonTextUnderIcon);
  // A height of 33 less 8 and 2 leaves 23 pixels for font and picture, so a font 12 or more pixels
  // high leaves less than the smallest picture of 12.
  QTest::newRow("flat button: caption alone")
      << "やり直す" << QSize(57, 33) << int(Qt::ToolButtonTextOnly);
  QTest::newRow("no caption: picture alone") << "" << QSize(25, 25) << int(Qt::ToolButtonIconOnly);
}

void CaptionToolBarTest::pictureButtonFitsItsSize() {
  QFETCH(QString, caption);
  QFETCH(QSize, size);
  QFETCH(int, style);

  PictureButton button(caption, QStringLiteral("btnADD"), QStringLiteral("add"),
                       QStringLiteral("曲を追加します"));
  // A hidden widget gets its resize event only when it is shown, so style and icon size must be
  // read after show().
  button.resize(size);
  button.show();
  QCOMPARE(button.objectName(), QStringLiteral("btnADD"));
  QCOMPARE(button.toolTip(), QStringLiteral("曲を追加します"));
  QCOMPARE(int(button.toolButtonStyle()), style);
  // The caption-alone case leaves the icon size as it was, so there is no bound to check.
  if (style != Qt::ToolButtonTextOnly) {
    QVERIFY(button.iconSize().width() <= size.width());
    QVERIFY(button.iconSize().height() <= size.height());
  }
  QSignalSpy clicks(&button, &QToolButton::clicked);
  QTest::mouseClick(&button, Qt::LeftButton);
  QCOMPARE(clicks.size(), 1);
}

QTEST_MAIN(CaptionToolBarTest)
#include "toolbar_test.moc"
