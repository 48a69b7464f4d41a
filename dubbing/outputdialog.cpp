/*
 * Lets the user pick an output device and a sample rate in a modal dialog. Ask() builds the dialog
 * from the current choice, runs it, and on OK replaces the caller's choice with what choice()
 * reads back from the widgets. The widgets themselves hold the selection: the device name sits in
 * the list item's data, the rate is the radio button's id.
 */
#include "dubbing/outputdialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "desktop/qtext.h"

namespace sorvel::dubbing {

OutputDialog::OutputDialog(const std::vector<playback::AudioDevice>& listed,
                           const playback::OutputChoice& choice, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("frmOutput"));
  setWindowTitle(tr("出力デバイス"));

  auto* label = new QLabel(tr("録音に使う出力デバイス:"), this);
  m_devices = new QListWidget(this);
  m_devices->setObjectName(QStringLiteral("lstDevice"));
  label->setBuddy(m_devices);
  for (const auto& device : playback::OutputList(listed, choice.device)) {
    auto* item = new QListWidgetItem(ui::FromUtf8(device.description), m_devices);
    // The row shows the description, but choice() returns this name, so the two may differ freely.
    item->setData(Qt::UserRole, ui::FromUtf8(device.name));
    item->setToolTip(ui::FromUtf8(device.name));
    if (device.name == choice.device) m_devices->setCurrentItem(item);
  }
  // If no row matched the current device, the first one is selected, so OK still returns a listed
  // device.
  if (!m_devices->currentItem()) m_devices->setCurrentRow(0);

  auto* format = new QGroupBox(tr("出力形式"), this);
  format->setObjectName(QStringLiteral("fraFormat"));
  m_rates = new QButtonGroup(this);
  auto* row = new QHBoxLayout(format);
  // Any rate other than 48000 is labelled 44.1 kHz, so a further rate in the list needs its own
  // label here.
  for (int rate : playback::kOutputRates) {
    auto* option = new QRadioButton(
        rate == 48000 ? QStringLiteral("48 kHz") : QStringLiteral("44.1 kHz"), format);
    option->setObjectName(QStringLiteral("opt%1").arg(rate));
    option->setChecked(rate == choice.rate);
    // With the rate as id, checkedId() gives the number directly: 48000 for the 48 kHz button.
    m_rates->addButton(option, rate);
    row->addWidget(option);
  }
  row->addStretch(1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  buttons->button(QDialogButtonBox::Cancel)->setText(tr("キャンセル"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_devices, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  auto* column = new QVBoxLayout(this);
  column->addWidget(label);
  column->addWidget(m_devices, 1);
  column->addWidget(format);
  column->addWidget(buttons);
  resize(420, 320);
}

playback::OutputChoice OutputDialog::choice() const {
  playback::OutputChoice out;
  if (const QListWidgetItem* item = m_devices->currentItem()) {
    out.device = item->data(Qt::UserRole).toString().toStdString();
  }
  // checkedId() is -1 when no button is checked, for instance after an unlisted rate was passed
  // in; the default rate of OutputChoice then stays.
  if (m_rates->checkedId() > 0) out.rate = m_rates->checkedId();
  return out;
}

bool OutputDialog::Ask(QWidget& owner, const std::vector<playback::AudioDevice>& listed,
                       playback::OutputChoice& choice) {
  OutputDialog dialog(listed, choice, &owner);
  // Cancel, Escape or closing the window leaves the caller's choice untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  choice = dialog.choice();
  return true;
}

}  // namespace sorvel::dubbing
