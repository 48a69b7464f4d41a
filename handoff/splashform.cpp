/*
 * Shows a modal, frameless version window with rounded corners, laid out in twips. The constructor
 * builds the labels; each showing then runs Form_Load, which fills in the version, paints the
 * tiled background into m_background and cuts the window's shape, before paintEvent copies that
 * background. OK and the address line are plain labels, so their clicks arrive through
 * eventFilter. A left press on the bare background moves the window, by the platform where it can
 * and otherwise by the three mouse handlers together.
 */
#include "handoff/splashform.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "desktop/fonts.h"
#include "desktop/pictures.h"
#include "desktop/qtext.h"
#include "desktop/twips.h"
#include "handoff/abouttexts.h"

// Resources of a static library are registered by hand, outside any namespace.
static void InitHandoffResources() {
  Q_INIT_RESOURCE(handoff);
}

namespace sorvel::handoff {

namespace {

using ui::Twips;
using ui::TwipsRect;

constexpr int kWidth = 8145;  // twips
constexpr int kHeight = 5610;
// At this ratio the window is 543 × 374 pixels and a tile 41 × 41.
constexpr int kTwipsPerPixel = 15;
constexpr int kTile = 615;  // the tile picture's side, twips
const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");

QPoint Px(int left, int top) {
  return ui::TwipsPoint(left, top);
}

// A click: the left button released over the widget it was pressed on.
bool LeftClick(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonRelease) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  auto* widget = qobject_cast<QWidget*>(watched);
  // Qt sends the release to the widget that was pressed, wherever the pointer is by then. The test
  // against its rectangle lets the user slide off the label and let go without a click.
  return mouse->button() == Qt::LeftButton && widget &&
         widget->rect().contains(mouse->position().toPoint());
}

}  // namespace

SplashForm::SplashForm(DesktopServices& desktop, QWidget* parent, const char* webAddress)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_desktop(desktop) {
  InitHandoffResources();
  setObjectName(QStringLiteral("SplashForm"));
  setModal(true);
  setFixedSize(Twips(kWidth), Twips(kHeight));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);

  m_picture1 = new QLabel(this);
  m_picture1->setObjectName(QStringLiteral("Picture1"));
  m_picture1->setGeometry(TwipsRect(7560, 0, kTile, kTile));
  m_picture1->setPixmap(QIcon(QStringLiteral(":/sorvel3/pictures/splash-tile.svg"))
                            .pixmap(Twips(kTile), Twips(kTile)));
  // Stays hidden: the label only stores the tile picture, which Form_Load takes from it to paint
  // the background.
  m_picture1->hide();

  auto* image1 = new QLabel(this);
  image1->setObjectName(QStringLiteral("Image1"));
  image1->setGeometry(TwipsRect(840, 480, 1320, 1320));
  image1->setScaledContents(true);
  image1->setPixmap(ui::Picture(QStringLiteral("sorvel3")).pixmap(Twips(1320), Twips(1320)));

  const std::string product = desktop.app().productName;
  // The cut counts bytes, so it falls between letters as long as the name is ASCII: 6 bytes split
  // into 3 and 3, 7 into 3 and 4.
  const std::size_t split = product.size() / 2;  // "Sor" and "vel!"
  addText("Label1", QString::fromStdString(product.substr(0, split)),
          ui::FaceFont(kGothic, 36, false, true), QColor(128, 128, 128), 1800, 1200);
  QLabel* label2 =
      addText("Label2", QString::fromStdString(product.substr(split)) + u'!',
              ui::FaceFont(kGothic, 36, false, true), QColor(255, 255, 128), 2460, 1560);
  label2->setAlignment(Qt::AlignRight | Qt::AlignTop);
  m_lblVer = addText("lblVer", QString(), ui::FaceFont(kGothic, 12), Qt::white, 5280, 1800);
  QLabel* label6 = addText("Label6", tr(about::kCredit), ui::FaceFont(kGothic, 15.75, true),
                           QColor(192, 192, 0), 5040, 2280);
  label6->setAlignment(Qt::AlignRight | Qt::AlignTop);

  m_label5 = addText("Label5",
                     tr("　このソフトの最新版は %1 で入手できます。").arg(ui::FromUtf8(webAddress)),
                     ui::FaceFont(kGothic, 9), QColor(192, 192, 192), 690, 3000);
  m_label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  m_label5->setCursor(Qt::PointingHandCursor);
  m_label5->installEventFilter(this);
  m_webAddress = webAddress;
  m_label5->setVisible(!m_webAddress.empty());

  QLabel* label4 = addText("Label4", tr(about::kLegalNotice), ui::FaceFont(kGothic, 9),
                           QColor(192, 192, 192), 600, 4680);
  // Replaces the size addText took from the text: the box is 377 × 17 pixels and ends at 6255
  // twips, short of the OK label at 6720.
  label4->setGeometry(TwipsRect(600, 4680, 5655, 255));

  m_btnOK = new QLabel(tr("OK"), this);
  m_btnOK->setObjectName(QStringLiteral("BtnOK"));
  m_btnOK->setGeometry(TwipsRect(6720, 4680, 975, 225));
  m_btnOK->setAlignment(Qt::AlignCenter);
  m_btnOK->setFont(ui::FaceFont(kGothic, 11.25));
  m_btnOK->setAutoFillBackground(true);
  QPalette ok = m_btnOK->palette();
  ok.setColor(QPalette::Window, QColor(64, 64, 64));
  ok.setColor(QPalette::WindowText, QColor(0, 192, 0));
  m_btnOK->setPalette(ok);
  m_btnOK->setCursor(Qt::PointingHandCursor);
  m_btnOK->installEventFilter(this);
}

// Measures the label once its font is set; a text changed later needs adjustSize() again, as
// Form_Load does for the version.
QLabel* SplashForm::addText(const char* name, const QString& text, const QFont& font,
                            const QColor& color, int left, int top) {
  auto* label = new QLabel(text, this);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(font);
  label->setAttribute(Qt::WA_TranslucentBackground);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  label->move(Px(left, top));
  label->adjustSize();
  return label;
}

// Lists the tiles' top left corners column by column until x passes the right edge. With 8145 ×
// 5610 and a tile of 615, y runs from 0 to 5535 (10 tiles) and x from 0 to 7995 (14 columns), 140
// in all; the last ones reach over the edges and are cut off in painting.
std::vector<QPoint> SplashForm::TilePositions(int width, int height, int tileWidth,
                                              int tileHeight) {
  std::vector<QPoint> positions;
  // A side of 0 would never carry x or y past the edge, and the loop would not end.
  if (tileWidth <= 0 || tileHeight <= 0) return positions;
  int x = 0;
  int y = 0;
  for (;;) {
    if (y > height) {
      y = 0;
      x += tileWidth;
    }
    if (x > width) break;
    positions.emplace_back(x, y);
    y += tileHeight;
  }
  return positions;
}

// Draws the shape into a one-bit bitmap: the pixels set to color1 become the region, and the
// corners left at color0 fall outside it. The painter must end before the bitmap is read.
QRegion SplashForm::Outline(int widthTwips, int heightTwips, int twipsPerPixel) {
  const int w = widthTwips / twipsPerPixel;
  const int h = heightTwips / twipsPerPixel;
  QBitmap shape(w, h);
  shape.fill(Qt::color0);
  QPainter painter(&shape);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::color1);
  painter.drawRoundedRect(QRect(0, 0, w, h), 100, 100);  // a 200 × 200 corner ellipse
  painter.end();
  return QRegion(shape);
}

void SplashForm::Form_Load() {
  m_lblVer->setText(tr(" Ver.%1").arg(ui::FromUtf8(VersionNumber(m_desktop.app()))));
  m_lblVer->adjustSize();

  // The background is drawn once here and kept; repaints copy it.
  const QPixmap tile = m_picture1->pixmap();
  m_background = QPixmap(size());
  m_background.fill(Qt::black);
  QPainter painter(&m_background);
  // Without a tile the background stays black, with the two lines still drawn.
  if (!tile.isNull()) {
    for (const QPoint& at : TilePositions(kWidth, kHeight, kTile, kTile)) {
      painter.drawPixmap(QRect(Px(at.x(), at.y()), QSize(Twips(kTile), Twips(kTile))), tile);
    }
  }
  painter.setPen(QPen(QColor(0, 0, 128), 4));
  painter.drawLine(Px(1920, 1920), Px(4560, 1680));
  painter.drawLine(Px(5040, 2640), Px(7920, 2520));
  painter.end();

  setMask(Outline(kWidth, kHeight, kTwipsPerPixel));
}

void SplashForm::showEvent(QShowEvent* event) {
  Form_Load();
  if (QScreen* screen = this->screen()) {
    move(screen->geometry().center() - rect().center());
  }
  QDialog::showEvent(event);
}

void SplashForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, m_background);
}

void SplashForm::mousePressEvent(QMouseEvent* event) {
  // Only the background drags: labels and pictures are children of their own.
  if (event->button() != Qt::LeftButton || childAt(event->position().toPoint())) {
    QDialog::mousePressEvent(event);
    return;
  }
  QWindow* window = windowHandle();
  if (window && window->startSystemMove()) return;
  // The platform cannot move it for us: follow the mouse by hand.
  m_dragging = true;
  // The distance from the window's corner to the pointer: pressed at (500, 300) with the window at
  // (400, 200) it is (100, 100), and a pointer at (520, 310) then puts the window at (420, 210).
  m_dragOffset = event->globalPosition().toPoint() - pos();
}

void SplashForm::mouseMoveEvent(QMouseEvent* event) {
  if (m_dragging && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - m_dragOffset);
    return;
  }
  QDialog::mouseMoveEvent(event);
}

void SplashForm::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_dragging = false;
  QDialog::mouseReleaseEvent(event);
}

// Only OK closes the window: Escape, which a dialog takes for cancel, does not.
void SplashForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Acts on the release alone. The press passes on to the label and from there to mousePressEvent,
// where childAt() finds the label and no drag starts.
bool SplashForm::eventFilter(QObject* watched, QEvent* event) {
  if (LeftClick(watched, event)) {
    if (watched == m_btnOK) {
      accept();
      return true;
    }
    if (watched == m_label5) {
      // Whether the desktop could open it is not reported.
      (void)m_desktop.shellOpen(m_webAddress, ShowCommand::Show);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace sorvel::handoff
