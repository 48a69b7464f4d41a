/*
 * Shows the player's pause state, position and duration, and passes the user's pause and seek on
 * to it. The player stays the one source of truth: refresh() reads it afresh and brings the icon,
 * slider and time text in line, setting each of the three only when what it shows would change.
 * The two user actions work the player first and then call refresh(), so the widgets follow what
 * the player reports.
 */
#include "dubbing/recording/positioncontrols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace sorvel::dubbing {

namespace {

// The slider counts tenths of a second.
constexpr double kSteps = 10.0;

// Fractions are cut off and minutes run past 59, as there is no hour part: 65.9 gives "1:05", 3725
// gives "62:05".
QString Clock(double seconds) {
  const int whole = static_cast<int>(seconds);
  return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

PositionControls::PositionControls(Player& player, QWidget* parent)
    : QWidget(parent), m_player(player) {
  m_pause = new QToolButton(this);
  m_pause->setObjectName(QStringLiteral("PauseButton"));
  m_pause->setAutoRaise(true);
  connect(m_pause, &QToolButton::clicked, this, &PositionControls::pauseClicked);

  m_slider = new QSlider(Qt::Horizontal, this);
  m_slider->setObjectName(QStringLiteral("PositionSlider"));
  connect(m_slider, &QSlider::sliderReleased, this, &PositionControls::sliderReleased);
  // The handle may lag by less than a pixel (refresh()): a drag starts from
  // where the song is.
  connect(m_slider, &QSlider::sliderPressed, this, [this] {
    if (m_player.duration() > 0) m_slider->setValue(static_cast<int>(m_player.position() * kSteps));
  });

  m_time = new QLabel(this);
  m_time->setObjectName(QStringLiteral("PositionLabel"));
  m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  m_output = new QLabel(this);
  m_output->setObjectName(QStringLiteral("OutputLabel"));
  m_output->hide();

  auto* row = new QHBoxLayout;
  row->addWidget(m_pause);
  row->addWidget(m_slider, 1);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  column->addStretch(1);
  column->addLayout(row);
  column->addWidget(m_time);
  column->addWidget(m_output);
  column->addStretch(1);
  refresh();
}

QString PositionControls::TimeText(double position, double duration) {
  // Written as !(duration > 0) so that a NaN, which fails the comparison, gets the dashes too.
  if (!(duration > 0) || !std::isfinite(duration)) return QStringLiteral("-:-- / -:--");
  return Clock(std::clamp(position, 0.0, duration)) + QStringLiteral(" / ") + Clock(duration);
}

void PositionControls::refresh() {
  const double duration = m_player.duration();
  const double position = m_player.position();
  const bool hasSong = duration > 0 && std::isfinite(duration);
  m_pause->setEnabled(hasSong);
  m_slider->setEnabled(hasSong);
  const bool paused = m_player.isPaused();
  // m_iconSet lets the first call through: m_showsPaused starts as false, which alone would leave
  // an unpaused player's button without an icon.
  if (!m_iconSet || paused != m_showsPaused) {
    m_iconSet = true;
    m_showsPaused = paused;
    m_pause->setIcon(style()->standardIcon(paused ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
    m_pause->setAccessibleName(paused ? tr("再生") : tr("一時停止"));
  }
  // A slider being dragged belongs to the user until released.
  if (!m_slider->isSliderDown()) {
    const int maximum = hasSong ? static_cast<int>(duration * kSteps) : 0;
    const int value = hasSong ? static_cast<int>(position * kSteps) : 0;
    // Every new value repaints the whole slider, ten times a second; a
    // handle that stays on its pixel keeps its old value instead.
    const int span = m_slider->width() -
                     m_slider->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, m_slider);
    // A new maximum always goes through, since the same value then belongs at another pixel.
    if (maximum != m_slider->maximum() ||
        HandleMoves(maximum, std::clamp(m_slider->value(), 0, maximum), value, span)) {
      // The range comes first because a slider clamps its value to the range it has: with 0..600
      // still set, 1500 would end up as 600.
      m_slider->setRange(0, maximum);
      m_slider->setValue(value);
    }
  }
  if (const QString text = TimeText(position, duration); m_time->text() != text) {
    m_time->setText(text);
  }
}

// With a maximum of 2000 over 200 pixels, 100 and 103 both fall on pixel 10, so nothing moves; 110
// falls on pixel 11.
bool PositionControls::HandleMoves(int maximum, int from, int to, int span) {
  if (from == to) return false;
  // Without any travel to compare pixels on, a changed value counts as a move, so it is not held
  // back.
  if (span <= 0 || maximum <= 0) return true;
  return QStyle::sliderPositionFromValue(0, maximum, from, span) !=
         QStyle::sliderPositionFromValue(0, maximum, to, span);
}

void PositionControls::setOutputText(const QString& text) {
  m_output->setText(text);
  m_output->setToolTip(text);
  m_output->setVisible(!text.isEmpty());
}

void PositionControls::pauseClicked() {
  m_player.setPaused(!m_player.isPaused());
  refresh();
}

void PositionControls::sliderReleased() {
  // kSteps is a double, so the tenths survive: 123 seeks to 12.3 s. The slider is no longer down
  // here, so refresh() may place the handle again.
  m_player.seek(m_slider->value() / kSteps);
  refresh();
}

}  // namespace sorvel::dubbing
