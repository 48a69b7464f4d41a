#include "dubbing/about.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "desktop/fonts.h"
#include "desktop/pictures.h"
#include "desktop/qtext.h"
#include "desktop/twips.h"
#include "dubbing/maker.h"

namespace sorvel::dubbing {

namespace {

void SetTextColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QColor& colour,
                  const QFont& font, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setFont(font);
  SetTextColour(label, colour);
  label->adjustSize();
  label->move(ui::TwipsPoint(left, top));
  return label;
}

void SetBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace

frmAbout::frmAbout(DesktopServices& desktop, QWidget* parent, const char* webAddress)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_desktop(desktop) {
  setObjectName(QStringLiteral("frmAbout"));
  const AppFacts& app = desktop.app();
  setWindowTitle(tr("%1のﾊﾞｰｼﾞｮﾝ情報").arg(ui::FromUtf8(app.title)));
  setFixedSize(ui::TwipsSize(5730, 3555));
  SetBackground(this, QColor(0, 0, 128));
  setAutoFillBackground(false);  // the gradient paints the whole client area

  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("Picture1"));
  picture->setGeometry(ui::TwipsRect(240, 240, 570, 555));
  SetBackground(picture, QColor(0, 0, 128));
  picture->setAlignment(Qt::AlignCenter);
  picture->setPixmap(ui::Picture(QStringLiteral("sorvel2")).pixmap(32, 32));
  setWindowIcon(ui::Picture(QStringLiteral("sorvel2")));

  const QColor white(255, 255, 255);
  MakeLabel(this, "lblTitle", ui::FromUtf8(app.title), QColor(83, 145, 206), ui::GothicFont(21.75),
            1200, 240);
  QLabel* version =
      MakeLabel(this, "lblVersion", QStringLiteral("Ver.") + ui::FromUtf8(VersionNumber(app)),
                white, ui::GothicFont(12), 4650, 960);
  version->setAlignment(Qt::AlignRight | Qt::AlignTop);

  auto* label1 = new QLabel(tr("　詳しくは下URLをご参照ください。"), this);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setGeometry(ui::TwipsRect(960, 1920, 4095, 615));
  label1->setFrameShape(QFrame::Box);
  label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // The address label covers the lower part of this one; in this size the
  // text ends above it even in a face with a tall line.
  label1->setFont(ui::GothicFont(8.25));
  SetBackground(label1, QColor(0, 0, 192));
  SetTextColour(label1, white);

  QFont urlFont = ui::GothicFont(9);
  urlFont.setUnderline(true);
  m_lblURL = MakeLabel(this, "lblURL", QString::fromUtf8(webAddress), white, urlFont, 1080, 2160);
  m_lblURL->setFrameShape(QFrame::Box);
  m_lblURL->setAlignment(Qt::AlignCenter);
  SetBackground(m_lblURL, QColor(0, 0, 192));
  m_lblURL->adjustSize();
  m_lblURL->setCursor(Qt::PointingHandCursor);
  m_lblURL->installEventFilter(this);
  if (m_lblURL->text().isEmpty()) {
    label1->hide();
    m_lblURL->hide();
  }

  MakeLabel(this, "lblDisclaimer", tr(kLegalNotice), white, font(), 240, 2640);

  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setGeometry(ui::TwipsRect(4200, 3120, 1380, 345));
  ok->setDefault(true);
  ok->setAutoDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Escape closes a QDialog by itself: cmdOK is also the cancel button.
}

void frmAbout::paintEvent(QPaintEvent*) {
  // 256 bands, each a 256th of the client height; a row takes the band at its
  // middle, so the top row is black and the bottom row full blue at any height.
  QPainter painter(this);
  const int h = height();
  for (int y = 0; y < h; ++y) {
    const int band = static_cast<int>((2LL * y + 1) * 256 / (2LL * h));
    painter.fillRect(0, y, width(), 1, QColor(0, 0, band));
  }
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_lblURL && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    lblURL_Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void frmAbout::lblURL_Click() {
  // Nothing is reported when the browser cannot be started.
  (void)m_desktop.shellOpen(m_lblURL->text().toStdString(), ShowCommand::Show);
}

}  // namespace sorvel::dubbing
