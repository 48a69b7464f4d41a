#pragma once

#include <functional>
#include <string>
#include <vector>

class QAction;
class QObject;

// The keys and the play list's drops and moves, the same in both main windows.
namespace sorvel::ui {

class PlayListView;

// The main window's actions that get a key. A missing one (null) gets none.
struct MainKeyActions {
  QAction* newList = nullptr;  // Ctrl+N
  QAction* open = nullptr;     // Ctrl+O
  QAction* save = nullptr;     // Ctrl+S
  QAction* print = nullptr;    // Ctrl+P
  QAction* about = nullptr;    // F1
};

// What the play list's Delete key, drags and drops run. Paths are the file
// system's bytes; `row` is where the drop fell (the list's count: the end).
struct PlayListHandlers {
  std::function<void()> remove;
  std::function<void(int from, int to)> move;
  // Songs dragged from the file list, each its folder joined to its name.
  std::function<void(const std::vector<std::string>& paths, int row)> addSongs;
  // Files and folders from a file manager, as dropped.
  std::function<void(const std::vector<std::string>& paths, int row)> dropFiles;
};

// Gives the actions their keys, which work only while the actions' window is
// the active one: never while a box or another window has the keyboard.
// Connects `view`'s signals to `handlers` for as long as `context` lives.
void BuildMainShortcuts(const MainKeyActions& actions, PlayListView& view, QObject& context,
                        PlayListHandlers handlers);

}  // namespace sorvel::ui
