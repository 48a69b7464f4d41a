#pragma once

#include <QString>
#include <QToolBar>
#include <QToolButton>

class QAction;

// The main windows' toolbar and picture buttons: pictures above captions.
namespace sorvel::ui {

// A fixed toolbar of 16 × 16 pictures with the caption under each. Every
// button click is reported by one signal that carries the button's caption,
// so that the window dispatches by caption.
class CaptionToolBar : public QToolBar {
  Q_OBJECT

 public:
  explicit CaptionToolBar(QWidget* parent = nullptr);

  // Adds a button at the end. `key` becomes the object name of the button and
  // of its action; `picture` is a name for Picture() (pictures.h).
  QAction* addCaptionButton(const QString& caption, const QString& key, const QString& picture,
                            const QString& toolTip);
  // The button of a key, or nullptr.
  QToolButton* button(const QString& key) const;

 signals:
  void buttonClicked(const QString& caption);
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
