// The entry point of the recording module (see moduleloader.h).
#include <QtGlobal>

#include "desktop/translations.h"
#include "dubbing/recording/moduleloader.h"

extern "C" Q_DECL_EXPORT sorvel::dubbing::RecordingLauncher* sorvel_make_recording_launcher(
    sorvel::DesktopServices& desktop, const sorvel::FileSystem& fs) {
  sorvel::ui::FollowProgramLanguage();
  return sorvel::dubbing::MakeRecordingLauncher(desktop, fs).release();
}
