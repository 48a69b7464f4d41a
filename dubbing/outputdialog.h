#pragma once

#include <QDialog>
#include <vector>

#include "core/playback/output.h"

class QButtonGroup;
class QListWidget;

// The output dialog of Sorvel2: which sound output the recording goes to and
// at which rate ("出力形式"). The device list is the player's; the first entry
// is the desktop's default.
namespace sorvel::dubbing {

class OutputDialog : public QDialog {
  Q_OBJECT
 public:
  OutputDialog(const std::vector<playback::AudioDevice>& listed,
               const playback::OutputChoice& choice, QWidget* parent = nullptr);

  playback::OutputChoice choice() const;

  // Shows the dialog modally over `owner`; true, with `choice` set, on OK.
  static bool Ask(QWidget& owner, const std::vector<playback::AudioDevice>& listed,
                  playback::OutputChoice& choice);

 private:
  QListWidget* m_devices = nullptr;
  QButtonGroup* m_rates = nullptr;
};

}  // namespace sorvel::dubbing
