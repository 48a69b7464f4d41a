#include "dubbing/recording/playform.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/loudness/joined.h"
#include "core/loudness/levelplan.h"
#include "core/medium/progress.h"
#include "core/paths.h"
#include "core/playback/schedule.h"
#include "core/playlist/playable.h"
#include "core/playlist/playlist.h"
#include "core/translate.h"
#include "desktop/captionfit.h"
#include "desktop/colours.h"
#include "desktop/playlistview.h"
#include "desktop/qtext.h"
#include "desktop/twips.h"
#include "dubbing/recording/levelmeter.h"
#include "dubbing/recording/positioncontrols.h"
#include "dubbing/recording/runprogress.h"

namespace sorvel::dubbing {

namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& tip,
                    const QRect& place) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setToolTip(tip);
  button->setGeometry(place);
  return button;
}

const QSize kWindowSize = ui::TwipsSize(6255, 4665);

// A number of the list as the window shows it: "01" .. "99".
QString TwoDigits(int number) {
  return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// "01/05 : Artist - Title" in one of the window's patterns: %1 the song's
// number, %2 the count, %3 the song's name.
QString SongLine(const QString& pattern, int songNumber, int songCount, const std::string& name) {
  return pattern.arg(TwoDigits(songNumber + 1), TwoDigits(songCount), ui::FromUtf8(name));
}

}  // namespace

PlayForm::PlayForm(Player& player, Timer& delayTimer, DesktopServices& desktop,
                   const FileSystem& fs, MainWindowLink& main, QWidget* parent)
    : QWidget(parent),
      m_player(player),
      m_delayTimer(delayTimer),
      m_desktop(desktop),
      m_fs(fs),
      m_main(main) {
  buildView();
  m_player.onEndOfStream = [this] { MediaPlayer_EndOfStream(); };
  m_player.onCannotPlay = [this](const std::string& path) { songCannotBePlayed(path); };
  m_player.onNoSoundOutput = [this] { noSoundOutput(); };
  m_player.onDeviceMissing = [this](const std::string& device) { outputMissing(device); };
  // The progress follows on its own tick (m_progressTick), and at every
  // song and gap.
  m_player.onStatusChanged = [this] {
    m_mediaPlayer->refresh();
    showSongState();
  };
  m_player.onLevels = [this](double left, double right) { m_levelMeter->feed(left, right); };
  auto steady = std::make_shared<QElapsedTimer>();
  steady->start();
  m_clock = [steady] { return steady->elapsed(); };
  m_delayTimer.onTimeout = [this] { DelayTimer_Timer(); };
}

PlayForm::~PlayForm() {
  m_delayTimer.stop();
  m_delayTimer.onTimeout = nullptr;
  m_player.onEndOfStream = nullptr;
  m_player.onCannotPlay = nullptr;
  m_player.onNoSoundOutput = nullptr;
  m_player.onDeviceMissing = nullptr;
  m_player.onStatusChanged = nullptr;
  m_player.onLevels = nullptr;
  releaseScan();
}

void PlayForm::buildView() {
  setObjectName(QStringLiteral("PlayForm"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(tr("録音"));
  setFixedSize(kWindowSize);

  m_playListClone = new ui::PlayListView(this);
  m_playListClone->setObjectName(QStringLiteral("PlayListClone"));
  m_playListClone->setGeometry(ui::TwipsRect(120, 120, 4215, 2580));
  m_playListClone->setColors(QColor(83, 145, 206), Qt::white);
  m_playListClone->setToolTip(tr("曲順リストです"));
  m_playListClone->listView()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_playListClone->listView(), &QWidget::customContextMenuRequested, this,
          &PlayForm::showListMenu);

  m_messageArea = new QLineEdit(this);
  m_messageArea->setObjectName(QStringLiteral("MessageArea"));
  m_messageArea->setGeometry(ui::TwipsRect(120, 3960, 6015, 270));
  m_messageArea->setReadOnly(true);
  m_messageArea->setFocusPolicy(Qt::NoFocus);
  ui::SetColours(m_messageArea, QColor(72, 113, 153), Qt::white);
  m_messageArea->setToolTip(tr("演奏中の曲情報です"));

  m_mediaPlayer = new PositionControls(m_player, this);
  m_mediaPlayer->setObjectName(QStringLiteral("MediaPlayer"));
  m_mediaPlayer->setGeometry(ui::TwipsRect(120, 2760, 4290, 1050));
  m_mediaPlayer->setToolTip(tr("再生位置などの調整が行えます。注意してください"));
  // In the strip between the position controls and MessageArea.
  m_levelMeter = new LevelMeter(this);
  m_levelMeter->setGeometry(ui::TwipsRect(120, 3818, 4290, 130));

  m_btnTestEnd =
      Button(this, "btnTestEnd", tr("音量調整を終了する"),
             tr("音量調整を終了し、ダビング段階に入ります"), ui::TwipsRect(4560, 240, 1335, 660));
  connect(m_btnTestEnd, &QPushButton::clicked, this, &PlayForm::btnTestEnd_Click);
  m_btnPlay =
      Button(this, "btnPlay", tr("ダビングを開始する"),
             tr("このボタンを押した瞬間から録音が始まります"), ui::TwipsRect(4560, 960, 1335, 735));
  m_btnPlay->setEnabled(false);
  connect(m_btnPlay, &QPushButton::clicked, this, &PlayForm::btnPlay_Click);

  m_fraControl = new QGroupBox(tr("例外的な操作"), this);
  m_fraControl->setObjectName(QStringLiteral("fraControl"));
  m_fraControl->setGeometry(ui::TwipsRect(4440, 1920, 1575, 1935));
  // The caption sits on the frame's top line, which runs through its middle,
  // so the buttons at their places lie inside the frame.
  m_fraControl->setStyleSheet(
      QStringLiteral("QGroupBox#fraControl { border: 1px solid palette(mid); border-radius: 2px;"
                     " margin-top: %1px; }"
                     "QGroupBox#fraControl::title { subcontrol-origin: margin; left: 6px;"
                     " padding: 0px 2px; }")
          .arg(QFontMetrics(m_fraControl->font()).height() / 2));
  m_btnNextSong =
      Button(m_fraControl, "btnNextSong", tr("次の曲に飛ばす"),
             tr("現在の曲を強制的に終了し、次の曲に進めます"), ui::TwipsRect(120, 240, 1335, 735));
  connect(m_btnNextSong, &QPushButton::clicked, this, &PlayForm::btnNextSong_Click);
  m_btnQuit = Button(m_fraControl, "btnQuit", tr("曲順画面に戻る"),
                     tr("録音を取りやめ、プレイリスト(曲順リスト)編集画面に戻ります"),
                     ui::TwipsRect(120, 1080, 1335, 735));
  connect(m_btnQuit, &QPushButton::clicked, this, &PlayForm::btnQuit_Click);

  // Below MessageArea: the whole run's progress, shown from Step 2 on.
  m_progress = new RunProgressBar(this);
  m_progress->setObjectName(QStringLiteral("RunProgress"));
  m_progress->setGeometry(ui::TwipsRect(120, 4290, 6015, 255));
  m_progress->setRange(0, 1000);
  m_progress->hide();
  // Four times a second and more: a song's position moves on its own.
  m_progressTick = new QTimer(this);
  m_progressTick->setInterval(200);
  connect(m_progressTick, &QTimer::timeout, this, [this] {
    showProgress();
    showSongState();
  });
}

// m_gapStart is a reading of this clock; exchanging it during a gap would mix two time scales in
// showProgress.
void PlayForm::setClock(std::function<std::int64_t()> clock) {
  m_clock = std::move(clock);
}

void PlayForm::open() {
  show();
  // The load's message box is centred over this window, so it waits until
  // the window is on the screen where the window manager placed it: shown
  // before that, it lands in a corner of the screen.
  auto* wait = new QTimer(this);
  // 100 polls of 15 ms: the wait ends after about 1.5 seconds at the latest.
  wait->setInterval(15);
  auto polls = std::make_shared<int>(0);
  auto last = std::make_shared<QRect>();
  connect(wait, &QTimer::timeout, this, [this, wait, polls, last] {
    const QRect now = frameGeometry();
    // Placed means exposed and not moved since the previous poll. The first poll has only an empty
    // rectangle to compare with, so it takes at least two.
    const bool placed = windowHandle() && windowHandle()->isExposed() && now == *last;
    *last = now;
    // A window manager that never says is not waited for longer.
    if (!placed && ++*polls < 100) return;
    // Stopped before Form_Load, which stays in its message box until answered; deleteLater alone
    // could leave the timer ticking behind it.
    wait->deleteLater();
    wait->stop();
    Form_Load();
  });
  wait->start();
}

void PlayForm::Form_Load() {
  if (m_loaded || m_unloaded) return;
  m_loaded = true;
  m_songNumber = 0;
  m_playListClone->setHorizontalExtent(1000);
  m_player.applySettings();

  // Japanese faces have tall lines: a caption may need smaller type to fit.
  // Qt breaks a button's text at each line feed.
  ui::SetFittedCaption(m_btnTestEnd, tr("Step 1\n　音量調整を\n　終了する"));
  m_btnTestEnd->setEnabled(true);
  ui::SetFittedCaption(m_btnPlay, tr("Step 2\n　ダビングを\n　開始する"));
  m_btnPlay->setEnabled(false);
  ui::SetFittedCaption(m_btnNextSong, tr("次の曲に\n飛ばす"));
  m_btnNextSong->setEnabled(false);
  ui::SetFittedCaption(m_btnQuit, tr("曲順画面に\n戻る"));

  m_tag.emplace();
  m_options = m_main.recordingOptions();

  m_paths = m_main.paths();
  // The player's gap is the list's (the launcher made it so); the joins are the list's.
  m_transitions = {m_player.gapMilliseconds(), m_main.transitions().joinedToNext};
  m_playListClone->playList().ReplaceAll(m_paths, m_transitions.joinedToNext);

  m_run = m_main.recordingRun();
  m_run.songs.resize(m_paths.size());
  planSides();

  // The chosen output or none: a recording never goes elsewhere unasked.
  if (const std::string missing = m_player.missingDevice(); !missing.empty()) {
    outputMissing(missing);
    return;
  }
  const std::string output = m_player.outputDescription();
  if (!output.empty()) {
    const QString text = tr("出力: %1").arg(ui::FromUtf8(output));
    m_messageArea->setText(text);
    m_mediaPlayer->setOutputText(text);
  }

  m_desktop.message(ui::ToUtf8(tr("音量調整を開始します。")), MsgIcon::Information, MsgButtons::Ok,
                    ui::ToUtf8(tr("音量調整開始の確認")));
  // The box may have been answered after the window was closed.
  if (m_unloaded) return;
  m_volumeTest = true;
  m_levelMeter->resetClip();
  startLevelTest();
}

int PlayForm::measuredSongs() const {
  int measured = 0;
  for (int i = 0; i < songCount(); ++i) {
    measured += m_options.scanner->result(songPath(i)) ? 1 : 0;
  }
  return measured;
}

void PlayForm::startLevelTest() {
  const bool usesScan = m_options.scanner && (m_options.levelTest == loudness::LevelTest::Loudest ||
                                              m_options.normalize);
  if (usesScan && measuredSongs() < songCount()) {
    // Waits for the scan; btnQuit and btnTestEnd still work meanwhile.
    m_waitingForScan = true;
    if (!m_scanHooked) {
      m_scanHooked = true;
      m_mainScanProgress = m_options.scanner->onProgress;
      m_options.scanner->onProgress = [this] {
        if (m_mainScanProgress) m_mainScanProgress();
        scanProgressed();
      };
    }
    m_options.scanner->scan(m_paths);
    showScanWaiting();
    return;
  }
  m_waitingForScan = false;
  applyGains();
  if (!m_options.scanner || m_options.levelTest != loudness::LevelTest::Loudest) {
    PlaySong(m_songNumber);
    return;
  }
  std::vector<loudness::Loudness> results;
  results.reserve(m_paths.size());
  for (int i = 0; i < songCount(); ++i) {
    results.push_back(m_options.scanner->result(songPath(i)).value_or(loudness::Undecodable()));
  }
  // As applyGains sets them: none unless evened out.
  const std::vector<double> gains =
      m_options.normalize ? songGains() : std::vector<double>(results.size(), 0.0);
  const loudness::LevelTestPlan plan = PlanLevelTest(loudness::LevelTest::Loudest, results, gains);
  if (!plan.loop) {
    PlaySong(m_songNumber);  // nothing could be measured: the first song, as without the option
    return;
  }
  const std::string path = songPath(plan.song);
  const QString text = tr("音量調整: %1 (%2〜)")
                           .arg(ui::FromUtf8(SongName(path, *m_tag, m_fs, m_main.songTags())),
                                ui::FromUtf8(loudness::MinutesSeconds(plan.startSeconds)));
  setWindowTitle(text);
  m_messageArea->setText(text + ui::FromUtf8(gainText(path)));
  m_player.setLoop(path, plan.startSeconds, plan.lengthSeconds);
}

// Called on closing and again by the destructor; the cleared m_scanHooked makes the second call
// harmless to a handler set in between.
void PlayForm::releaseScan() {
  // The main window hears of the scan again as before.
  if (m_scanHooked && m_options.scanner) m_options.scanner->onProgress = m_mainScanProgress;
  m_scanHooked = false;
  m_waitingForScan = false;
}

void PlayForm::scanProgressed() {
  // The scan can go on after Step 1 was ended or the window closed; its reports must not start a
  // song then.
  if (!m_waitingForScan || m_unloaded || !m_volumeTest) return;
  startLevelTest();
}

void PlayForm::showScanWaiting() {
  m_messageArea->setText(tr("測定中 %1/%2").arg(measuredSongs()).arg(songCount()));
}

void PlayForm::applyGains() {
  if (!m_options.normalize || !m_options.scanner) return;
  const std::vector<double> gains = songGains();
  for (int i = 0; i < songCount(); ++i) {
    const std::string path = songPath(i);
    if (m_options.scanner->result(path)) m_player.setSongGain(path, gains[i]);
  }
}

// One gain for the songs joined into one piece, from the piece measured as a
// whole: a step in level where one song runs into the next would be heard.
std::vector<double> PlayForm::songGains() const {
  std::vector<double> gains(m_paths.size(), 0.0);
  for (int first = 0; first < songCount();) {
    int last = first;
    while (last + 1 < songCount() && gapAfter(last) == 0) ++last;
    std::vector<loudness::Loudness> piece;
    for (int i = first; i <= last; ++i) {
      piece.push_back(m_options.scanner->result(songPath(i)).value_or(loudness::Undecodable()));
    }
    const double gain = loudness::EveningOutGain(loudness::JoinedLoudness(piece));
    for (int i = first; i <= last; ++i) gains[i] = gain;
    first = last + 1;
  }
  return gains;
}

std::string PlayForm::gainText(const std::string& path) const {
  if (!m_options.normalize || !m_options.scanner) return {};
  const auto result = m_options.scanner->result(path);
  if (!result || !result->decodable) return {};
  const auto at = std::find(m_paths.begin(), m_paths.end(), path);
  if (at == m_paths.end()) return {};
  return "  " + loudness::GainText(songGains()[static_cast<std::size_t>(at - m_paths.begin())]);
}

std::string PlayForm::songPath(int position) const {
  return position >= 0 && position < songCount() ? m_paths[static_cast<std::size_t>(position)]
                                                 : std::string();
}

int PlayForm::gapAfter(int position) const {
  return playback::GapAfter(m_transitions, position, songCount());
}

std::string PlayForm::SongName(const std::string& path, ID3Tag& tag, const FileSystem& fs,
                               const SongTagReader* tags) {
  if (tag.GetID3Tag(path, fs)) return tag.Artist + " - " + tag.Title;
  if (tags) {
    if (const std::optional<SongTags> read = tags->tags(path); read && !read->artistTitle().empty())
      return read->artistTitle();
  }
  return path::BaseNamePart(path);
}

std::string PlayForm::Describe(int songNumber, int songCount, const std::string& path, ID3Tag& tag,
                               const FileSystem& fs, const SongTagReader* tags) {
  return ui::ToUtf8(
      SongLine(tr("%1/%2 : %3  :再生中"), songNumber, songCount, SongName(path, tag, fs, tags)));
}

void PlayForm::PlaySong(std::int16_t ListNumber) {
  const std::string path = songPath(ListNumber);
  // The numbers are the current song's; every caller passes it.
  const std::string name = SongName(path, *m_tag, m_fs, m_main.songTags());
  const QString description = SongLine(tr("%1/%2 : %3  :再生中"), m_songNumber, songCount(), name);
  m_title = description;
  m_pausedTitle = SongLine(tr("%1/%2 : %3  :一時停止中"), m_songNumber, songCount(), name);
  m_songMessage = description + ui::FromUtf8(gainText(path));
  m_pauseShown = false;
  m_markShown.clear();
  setWindowTitle(m_title);
  m_messageArea->setText(m_songMessage);
  // Where the run is, in the list.
  if (m_step2) m_playListClone->playList().select(ListNumber);
  if (!IsPlayableSong(path, m_fs)) {
    songCannotBePlayed(path);
    return;
  }
  // The level test plays one song, never into the next.
  const int gap = m_step2 ? gapAfter(ListNumber) : m_transitions.gapMilliseconds;
  m_player.setGapAfter(gap);
  m_player.setFileName(path);
  m_gapGiven = gap;
  // A joined song has the next queued at once, behind its last sample.
  if (const std::string next = songPath(ListNumber + 1);
      m_step2 && gap == 0 && IsPlayableSong(next, m_fs)) {
    m_player.setGapAfter(gapAfter(ListNumber + 1));
    m_player.prepare(next);
    m_gapGiven = gapAfter(ListNumber + 1);
  }
  showProgress();
}

void PlayForm::MediaPlayer_EndOfStream() {
  if (!m_loaded || m_unloaded) return;
  m_messageArea->clear();
  m_player.applySettings();
  if (m_volumeTest) return;
  ++m_songNumber;
  if (m_songNumber < songCount()) {
    if (m_songNumber == m_sideB && !m_tapeTurned) {
      if (!turnTheTape()) return;
      // Side B starts with a leader, also where the turn cuts a piece of
      // joined songs; such a song starts afresh once the leader is over.
      const bool joined = gapAfter(m_songNumber - 1) == 0;
      startGap(playback::GapAfter(m_transitions, -1, songCount()), !joined);
      return;
    }
    if (gapAfter(m_songNumber - 1) == 0) {
      // The next song's first sample is being heard: the recorder saw no
      // silence, so the user marks the track by hand, now.
      PlaySong(m_songNumber);
      if (m_unloaded || m_delayTimer.isActive()) return;
      m_markNowAt = m_clock();
      showSongState();
      return;
    }
    startGap(gapAfter(m_songNumber - 1), true);
  } else {
    btnQuit_Click();
  }
}

void PlayForm::startGap(int milliseconds, bool prepareNext) {
  m_messageArea->setText(tr("曲間:無音中"));
  m_gapStart = m_clock();
  m_delayTimer.start(milliseconds);
  // Lets the player line the next song up behind the gap: behind the silence
  // it put after the last song it was given. Where that song was joined to
  // one that never reached the player (it could not be played), there is no
  // such silence, and the next song would follow at once: it starts afresh
  // when the timer is over instead, after the whole gap.
  if (const std::string next = songPath(m_songNumber);
      prepareNext && m_gapGiven > 0 && IsPlayableSong(next, m_fs)) {
    m_player.setGapAfter(gapAfter(m_songNumber));
    m_player.prepare(next);
    m_gapGiven = gapAfter(m_songNumber);
  }
  showProgress();
}

void PlayForm::showSongState() {
  const bool playing = m_step2 && !m_unloaded && !m_delayTimer.isActive() && !m_waitingForTape &&
                       m_songNumber < songCount() && !m_title.isEmpty() &&
                       m_player.fileName() == songPath(m_songNumber);
  if (!playing) return;
  QString text = m_songMessage;
  QString title = m_title;
  if (m_player.isPaused()) {
    // A pause is silence on the recording: the recorder would mark a track
    // in the middle of the song, or stop, unless it is paused too.
    text = tr("一時停止中: 録音機も一時停止してください");
    title = m_pausedTitle;
  } else if (m_markNowAt >= 0 && m_clock() - m_markNowAt < 2000) {
    text = tr("トラックマーク: 今");
  } else {
    m_markNowAt = -1;
    // The last three seconds before a joined song ends, counted down.
    const double left = m_player.duration() - m_player.position();
    if (gapAfter(m_songNumber) == 0 && m_songNumber + 1 < songCount() && m_player.duration() > 0 &&
        left > 0 && left <= 3.0) {
      text = tr("トラックマーク %1").arg(static_cast<int>(std::ceil(left)));
    }
  }
  if (m_messageArea->text() != text) m_messageArea->setText(text);
  if (windowTitle() != title) setWindowTitle(title);
}

void PlayForm::planSides() {
  m_sideB = -1;
  if (!m_run.medium || !m_run.medium->tape()) return;
  const medium::RunPlan plan =
      medium::PlanRun(m_run.songs, medium::GapsOf(m_transitions), *m_run.medium, m_startAt);
  if (plan.sides[0].count > 0 && plan.sides[1].count > 0) m_sideB = plan.sides[1].first;
}

void PlayForm::showListMenu(const QPoint& at) {
  const QModelIndex index = m_playListClone->listView()->indexAt(at);
  if (!index.isValid() || !m_loaded || m_unloaded) return;
  const int position = index.row();
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("ListMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  connect(menu->addAction(tr("この曲から録音する")), &QAction::triggered, this,
          [this, position] { recordFrom(position); });
  menu->popup(m_playListClone->listView()->viewport()->mapToGlobal(at));
}

// A new take: Step 2 (again) from the song chosen, once the user starts it.
void PlayForm::recordFrom(int position) {
  if (position < 0 || position >= songCount() || m_unloaded) return;
  if (m_step2) {
    m_delayTimer.stop();
    m_player.setFileName({});
    m_step2 = false;
    m_progressTick->stop();
    m_progress->hide();
    m_btnNextSong->setEnabled(false);
  }
  m_startAt = position;
  m_tapeTurned = false;
  m_markNowAt = -1;
  planSides();
  m_playListClone->playList().select(position);
  m_messageArea->setText(tr("%1 曲目から録音します").arg(TwoDigits(position + 1)));
  if (!m_volumeTest && !m_waitingForScan) m_btnPlay->setEnabled(true);
}

// Side A is full: the tape stops where its last song ends, and side B starts
// with a gap as its leader once the user has turned the tape. False when the
// run is over instead.
bool PlayForm::turnTheTape() {
  m_tapeTurned = true;
  m_player.setFileName({});
  m_messageArea->setText(tr("A面の録音が終わりました"));
  m_waitingForTape = true;
  showProgress();
  const MsgResult answer =
      m_desktop.message(ui::ToUtf8(tr("A面が終わりました。テープを裏返して録音を始めてから OK を"
                                      "押してください。")),
                        MsgIcon::Information, MsgButtons::OkCancel);
  m_waitingForTape = false;
  if (m_unloaded) return false;
  if (answer != MsgResult::Ok) {
    btnQuit_Click();
    return false;
  }
  return true;
}

void PlayForm::showProgress() {
  if (!m_step2 || m_unloaded) return;
  const int n = static_cast<int>(m_run.songs.size());
  // A song of unknown length counts what the player found once it plays.
  if (m_songNumber < n && !m_run.songs[m_songNumber].lengthMs && m_player.duration() > 0) {
    m_run.songs[m_songNumber].lengthMs = static_cast<std::int64_t>(m_player.duration() * 1000);
  }
  const bool inGap = m_delayTimer.isActive() || m_waitingForTape;
  const std::int64_t into = m_waitingForTape ? 0
                            : inGap          ? m_clock() - m_gapStart
                                    : static_cast<std::int64_t>(m_player.position() * 1000);
  const medium::Progress p = medium::RunProgress(m_run.songs, medium::GapsOf(m_transitions),
                                                 m_songNumber, inGap, into, m_startAt, m_sideB);
  // Only what changed: QProgressBar measures its text at every new value.
  const int value = p.totalMs > 0 ? static_cast<int>(p.elapsedMs * 1000 / p.totalMs) : 0;
  if (value != m_progress->value()) m_progress->setValue(value);
  if (const QString text = ui::FromUtf8(medium::ProgressText(p)); text != m_progress->format()) {
    m_progress->setFormat(text);
  }
}

void PlayForm::DelayTimer_Timer() {
  // The timer repeats; left running it would start the song again after another interval.
  m_delayTimer.stop();
  if (m_unloaded) return;
  PlaySong(m_songNumber);
}

void PlayForm::btnTestEnd_Click() {
  m_messageArea->setText(tr("Step1:音量調整終了"));
  setWindowTitle(tr("Step1:音量調整終了"));
  if (m_run.medium && m_run.medium->tape()) {
    // The sides as they will be recorded, before the recording starts.
    const medium::RunPlan plan =
        medium::PlanRun(m_run.songs, medium::GapsOf(m_transitions), *m_run.medium, m_startAt);
    std::string text = medium::SidePlanText(plan);
    const std::string tooLong = medium::TooLongText(plan, m_run.songs);
    if (!tooLong.empty()) text += "  " + tooLong;
    m_messageArea->setText(ui::FromUtf8(text));
  }
  m_player.setFileName({});
  m_volumeTest = false;
  m_waitingForScan = false;
  m_btnTestEnd->setEnabled(false);
  m_btnPlay->setEnabled(true);
}

void PlayForm::btnPlay_Click() {
  applyGains();  // songs measured since Step 1 was ended early
  m_levelMeter->resetClip();
  m_songNumber = static_cast<std::int16_t>(m_startAt);
  m_step2 = true;
  m_progress->show();
  m_progressTick->start();
  PlaySong(m_songNumber);
  m_btnPlay->setEnabled(false);
  m_btnNextSong->setEnabled(true);
}

void PlayForm::btnNextSong_Click() {
  // Stopping a song gives no end event, so the handler is called by hand and the run moves on by
  // exactly one. Pressed during a gap, this skips the song that was about to start and begins a
  // new gap.
  m_player.setFileName({});
  MediaPlayer_EndOfStream();
}

void PlayForm::btnQuit_Click() {
  m_player.setFileName({});
  // Must come before close(): Form_Unload closes the main window too if it finds it hidden, and
  // that would end the program.
  m_main.showMain();
  close();
}

void PlayForm::songCannotBePlayed(const std::string& path) {
  if (!m_loaded || m_unloaded) return;
  // Goes on as at the song's end, so that an unattended run never stalls.
  MediaPlayer_EndOfStream();
  if (m_unloaded) return;
  QString text = tr("再生できません: %1").arg(ui::FromUtf8(path::FileNamePart(path)));
  if (m_delayTimer.isActive()) text += QStringLiteral("  ") + tr("曲間:無音中");
  m_messageArea->setText(text);
}

void PlayForm::outputMissing(const std::string& device) {
  // Before the run, or while it plays; told once, and nothing plays on.
  if (m_unloaded || m_outputLost) return;
  m_outputLost = true;
  m_delayTimer.stop();
  m_player.setFileName({});
  m_desktop.message(
      text::Fill(ui::ToUtf8(tr("出力デバイス「%1」が見つかりません。録音できません。")), {device}),
      MsgIcon::Error, MsgButtons::Ok);
  // As when no sound output opens: back to the play list.
  if (!m_unloaded) btnQuit_Click();
}

void PlayForm::noSoundOutput() {
  if (!m_loaded || m_unloaded || m_outputLost) return;
  m_outputLost = true;
  m_delayTimer.stop();
  m_player.setFileName({});
  m_desktop.message(ui::ToUtf8(tr("サウンド出力を開けません。録音できません。")), MsgIcon::Error,
                    MsgButtons::Ok);
  // Nothing can be recorded: back to the play list, where the user can start
  // again once the sound output works.
  if (!m_unloaded) btnQuit_Click();
}

void PlayForm::closeEvent(QCloseEvent* event) {
  // Both the close box and btnQuit_Click's close() come through here, so the cleanup has one path.
  event->accept();
  Form_Unload();
}

void PlayForm::Form_Unload() {
  if (m_unloaded) return;
  // Set first, so that whatever the steps below set off finds the handlers already switched off.
  m_unloaded = true;
  releaseScan();
  m_progressTick->stop();
  m_delayTimer.stop();
  m_player.setFileName({});
  // Closed by its own close box: the main window is still hidden, and the
  // program ends with it.
  if (!m_main.isMainVisible()) m_main.closeMain();
}

// Coming back from a minimized or maximized state can leave another size behind.
void PlayForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) restoreSize();
}

void PlayForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  restoreSize();
}

void PlayForm::restoreSize() {
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  // resize() leads back here through resizeEvent; the comparison ends that round once the size is
  // right.
  if (size() != kWindowSize) resize(kWindowSize);
}

}  // namespace sorvel::dubbing
