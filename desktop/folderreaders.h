#pragma once

#include <QThreadPool>

#include <functional>

namespace sorvel::ui {

// Runs a task on another thread and returns at once.
using RunInBackground = std::function<void(std::function<void()>)>;

// The threads file lists read their folders on: two, so a new folder is read
// at once even while a huge one still is. A program's root keeps them for as
// long as its windows live and hands run() to the windows.
class FolderReaders {
 public:
  FolderReaders() { m_pool.setMaxThreadCount(2); }
  RunInBackground run() {
    return [this](std::function<void()> task) { m_pool.start(std::move(task)); };
  }

 private:
  QThreadPool m_pool;
};

}  // namespace sorvel::ui
