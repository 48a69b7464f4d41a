#pragma once

#include <functional>

#include "core/medium/runplan.h"

class QActionGroup;
class QMenu;

namespace sorvel::dubbing {

// The "録音メディア" submenu: one radio item per medium, in the order of
// medium::Media(). The submenu is "MenuMedia", each item "MenuMedia_<key>".
class MediaMenu {
 public:
  // Adds the submenu at the end of `parent`; `chosen` runs when the user picks an item.
  MediaMenu(QMenu& parent, const std::function<void(const medium::Medium&)>& chosen);

  // Checks the item of `medium` without running `chosen`.
  void show(const medium::Medium& medium);

 private:
  QActionGroup* m_group = nullptr;
};

}  // namespace sorvel::dubbing
