#pragma once

#include <string>

// The services outside the program that the windows call: message box, input
// box, file and folder dialogs, the shell's open request and the program's
// facts about itself. Windows take a DesktopServices& so that tests can answer
// in place of a person (tests/support/fakedesktop.h) and no dialog ever blocks.
//
// All texts are UTF-8; line breaks inside message texts are CR LF.
namespace sorvel {

enum class MsgIcon { Information, Question, Warning, Error };
enum class MsgButtons { Ok, OkCancel, YesNo };
// Closing a box any other way than by a button counts as Cancel or No.
enum class MsgResult { Ok, Cancel, Yes, No };

// How the started program's window appears (the two the programs use).
enum class ShowCommand { NoActivate, Show };

struct AppFacts {
  std::string title = "Sorvel";        // the default title of every box
  std::string productName = "Sorvel";  // shown with the version
  int major = 0;
  int minor = 0;
  int revision = 0;
  std::string programFolder;    // the folder of the running program, links resolved
  std::string programFileName;  // without extension: "Sorvel3", "Sorvel2"
};

// A window of the desktop layer, passed through the core without being looked
// into (the Qt layer's widgets: ui::AsDialogOwner).
struct DialogOwner;

// Filters in the dialog's own form. Lists are read in either form and saved as
// ".m3u", which every player knows.
std::string PlayListFilter();
std::string PlayListSaveFilter();

class DesktopServices {
 public:
  virtual ~DesktopServices() = default;

  // A modal message box; an empty title is replaced by the program's title.
  MsgResult message(const std::string& text, MsgIcon icon, MsgButtons buttons,
                    const std::string& title = {});
  // A modal input box; returns the answer, or the empty text on cancel. An empty
  // title is replaced by the program's title.
  std::string input(const std::string& prompt, const std::string& title, const std::string& answer);

  // The modal open and save dialogs. They open on the folder of `initialName`
  // with its file name part in the name box; cancel returns `initialName`
  // unchanged or the empty text (callers treat both as cancel).
  virtual std::string openFileDialog(const std::string& initialName, const std::string& filter) = 0;
  virtual std::string saveFileDialog(const std::string& initialName, const std::string& filter) = 0;

  // The modal folder browse dialog, opening on `initialFolder` (may be empty);
  // returns the chosen folder's path, or the empty text on cancel.
  virtual std::string browseFolder(const std::string& initialFolder, const std::string& prompt) = 0;

  // Hands a file path or web address to the desktop's associated program and
  // returns at once, without waiting for that program. True when accepted.
  [[nodiscard]] virtual bool shellOpen(const std::string& target, ShowCommand show) = 0;
  // Whether the desktop names a program that opens files of the type of
  // `path`. A desktop that cannot tell says yes and leaves any report to the
  // shell.
  virtual bool hasProgramFor(const std::string& path);
  // The name the desktop shows for the program that opens files of the type
  // of `path` ("VLC media player"); empty when it cannot tell.
  virtual std::string programNameFor(const std::string& path);

  virtual const AppFacts& app() const = 0;

  // The window the boxes and dialogs opened from now on are modal to, until
  // set again; nullptr: none. Services without windows keep none.
  virtual void setDialogOwner(DialogOwner* owner) { (void)owner; }
  virtual DialogOwner* dialogOwner() const { return nullptr; }

 protected:
  virtual MsgResult showMessage(const std::string& text, MsgIcon icon, MsgButtons buttons,
                                const std::string& title) = 0;
  virtual std::string showInput(const std::string& prompt, const std::string& title,
                                const std::string& answer) = 0;
};

// "Sorvel Ver.3.0.0": product name, " Ver.", major.minor.revision.
std::string VersionTitle(const AppFacts& app);
// "3.0.0"
std::string VersionNumber(const AppFacts& app);

}  // namespace sorvel
