#pragma once

#include <QDateTime>
#include <QStatusBar>

#include <functional>

class QLabel;
class QTimer;

// The main windows' status bar: panel 1 the current date (short form),
// panel 2 the current time, both kept current by the bar's own timer, and
// panel 3 the song count ("全0曲" at start), panel 4 the run's length and
// panel 5 what is left of the medium, shown only while it has a text. The
// panels' object names are "panelDate", "panelTime", "panelSongCount",
// "panelTotal" and "panelRemaining".
namespace sorvel::ui {

// From `time` to the start of the next minute, 1 to 60,000 ms: when a clock
// that shows minutes next changes.
int MillisecondsToNextMinute(const QTime& time);

class SongCountStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  using Clock = std::function<QDateTime()>;

  explicit SongCountStatusBar(QWidget* parent = nullptr);

  // Writes SongCountText(count) into the third panel.
  void setSongCount(int count);

  // Panel 4 and panel 5; an empty `remaining` hides panel 5, `over` shows it in red.
  void setRunTexts(const QString& total, const QString& remaining, bool over);

  QString dateText() const;
  QString timeText() const;
  QString songCountText() const;
  QString totalText() const;
  QString remainingText() const;  // empty while hidden
  bool remainingIsRed() const { return m_over; }

  // Where the date and time come from; the system clock unless a test sets
  // another. Takes effect at once.
  void setClock(Clock clock);

  // When the panels are next brought up to date, in ms from now.
  int nextUpdateMilliseconds() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showClock();

  QLabel* m_date = nullptr;
  QLabel* m_time = nullptr;
  QLabel* m_count = nullptr;
  QLabel* m_total = nullptr;
  QLabel* m_remaining = nullptr;
  bool m_over = false;
  QTimer* m_timer = nullptr;
  Clock m_clock;
};

}  // namespace sorvel::ui
