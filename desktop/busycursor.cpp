/*
 * Pushes one wait cursor onto Qt's override stack and pops it at most once, with m_on telling
 * whether the push is still outstanding. The desktop wrapper holds that object by reference and
 * pops before it passes on a dialog or box. Nothing pushes the cursor again afterwards, so work
 * that goes on after an answer runs under the normal pointer.
 */
#include "desktop/busycursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace sorvel::ui {

BusyCursor::BusyCursor() {
  // The cast fails for a missing application object and for a plain QCoreApplication alike.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  m_on = true;
}

void BusyCursor::release() {
  // Override cursors are a stack: a second pop, say from the destructor after a dialog's release,
  // would take off a cursor that other code had set.
  if (m_on) QGuiApplication::restoreOverrideCursor();
  m_on = false;
}

std::string CursorReleasingDesktop::openFileDialog(const std::string& initialName,
                                                   const std::string& filter) {
  m_busy.release();
  return m_inner.openFileDialog(initialName, filter);
}

std::string CursorReleasingDesktop::saveFileDialog(const std::string& initialName,
                                                   const std::string& filter) {
  m_busy.release();
  return m_inner.saveFileDialog(initialName, filter);
}

std::string CursorReleasingDesktop::browseFolder(const std::string& initialFolder,
                                                 const std::string& prompt) {
  m_busy.release();
  return m_inner.browseFolder(initialFolder, prompt);
}

// The desktop's player opens in a window of its own; the pointer over ours
// may stay busy.
bool CursorReleasingDesktop::shellOpen(const std::string& target, ShowCommand show) {
  return m_inner.shellOpen(target, show);
}

MsgResult CursorReleasingDesktop::showMessage(const std::string& text, MsgIcon icon,
                                              MsgButtons buttons, const std::string& title) {
  m_busy.release();
  return m_inner.message(text, icon, buttons, title);
}

std::string CursorReleasingDesktop::showInput(const std::string& prompt, const std::string& title,
                                              const std::string& answer) {
  m_busy.release();
  return m_inner.input(prompt, title, answer);
}

}  // namespace sorvel::ui
