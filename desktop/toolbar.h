#pragma once

#include <QString>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <utility>
#include <vector>

class QAction;

// The main windows' toolbar and picture buttons: pictures above captions.
namespace sorvel::ui {

// One button of a toolbar: one row of the window's table builds the button
// and names what its click runs. Texts are UTF-8.
struct CaptionButton {
  const char* caption;
  const char* key;      // object name of the button and of its action
  const char* picture;  // a name for Picture() (pictures.h)
  const char* toolTip;
  std::function<void()> handler;
  bool separatorAfter = false;
};

// A fixed toolbar of 16 × 16 pictures with the caption under each. Every
// button click is reported by one signal that carries the button's caption;
// the window hands that caption back to dispatch().
class CaptionToolBar : public QToolBar {
  Q_OBJECT

 public:
  explicit CaptionToolBar(QWidget* parent = nullptr);

  // Adds the buttons in the table's order, after any already there.
  void addButtons(std::vector<CaptionButton> buttons);
  // Runs the handler of the first button whose caption equals `caption`, in
  // the order the buttons stand: a click is dispatched by its caption alone.
  // False when no button has that caption.
  bool dispatch(const QString& caption) const;
  // The button of a key, or nullptr.
  QToolButton* button(const QString& key) const;

 signals:
  void buttonClicked(const QString& caption);

 private:
  std::vector<std::pair<QString, std::function<void()>>> m_handlers;
};

// A push button with its picture above its caption (without a caption: the
// picture alone). The picture shrinks to what the button's size leaves, and
// gives way to the caption alone when no picture fits.
class PictureButton : public QToolButton {
  Q_OBJECT

 public:
  PictureButton(const QString& caption, const QString& objectName, const QString& picture,
                const QString& toolTip, QWidget* parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitPicture();
};

}  // namespace sorvel::ui
