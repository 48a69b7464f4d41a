/*
 * Connects two check items, the settings store, the scanner and a progress bar. Turning an item on
 * stores the choice and scans the list last given to scan(); the scanner's callback then keeps the
 * bar current. Menu items, bar and scanner may each be absent, so the methods test for them before
 * use.
 */
#include "dubbing/loudnessoptions.h"

#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>

#include "desktop/qtext.h"

namespace sorvel::dubbing {

namespace {

constexpr const char* kLevelTestKey = "LevelTest";
constexpr const char* kNormalizeKey = "Normalize";

bool IsOn(const QAction* action) {
  return action && action->isChecked();
}

bool Same(const std::string& a, const char* b) {
  return QString::fromStdString(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

LoudnessOptions::LoudnessOptions(LoudnessScanner* scanner, iniMente& settings, QObject* parent)
    : QObject(parent), m_scanner(scanner), m_settings(settings) {
  // The scanner now holds `this`; it must outlive this object, whose destructor takes the callback
  // back.
  if (m_scanner) m_scanner->onProgress = [this] { showProgress(); };
}

LoudnessOptions::~LoudnessOptions() {
  if (m_scanner) m_scanner->onProgress = nullptr;
}

void LoudnessOptions::addMenuItems(QMenu& menu) {
  m_levelTest = menu.addAction(tr("音量調整は最も大きい部分で行う"));
  m_levelTest->setObjectName(QStringLiteral("MenuOptionLevelTest"));
  m_levelTest->setCheckable(true);
  // toggled() also fires on a setChecked() from code, hence the blockers in readSettings().
  // Turning the item off only stores "first"; it does not stop a running scan.
  connect(m_levelTest, &QAction::toggled, this, [this](bool on) {
    m_settings.SetiniValue(kLevelTestKey, on ? "loudest" : "first");
    if (on) scan(m_paths);
  });

  m_normalize = menu.addAction(tr("曲ごとの音量をそろえる"));
  m_normalize->setObjectName(QStringLiteral("MenuOptionNormalize"));
  m_normalize->setCheckable(true);
  connect(m_normalize, &QAction::toggled, this, [this](bool on) {
    m_settings.SetiniValue(kNormalizeKey, on ? "on" : "off");
    if (on) scan(m_paths);
  });
}

void LoudnessOptions::addProgress(QStatusBar& bar) {
  m_progress = new QProgressBar(&bar);
  m_progress->setObjectName(QStringLiteral("panelLoudnessScan"));
  m_progress->setTextVisible(true);
  m_progress->setMaximumHeight(bar.height());
  m_progress->setFixedWidth(120);
  bar.addPermanentWidget(m_progress);
  // Sets the bar's first state: hidden when idle, filled in if a scan is already running.
  showProgress();
}

void LoudnessOptions::readSettings() {
  // Anything but the other word keeps the first song's Step 1 and the songs
  // as they are, as without these settings.
  const bool loudest = Same(m_settings.GetiniValue(kLevelTestKey), "loudest");
  // The comparison ignores case, so "ON" counts as on; a missing or unknown value counts as off.
  const bool normalize = Same(m_settings.GetiniValue(kNormalizeKey), "on");
  // Reading is not choosing: the store keeps what it holds (or lacks).
  const QSignalBlocker a(m_levelTest), b(m_normalize);
  // With the signals blocked no scan starts either; the restored options take effect at the next
  // scan() call.
  if (m_levelTest) m_levelTest->setChecked(loudest);
  if (m_normalize) m_normalize->setChecked(normalize);
}

void LoudnessOptions::scan(const std::vector<std::string>& paths) {
  // The toggled handlers pass m_paths itself, which needs no copy. The list is stored ahead of the
  // test below so that an option turned on later finds it.
  if (&paths != &m_paths) m_paths = paths;
  // Decoding every song costs minutes of processor time that only these two
  // options have a use for.
  if (!m_scanner || paths.empty() || !(IsOn(m_levelTest) || IsOn(m_normalize))) return;
  m_scanner->scan(paths);
  // Updates the bar at once instead of waiting for the scanner's first callback.
  showProgress();
}

// Before addMenuItems() there is no item to ask, and the answer is First.
loudness::LevelTest LoudnessOptions::levelTest() const {
  return m_levelTest && m_levelTest->isChecked() ? loudness::LevelTest::Loudest
                                                 : loudness::LevelTest::First;
}

bool LoudnessOptions::normalize() const {
  return m_normalize && m_normalize->isChecked();
}

std::string LoudnessOptions::ProgressText(const LoudnessScanner::Progress& progress) {
  return ui::ToUtf8(tr("測定中 %1/%2").arg(progress.done).arg(progress.total));
}

// The callback is set in the constructor, so this can run before addProgress() has made the bar.
void LoudnessOptions::showProgress() {
  if (!m_progress) return;
  const LoudnessScanner::Progress progress =
      m_scanner ? m_scanner->progress() : LoudnessScanner::Progress{};
  m_progress->setVisible(progress.busy());
  if (!progress.busy()) return;
  // With 3 of 12 songs done the range is 0 to 12 and the value 3, a quarter of the bar.
  m_progress->setRange(0, progress.total);
  m_progress->setValue(progress.done);
  m_progress->setFormat(ui::FromUtf8(ProgressText(progress)));
}

}  // namespace sorvel::dubbing
