#pragma once

#include <functional>

#include "core/services/desktopservices.h"

class QAction;
class QActionGroup;
class QMenu;

namespace sorvel::dubbing {

// The "曲間の長さ" submenu ("MenuGap"): the gaps recorders mark tracks by
// ("MenuGap_<ms>"), and "その他..." ("MenuGap_other"), which asks for any
// gap within the bounds in seconds.
class GapMenu {
 public:
  // Adds the submenu at the end of `parent`; `chosen` runs with the gap the
  // user picks. `current` is the gap the box starts from and a cancel keeps.
  GapMenu(QMenu& parent, DesktopServices& desktop, std::function<int()> current,
          std::function<void(int)> chosen);

  // Checks the item of `gapMs`, "その他..." when it is no preset, without
  // running `chosen`.
  void show(int gapMs);

 private:
  void askOther();

  DesktopServices& m_desktop;
  std::function<int()> m_current;
  std::function<void(int)> m_chosen;
  QActionGroup* m_group = nullptr;
  QAction* m_other = nullptr;
};

}  // namespace sorvel::dubbing
