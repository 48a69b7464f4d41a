#pragma once

#include <QString>

#include <functional>

#include "core/services/filesystem.h"

class QWidget;

// A long copy without a frozen window: the copy runs on a worker thread while
// the window's event loop goes on. A copy that outlasts a moment shows a
// modal dialog with the file's name, how far it is, and a cancel button that
// stops it. The caller waits for the end as for a plain call, so what it does
// after the copy still comes after it.
namespace sorvel::ui {

using CopyWork = std::function<void(const FileSystem::CopyProgress& progress)>;

// Runs `copy` on a worker thread, handing it the progress to copy with, and
// returns when it has ended. No input reaches the program's windows
// meanwhile, other than the dialog's. `name` is the file's name, shown.
void CopyWithProgress(QWidget* owner, const QString& name, const CopyWork& copy);

// How long a copy runs before the dialog shows, in ms.
inline constexpr int kCopyDialogDelayMs = 400;

}  // namespace sorvel::ui
