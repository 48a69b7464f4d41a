/*
 * Builds a toolbar from table rows and fits a button's picture to the button's size. Each row
 * becomes an action and an entry in the handler list; a click only emits the caption, and a
 * handler runs when the receiver passes that caption to dispatch. The picture button works out its
 * style and icon size again at every resize.
 */
#include "desktop/toolbar.h"

#include <QAction>
#include <QResizeEvent>

#include <algorithm>

#include "desktop/pictures.h"

namespace sorvel::ui {

CaptionToolBar::CaptionToolBar(QWidget* parent) : QToolBar(parent) {
  setObjectName(QStringLiteral("Toolbar"));
  setMovable(false);
  setFloatable(false);
  setIconSize(QSize(16, 16));
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // This policy swallows the right click instead of passing it to the parent, so a main window
  // does not offer its menu for hiding toolbars.
  setContextMenuPolicy(Qt::PreventContextMenu);
}

void CaptionToolBar::addButtons(std::vector<CaptionButton> buttons) {
  for (CaptionButton& row : buttons) {
    const QString caption = QString::fromUtf8(row.caption);
    const QString key = QString::fromUtf8(row.key);
    QAction* action = addAction(Picture(QString::fromUtf8(row.picture)), caption);
    action->setObjectName(key);
    action->setToolTip(QString::fromUtf8(row.toolTip));
    // The caption as given, not the action's text, which Qt may strip of "&".
    connect(action, &QAction::triggered, this, [this, caption] { emit buttonClicked(caption); });
    if (QWidget* widget = widgetForAction(action)) widget->setObjectName(key);
    if (row.separatorAfter) addSeparator();
    // Rows without a handler are stored too, so dispatch still finds their caption and returns
    // true.
    m_handlers.push_back({caption, std::move(row.handler)});
  }
}

bool CaptionToolBar::dispatch(const QString& caption) const {
  for (const auto& [text, handler] : m_handlers) {
    if (text != caption) continue;
    if (handler) handler();
    return true;
  }
  return false;
}

QToolButton* CaptionToolBar::button(const QString& key) const {
  for (QAction* action : actions()) {
    if (action->objectName() == key) return qobject_cast<QToolButton*>(widgetForAction(action));
  }
  return nullptr;
}

PictureButton::PictureButton(const QString& caption, const QString& objectName,
                             const QString& picture, const QString& toolTip, QWidget* parent)
    : QToolButton(parent) {
  setObjectName(objectName);
  setText(caption);
  setToolTip(toolTip);
  setIcon(Picture(picture));
  setAutoRaise(false);
  setFocusPolicy(Qt::StrongFocus);
  // Must follow setText, because the fit depends on whether there is a caption and no resize event
  // has come yet.
  fitPicture();
}

void PictureButton::resizeEvent(QResizeEvent* event) {
  QToolButton::resizeEvent(event);
  fitPicture();
}

void PictureButton::fitPicture() {
  constexpr int kMargin = 8;
  constexpr int kLargest = 32;
  constexpr int kSmallest = 12;
  const int width = size().width() - kMargin;
  if (text().isEmpty()) {
    // A 25 × 25 button gives 17; 60 × 60 gives 52, cut to 32.
    const int side = std::clamp(std::min(width, size().height() - kMargin), kSmallest, kLargest);
    setIconSize(QSize(side, side));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    return;
  }
  // With a font 15 pixels high, a height of 57 leaves 32 for the picture, and a height of 33
  // leaves 8, which is too small.
  const int room = size().height() - fontMetrics().height() - kMargin - 2;
  const int side = std::min({room, width, kLargest});
  if (side < kSmallest) {
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    return;
  }
  setIconSize(QSize(side, side));
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

}  // namespace sorvel::ui
