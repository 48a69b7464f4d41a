#include "desktop/statusbar.h"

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

  // Once a second: the panel then never lags the clock by more than that,
  // and a clock that jumps (suspend, a time change) is followed at once.
  m_timer = new QTimer(this);
  m_timer->setInterval(1000);
  connect(m_timer, &QTimer::timeout, this, &SongCountStatusBar::showClock);
  m_timer->start();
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
}

}  // namespace sorvel::ui
