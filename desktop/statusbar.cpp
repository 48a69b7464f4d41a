#include "desktop/statusbar.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QTimer>

#include <utility>

#include "core/playlist/playlist.h"

namespace sorvel::ui {

namespace {

QLabel* Panel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setContentsMargins(4, 0, 4, 0);
  return label;
}

}  // namespace

SongCountStatusBar::SongCountStatusBar(QWidget* parent)
    : QStatusBar(parent), m_clock([] { return QDateTime::currentDateTime(); }) {
  setSizeGripEnabled(false);
  m_date = Panel("panelDate", this);
  m_time = Panel("panelTime", this);
  m_count = Panel("panelSongCount", this);
  addWidget(m_date);
  addWidget(m_time);
  m_total = Panel("panelTotal", this);
  m_remaining = Panel("panelRemaining", this);
  addWidget(m_count, 1);
  addWidget(m_total);
  addWidget(m_remaining);
  m_total->hide();
  m_remaining->hide();
  setSongCount(0);

  // The panels show minutes: one wake-up at the start of each minute, on
  // time (a coarse timer may be seconds late over a minute). The timer runs
  // on the monotonic clock, which a suspend stops, so the panels are also
  // brought up to date whenever the program becomes active or the bar shown.
  m_timer = new QTimer(this);
  m_timer->setSingleShot(true);
  m_timer->setTimerType(Qt::PreciseTimer);
  connect(m_timer, &QTimer::timeout, this, &SongCountStatusBar::showClock);
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) showClock();
          });
  showClock();
}

int MillisecondsToNextMinute(const QTime& time) {
  return 60000 - (time.second() * 1000 + time.msec());
}

int SongCountStatusBar::nextUpdateMilliseconds() const {
  return m_timer->remainingTime();
}

void SongCountStatusBar::showEvent(QShowEvent* event) {
  QStatusBar::showEvent(event);
  showClock();
}

void SongCountStatusBar::setSongCount(int count) {
  m_count->setText(QString::fromStdString(SongCountText(count)));
}

void SongCountStatusBar::setRunTexts(const QString& total, const QString& remaining, bool over) {
  m_total->setText(total);
  m_total->setVisible(!total.isEmpty());
  m_remaining->setText(remaining);
  m_remaining->setVisible(!remaining.isEmpty());
  m_over = over && !remaining.isEmpty();
  QPalette palette = m_count->palette();
  if (m_over) palette.setColor(QPalette::WindowText, Qt::red);
  m_remaining->setPalette(palette);
}

QString SongCountStatusBar::dateText() const {
  return m_date->text();
}
QString SongCountStatusBar::timeText() const {
  return m_time->text();
}
QString SongCountStatusBar::songCountText() const {
  return m_count->text();
}
QString SongCountStatusBar::totalText() const {
  return m_total->text();
}
QString SongCountStatusBar::remainingText() const {
  return m_remaining->isHidden() ? QString() : m_remaining->text();
}

void SongCountStatusBar::setClock(Clock clock) {
  m_clock = std::move(clock);
  showClock();
}

void SongCountStatusBar::showClock() {
  const QDateTime now = m_clock();
  const QLocale locale;
  const QString date = locale.toString(now.date(), QLocale::ShortFormat);
  const QString time = locale.toString(now.time(), QLocale::ShortFormat);
  if (m_date->text() != date) m_date->setText(date);
  if (m_time->text() != time) m_time->setText(time);
  m_timer->start(MillisecondsToNextMinute(now.time()));
}

}  // namespace sorvel::ui
