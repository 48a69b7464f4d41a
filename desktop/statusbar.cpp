#include "desktop/statusbar.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLocale>

#include <utility>

#include "core/playlist/playlist.h"
#include "desktop/qtext.h"
#include "desktop/qttimer.h"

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

  // One wake-up when the shown time next changes: at the start of each
  // minute where the locale's short time shows minutes (ja_JP), each second
  // where it shows seconds too (C); on time (a coarse timer may be seconds
  // late over a minute). The timer runs
  // on the monotonic clock, which a suspend stops, so the panels are also
  // brought up to date whenever the program becomes active or the bar shown.
  m_ownTicker = std::make_unique<QtTimer>(Qt::PreciseTimer);
  setTicker(*m_ownTicker);
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) showClock();
          });
}

int MillisecondsToNextChange(const QTime& time, bool showsSeconds) {
  return showsSeconds ? 1000 - time.msec() : 60000 - (time.second() * 1000 + time.msec());
}

SongCountStatusBar::~SongCountStatusBar() {
  m_ticker->stop();
  m_ticker->onTimeout = nullptr;
}

void SongCountStatusBar::setTicker(Timer& ticker) {
  if (m_ticker) {
    m_ticker->stop();
    m_ticker->onTimeout = nullptr;
  }
  m_ticker = &ticker;
  m_ticker->onTimeout = [this] { showClock(); };
  showClock();
}

void SongCountStatusBar::showEvent(QShowEvent* event) {
  QStatusBar::showEvent(event);
  showClock();
}

void SongCountStatusBar::setSongCount(int count) {
  m_count->setText(FromUtf8(SongCountText(count)));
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
  const bool seconds = locale.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('s'));
  m_ticker->start(MillisecondsToNextChange(now.time(), seconds));
}

}  // namespace sorvel::ui
