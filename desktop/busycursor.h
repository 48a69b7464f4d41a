#pragma once

#include <string>

#include "core/services/desktopservices.h"

// The busy pointer of work done on the window's own thread.
namespace sorvel::ui {

// Shows the busy pointer from construction until release() or destruction,
// whichever comes first. Without a QGuiApplication it does nothing, so that
// windows built by console tools and benchmarks need no special case.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor() { release(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
  void release();

 private:
  bool m_on = false;
};

// Desktop services that give the busy pointer up before any box or dialog,
// so that nothing is answered under an hourglass. The pointer stays off once
// released; the inner services do the work.
class CursorReleasingDesktop final : public DesktopServices {
 public:
  CursorReleasingDesktop(DesktopServices& inner, BusyCursor& busy) : m_inner(inner), m_busy(busy) {}
  std::string openFileDialog(const std::string& initialName, const std::string& filter) override;
  std::string saveFileDialog(const std::string& initialName, const std::string& filter) override;
  std::string browseFolder(const std::string& initialFolder, const std::string& prompt) override;
  bool shellOpen(const std::string& target, ShowCommand show) override;
  const AppFacts& app() const override { return m_inner.app(); }

 protected:
  MsgResult showMessage(const std::string& text, MsgIcon icon, MsgButtons buttons,
                        const std::string& title) override;
  std::string showInput(const std::string& prompt, const std::string& title,
                        const std::string& answer) override;

 private:
  DesktopServices& m_inner;
  BusyCursor& m_busy;
};

}  // namespace sorvel::ui
