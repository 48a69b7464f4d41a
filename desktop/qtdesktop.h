#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>

#include "core/services/desktopservices.h"

class QCoreApplication;

// The desktop services on Qt: message and input boxes, the open, save and
// folder dialogs, and the shell's open request. Every box and dialog is modal
// to the owner window (none: application modal) and blocks its caller until
// it closes. Tests drive these boxes from a timer; windows never call Qt
// dialogs themselves but go through DesktopServices.
namespace sorvel::ui {

class QtDesktopServices final : public DesktopServices {
 public:
  explicit QtDesktopServices(AppFacts facts, QWidget* owner = nullptr);

  // The window the boxes are modal to; may change at any time (the dubbing
  // edition's recording window takes over while the main window is hidden).
  // A destroyed owner counts as none.
  void setOwner(QWidget* owner) { m_owner = owner; }
  QWidget* owner() const { return m_owner; }
  void setDialogOwner(DialogOwner* owner) override;
  DialogOwner* dialogOwner() const override;

  // Qt's filter form ("プレイリスト (*.m3u;*.m3u8);;その他 (*.*)"), the first choice in
  // force. Both open on the folder of `initialName` with its file name part
  // ("*.m3u") in the name box (a folder that has gone: its nearest existing
  // parent), and return the empty text on cancel. The save
  // dialog asks nothing about overwriting (the caller does) and gives a typed
  // name without extension the extension of the chosen filter when that
  // filter is a single "*.ext" pattern.
  std::string openFileDialog(const std::string& initialName, const std::string& filter) override;
  std::string saveFileDialog(const std::string& initialName, const std::string& filter) override;
  // The chosen folder's path (without a trailing separator unless it is the
  // root), or the empty text on cancel. `prompt` is shown in the dialog. It
  // opens on the nearest existing folder of `initialFolder`; on the home
  // folder when that is empty.
  std::string browseFolder(const std::string& initialFolder, const std::string& prompt) override;
  // A web address ("https://...", "mailto:...") is opened as it is; anything
  // else is a file path. Returns at once; false for an empty target or when
  // the desktop refuses the request. The show command has no equivalent here.
  bool shellOpen(const std::string& target, ShowCommand show) override;
  // On the Linux desktop: asks xdg-mime for the file's type and that type's
  // default program, as xdg-open finds them. Yes when that cannot be told (no
  // xdg-mime, no answer within a few seconds).
  bool hasProgramFor(const std::string& path) override;
  // On the Linux desktop: that program's desktop entry's Name (the one in the
  // interface's language where it has one). Empty when there is none or it
  // cannot be told.
  std::string programNameFor(const std::string& path) override;

  const AppFacts& app() const override { return m_facts; }

 protected:
  MsgResult showMessage(const std::string& text, MsgIcon icon, MsgButtons buttons,
                        const std::string& title) override;
  std::string showInput(const std::string& prompt, const std::string& title,
                        const std::string& answer) override;

 private:
  std::string fileDialog(bool save, const std::string& initialName, const std::string& filter);

  AppFacts m_facts;
  QPointer<QWidget> m_owner;
};

// A widget as the core's opaque dialog owner, and back.
DialogOwner* AsDialogOwner(QWidget* window);
QWidget* OwnerWidget(DialogOwner* owner);

// While `window` lives, the boxes and dialogs of `desktop` are modal to it;
// when it goes, the owner from before comes back.
void LendDialogsTo(QWidget* window, DesktopServices& desktop);

// The running program's facts: title and product name "Sorvel", the given
// version, the folder of the executable with links resolved, and the
// executable's file name without extension. Needs a QCoreApplication.
AppFacts MakeAppFacts(int major, int minor, int revision);

// The Name of a desktop entry's [Desktop Entry] group, in the language of
// `language` ("ja_JP": Name[ja_JP], then Name[ja]) or else the plain one.
QString DesktopEntryName(const QByteArray& entry, const QString& language);

// Message texts use CR LF between lines; boxes show them as line breaks.
QString MessageText(const std::string& text);

// Loads Qt's own Japanese texts (the standard buttons and the file dialog's
// insides) when the system has them installed; false when it has not. Call
// once after the application object exists.
bool InstallJapaneseQtTexts(QCoreApplication& app);

}  // namespace sorvel::ui
