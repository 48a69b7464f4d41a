#include "dubbing/handover.h"

// Stands in for the recording window where it is not built: the run cannot
// take place, so the main window comes back at once.
namespace sorvel::dubbing {

namespace {

class ShowMainAgain final : public RecordingLauncher {
 public:
  explicit ShowMainAgain(DesktopServices& desktop) : m_desktop(desktop) {}
  void open(MainWindowLink& main) override {
    m_desktop.message("この版には録音ウィンドウがありません。", MsgIcon::Information,
                      MsgButtons::Ok);
    main.showMain();
  }

 private:
  DesktopServices& m_desktop;
};

}  // namespace

std::unique_ptr<RecordingLauncher> MakeRecordingLauncher(DesktopServices& desktop) {
  return std::make_unique<ShowMainAgain>(desktop);
}

}  // namespace sorvel::dubbing
