#include "desktop/mainshortcuts.h"

#include <QAction>
#include <QKeySequence>
#include <utility>

#include "core/paths.h"
#include "desktop/playlistview.h"
#include "desktop/songdrops.h"

namespace sorvel::ui {

void BuildMainShortcuts(const MainKeyActions& actions, PlayListView& view, QObject& context,
                        PlayListHandlers handlers) {
  QObject::connect(&view, &PlayListView::deleteChosen, &context, std::move(handlers.remove));
  QObject::connect(&view, &PlayListView::moveChosen, &context, std::move(handlers.move));
  QObject::connect(&view, &PlayListView::songsDropped, &context,
                   [addSongs = std::move(handlers.addSongs)](const DraggedSongs& songs, int row) {
                     std::vector<std::string> paths;
                     paths.reserve(songs.names.size());
                     for (const std::string& name : songs.names) {
                       paths.push_back(path::JoinPath(songs.folder, name));
                     }
                     addSongs(paths, row);
                   });
  QObject::connect(&view, &PlayListView::filesDropped, &context, std::move(handlers.dropFiles));

  const std::pair<QAction*, QKeySequence> keys[] = {
      {actions.newList, QKeySequence(Qt::CTRL | Qt::Key_N)},
      {actions.open, QKeySequence(Qt::CTRL | Qt::Key_O)},
      {actions.save, QKeySequence(Qt::CTRL | Qt::Key_S)},
      {actions.print, QKeySequence(Qt::CTRL | Qt::Key_P)},
      {actions.about, QKeySequence(Qt::Key_F1)},
  };
  for (const auto& [action, key] : keys) {
    if (action == nullptr) continue;
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
  }
}

}  // namespace sorvel::ui
