#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "core/gap.h"
#include "core/medium/runplan.h"
#include "core/playlist/playlist.h"
#include "core/playlist/playlistcommands.h"
#include "core/print/cardlayout.h"
#include "core/services/desktopservices.h"
#include "core/services/filesystem.h"
#include "core/services/songinfo.h"
#include "core/services/songtags.h"
#include "desktop/print/printdevices.h"

class QComboBox;
class QLabel;
class QLineEdit;

// "印刷": the track list as a cassette J-card, an MD label or a CD insert, shown
// in the print preview, saved as a PDF or printed.
namespace sorvel::ui {

struct PrintRequest {
  std::vector<print::Song> songs;
  std::string title;                               // the title line's first text
  std::string folder;                              // where the PDF save dialog opens
  print::Layout layout = print::Layout::Cassette;  // what the dialog opens on
};

// What a window knows of its songs beyond their files.
struct TrackFacts {
  SongInfo* lengths = nullptr;  // none: every length unknown
  // The run planned over the same list: a tape's plan splits it into sides,
  // and its medium picks the layout the dialog opens on.
  const medium::RunPlan* plan = nullptr;
  const SongTagReader* tags = nullptr;  // none: titles from ID3v1 and names only
  // The song a work copy was copied from, for its title; empty: none.
  std::function<std::string(const std::string& path)> originalOf = {};
};

// A main window's list: its songs by their printed titles, with the lengths
// known so far and where each starts on the recording with `transitions`
// after the songs, the title line the base name of the play list file last
// saved or loaded (empty without one), the PDF dialog on that file's folder,
// else on `browsedFolder`.
PrintRequest RequestFor(const PlayList& list, const PlayListFiles& files,
                        const std::string& browsedFolder, const FileSystem& fs,
                        const TrackFacts& facts = {}, const Transitions& transitions = {});

// Opens the print dialog for a request over its owner; the windows hold one so
// that their tests see the request instead of a modal dialog.
using PrintDialogOpener = std::function<void(QWidget* owner, PrintRequest request)>;

class PrintDialog : public QDialog {
  Q_OBJECT

 public:
  struct Services {
    DesktopServices& desktop;
    PrintDevices& devices;
    FileSystem& fs;
  };

  PrintDialog(Services services, PrintRequest request, QWidget* parent = nullptr);

  print::Layout layout() const;
  // The list laid out as the dialog's choices stand.
  print::Sheet sheet() const;

  // What the buttons run.
  void Preview();
  // Asks for a name (cancel: nothing), asks before replacing an existing
  // file, then writes the PDF beside it and renames it into place; an error
  // box naming the file when that fails, and the old file stays as it was.
  void SavePdf();
  // A printer that fails is reported; a cancelled print dialog is not.
  void PrintOut();

 private:
  void showFit();

  Services m_services;
  PrintRequest m_request;
  QComboBox* m_layout = nullptr;
  QLineEdit* m_title = nullptr;
  QLabel* m_fit = nullptr;
};

// Opens the dialog modally over the owner with Qt's preview and print dialogs.
void ShowPrintDialog(PrintRequest request, DesktopServices& desktop, FileSystem& fs,
                     QWidget* owner);

}  // namespace sorvel::ui
