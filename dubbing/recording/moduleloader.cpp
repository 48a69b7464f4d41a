/*
 * Stands in for a recording launcher that lives in a shared library, loading it on first use. Both
 * open and audioDevices go through load until m_launcher is set, then forward straight to it. A
 * failed load leaves m_launcher empty, so the next call tries again.
 */
#include "dubbing/recording/moduleloader.h"

#include <QCoreApplication>
#include <QLibrary>

#include <utility>

#include "desktop/qtext.h"

namespace sorvel::dubbing {

namespace {

class ModuleRecordingLauncher final : public RecordingLauncher {
 public:
  // Only stores the path and the references; both services must outlive this object, as load
  // passes them on to the module.
  ModuleRecordingLauncher(DesktopServices& desktop, const FileSystem& fs,
                          const std::string& modulePath)
      : m_desktop(desktop), m_fs(fs), m_library(QString::fromStdString(modulePath)) {}

  void open(MainWindowLink& main) override {
    if (!m_launcher && !load()) {
      m_desktop.message(ui::ToUtf8(QCoreApplication::translate(
                            "RecordingLauncher", "録音ウィンドウを開けませんでした。")) +
                            "\r\n" + m_library.fileName().toStdString() + "\r\n" +
                            m_library.errorString().toStdString(),
                        MsgIcon::Error, MsgButtons::Ok);
      main.showMain();
      return;
    }
    m_launcher->open(main);
  }

  // Can be the call that loads the module, before any window opens. A failure here gives an empty
  // list and no message box.
  std::vector<playback::AudioDevice> audioDevices() override {
    if (!m_launcher && !load()) return {};
    return m_launcher->audioDevices();
  }

 private:
  bool load() {
    // Kept loaded to the end: the windows it made may still be there.
    m_library.setLoadHints(QLibrary::PreventUnloadHint);
    // resolve loads the library itself if needed, so the hint has to be set before it.
    auto entry = reinterpret_cast<RecordingModuleEntry>(m_library.resolve(kRecordingModuleEntry));
    if (!entry) return false;
    // The entry point hands over a released pointer, which is owned from here on.
    m_launcher.reset(entry(m_desktop, m_fs));
    return m_launcher != nullptr;
  }

  DesktopServices& m_desktop;
  const FileSystem& m_fs;
  QLibrary m_library;
  // Made by the module and destroyed before the library object goes.
  std::unique_ptr<RecordingLauncher> m_launcher;
};

}  // namespace

std::unique_ptr<RecordingLauncher> MakeModuleRecordingLauncher(DesktopServices& desktop,
                                                               const FileSystem& fs,
                                                               const std::string& modulePath) {
  return std::make_unique<ModuleRecordingLauncher>(desktop, fs, modulePath);
}

}  // namespace sorvel::dubbing
