#pragma once

#include <QWidget>

#include "core/services/player.h"

class QLabel;
class QSlider;
class QToolButton;

namespace sorvel::dubbing {

// The player's own controls: pause/play, a position slider and the position
// over the duration. They work the player directly; the window does not react
// to them. Call refresh() when the player reports a change.
class PositionControls : public QWidget {
  Q_OBJECT

 public:
  explicit PositionControls(Player& player, QWidget* parent = nullptr);

  void refresh();
  // The sound output the run goes to, shown under the position.
  void setOutputText(const QString& text);

  // "1:05 / 3:20"; "-:-- / -:--" without a song.
  static QString TimeText(double position, double duration);
  // Whether the slider's handle, over 0..maximum and `span` pixels of
  // travel, leaves its pixel when the value goes from `from` to `to`.
  static bool HandleMoves(int maximum, int from, int to, int span);

 private:
  void pauseClicked();
  void sliderReleased();

  Player& m_player;
  QToolButton* m_pause = nullptr;
  QSlider* m_slider = nullptr;
  QLabel* m_time = nullptr;
  QLabel* m_output = nullptr;
  bool m_iconSet = false;
  bool m_showsPaused = false;
};

}  // namespace sorvel::dubbing
