#pragma once

#include <QWidget>

// The etched rule under a window's toolbar: a line in the theme's shadow
// colour and, 20 twips below it, one in its highlight colour. It is a small
// child widget behind the window's controls, so it is painted again with the
// window and never has to be redrawn by hand.
namespace sorvel::ui {

class EtchedSeparator : public QWidget {
  Q_OBJECT

 public:
  explicit EtchedSeparator(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Draws the rule on `window` from (left, top) to (left + width, top), in
// twips of the window's own coordinates; a negative width runs leftwards.
// Returns the separator (owned by `window`). Sums that leave the 32-bit range
// are held at its ends rather than wrapping.
EtchedSeparator* DrawEtchedSeparator(QWidget* window, int left, int top, int width);

}  // namespace sorvel::ui
