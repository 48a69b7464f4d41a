#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <string>
#include <vector>

#include "core/services/desktopservices.h"
#include "handoff/abouttexts.h"

class QLabel;

// The version window: borderless and dark, with rounded corners, the product
// title, the version, a credit line, a legal notice and the web address of
// the latest version. It is dragged by its background; "OK" closes it.
namespace sorvel::handoff {

class SplashForm : public QDialog {
  Q_OBJECT

 public:
  // Without a web address the line naming it is left out.
  explicit SplashForm(DesktopServices& desktop, QWidget* parent = nullptr,
                      const char* webAddress = about::kWebAddress);

  // The tile's positions, in twips, over a background of `width` × `height`:
  // columns from left to right, each from the top down; a tile is placed
  // wherever its top-left corner lies inside, edges included. A tile of zero
  // width or height places nothing.
  static std::vector<QPoint> TilePositions(int width, int height, int tileWidth, int tileHeight);

  // The outline: a rounded rectangle of the window's size in pixels (twips
  // divided by the twips per pixel, dropping the remainder), corners rounded
  // with a 200 × 200 pixel ellipse.
  static QRegion Outline(int widthTwips, int heightTwips, int twipsPerPixel);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  QLabel* addText(const char* name, const QString& text, const QFont& font, const QColor& color,
                  int left, int top);

  DesktopServices& m_desktop;
  QLabel* m_picture1 = nullptr;
  QLabel* m_lblVer = nullptr;
  QLabel* m_label5 = nullptr;
  std::string m_webAddress;
  QLabel* m_btnOK = nullptr;
  QPixmap m_background;
  bool m_dragging = false;
  QPoint m_dragOffset;
};

}  // namespace sorvel::handoff
