#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "desktop/toolbar.h"

using sorvel::ui::CaptionToolBar;
using sorvel::ui::PictureButton;

namespace {

struct Button {
  const char* caption;
  const char* key;
  const char* picture;
  const char* tip;
};

// The dubbing edition's toolbar, separators where that window wants them.
constexpr Button kButtons[] = {
    {"新規", "ToolNew", "NewIcon", "プレイリスト(曲順リスト)を全て消します"},
    {"開く", "ToolOpen", "OpenIcon", "保存してあるプレイリスト(曲順リスト)を読み込みます"},
    {"保存", "ToolSave", "SaveIcon", "プレイリスト(曲順リスト)を保存します"},
    {"一時", "TemporaryFolder", "PropertyIcon", "一時的に音楽データを格納するﾌｫﾙﾀﾞを指定します。"},
    {nullptr, nullptr, nullptr, nullptr},
    {"追加", "ToolAdd", "AddIcon", "曲を追加します"},
    {"ﾃﾞｽｸﾄｯﾌﾟ", "ToolDesktop", "DesktopIcon", "ﾃﾞｽｸﾄｯﾌﾟﾌｫﾙﾀﾞを表示します"},
    {"About", "ToolAbout", "MyIcon", "このソフトの情報・URLを表示します"},
};

void Fill(CaptionToolBar& bar) {
  for (const Button& b : kButtons) {
    if (b.caption == nullptr) {
      bar.addSeparator();
      continue;
    }
    bar.addCaptionButton(QString::fromUtf8(b.caption), QString::fromUtf8(b.key),
                         QString::fromUtf8(b.picture), QString::fromUtf8(b.tip));
  }
}

}  // namespace

class CaptionToolBarTest : public QObject {
  Q_OBJECT

 private slots:
  void clickCarriesTheCaption_data();
  void clickCarriesTheCaption();
  void picturesAboveCaptions();
  void pictureButtonFitsItsSize_data();
  void pictureButtonFitsItsSize();
};

void CaptionToolBarTest::clickCarriesTheCaption_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("tip");
  for (const Button& b : kButtons) {
    if (b.caption != nullptr) QTest::newRow(b.key) << b.key << b.caption << b.tip;
  }
}

void CaptionToolBarTest::clickCarriesTheCaption() {
  QFETCH(QString, key);
  QFETCH(QString, caption);
  QFETCH(QString, tip);

  CaptionToolBar bar;
  Fill(bar);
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
}

void CaptionToolBarTest::picturesAboveCaptions() {
  CaptionToolBar bar;
  Fill(bar);
  QCOMPARE(bar.iconSize(), QSize(16, 16));
  QCOMPARE(bar.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  QCOMPARE(bar.button(QStringLiteral("ToolNew"))->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  int separators = 0;
  for (QAction* action : bar.actions()) {
    if (action->isSeparator())
      ++separators;
    else
      QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
  }
  QCOMPARE(separators, 1);
  QCOMPARE(bar.actions().at(4)->isSeparator(), true);
  QCOMPARE(bar.button(QStringLiteral("missing")), nullptr);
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
  button.resize(size);
  button.show();
  QCOMPARE(button.objectName(), QStringLiteral("btnADD"));
  QCOMPARE(button.toolTip(), QStringLiteral("曲を追加します"));
  QCOMPARE(int(button.toolButtonStyle()), style);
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
