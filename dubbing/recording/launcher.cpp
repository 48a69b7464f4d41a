#include <algorithm>
#include <memory>

#include "core/gap.h"

#include "desktop/qtdesktop.h"
#include "dubbing/handover.h"
#include "dubbing/player/mpvdevices.h"
#include "dubbing/player/mpvplayer.h"
#include "dubbing/player/precisetimer.h"
#include "dubbing/recording/playform.h"

namespace sorvel::dubbing {

namespace {

class PlayFormLauncher final : public RecordingLauncher {
 public:
  PlayFormLauncher(DesktopServices& desktop, const FileSystem& fs) : m_desktop(desktop), m_fs(fs) {}

  void open(MainWindowLink& main) override {
    MpvPlayer::Options options;
    const playback::OutputChoice output = main.outputChoice();
    options.audioDevice = output.device;
    options.outputRate = output.rate;
    // The list's gap, within the bounds any gap has.
    options.gapMilliseconds =
        std::clamp(main.transitions().gapMilliseconds, kMinGapMilliseconds, kMaxGapMilliseconds);
    auto* player = new MpvPlayer(options);
    auto* timer = new PreciseTimer;
    auto* form = new PlayForm(*player, *timer, m_desktop, m_fs, main);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // The player and the timer go with the window, after it.
    player->setParent(form);
    timer->setParent(form);

    // While the main window is hidden, boxes belong to the recording window.
    ui::LendDialogsTo(form, m_desktop);
    form->open();
  }

  std::vector<playback::AudioDevice> audioDevices() override { return ListAudioDevices(); }

 private:
  DesktopServices& m_desktop;
  const FileSystem& m_fs;
};

}  // namespace

std::unique_ptr<RecordingLauncher> MakeRecordingLauncher(DesktopServices& desktop,
                                                         const FileSystem& fs) {
  return std::make_unique<PlayFormLauncher>(desktop, fs);
}

}  // namespace sorvel::dubbing
