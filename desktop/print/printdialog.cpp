/*
 * Turns a play list into a printable card. RequestFor gathers songs, lengths, starts, sides, title
 * and folder into a PrintRequest, and PrintDialog lets the user change the layout and title before
 * output. No laid-out sheet is stored: the fit message and the preview, PDF and print actions each
 * call sheet(), which reads the widgets at that moment, so they agree on what is shown.
 * ShowPrintDialog ties this to Qt's print devices and runs the dialog modally.
 */
#include "desktop/print/printdialog.h"

#include <algorithm>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/paths.h"
#include "core/playlist/m3uformat.h"
#include "core/print/tracklist.h"
#include "core/translate.h"
#include "desktop/print/sheetpainter.h"
#include "desktop/qtext.h"

namespace sorvel::ui {

namespace {

// Serves twice in SavePdf: as the name the save dialog opens with, and as the sign that the user
// left that name untouched.
constexpr const char* kPdfPattern = "*.pdf";
constexpr const char* kPdfFilter = "PDF (*.pdf)";

// Push buttons in a QDialog are auto-default, so without setAutoDefault(false) Enter in the title
// line would press one of them.
QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

}  // namespace

PrintDialog::PrintDialog(Services services, PrintRequest request, QWidget* parent)
    : QDialog(parent), m_services(services), m_request(std::move(request)) {
  setObjectName(QStringLiteral("PrintDialog"));
  setWindowTitle(tr("印刷"));

  m_layout = new QComboBox(this);
  m_layout->setObjectName(QStringLiteral("layoutChoice"));
  for (const print::Layout layout : print::kLayouts) {
    // The layout travels as the item's data, so layout() does not depend on the order of kLayouts.
    m_layout->addItem(FromUtf8(print::LayoutName(layout)), static_cast<int>(layout));
  }
  // findData gives -1 for a layout that is not in the list; the first entry is then chosen instead
  // of none.
  m_layout->setCurrentIndex(std::max(0, m_layout->findData(static_cast<int>(m_request.layout))));
  m_title = new QLineEdit(FromUtf8(m_request.title), this);
  m_title->setObjectName(QStringLiteral("titleLine"));
  m_title->setMinimumWidth(260);
  m_fit = new QLabel(this);
  m_fit->setObjectName(QStringLiteral("fitMessage"));
  m_fit->setStyleSheet(QStringLiteral("color: #b00000;"));
  m_fit->setWordWrap(true);

  auto* form = new QFormLayout;
  form->addRow(tr("レイアウト"), m_layout);
  form->addRow(tr("タイトル"), m_title);

  auto* buttons = new QHBoxLayout;
  QPushButton* preview = Button(tr("プレビュー"), "btnPreview", this);
  QPushButton* pdf = Button(tr("PDF に保存..."), "btnPdf", this);
  QPushButton* print = Button(tr("印刷..."), "btnPrint", this);
  QPushButton* close = Button(tr("閉じる"), "btnClose", this);
  for (QPushButton* button : {preview, pdf, print, close}) buttons->addWidget(button);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(m_fit);
  layout->addLayout(buttons);
  // Ties the dialog's size to its contents, so it grows and shrinks as the fit message comes and
  // goes.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(preview, &QPushButton::clicked, this, &PrintDialog::Preview);
  connect(pdf, &QPushButton::clicked, this, &PrintDialog::SavePdf);
  connect(print, &QPushButton::clicked, this, &PrintDialog::PrintOut);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_layout, &QComboBox::currentIndexChanged, this, &PrintDialog::showFit);
  connect(m_title, &QLineEdit::textChanged, this, &PrintDialog::showFit);
  // The signals above fire on changes only, so the opening state needs its own check. It comes
  // last because it reads both inputs and writes m_fit.
  showFit();
}

print::Layout PrintDialog::layout() const {
  return static_cast<print::Layout>(m_layout->currentData().toInt());
}

print::Sheet PrintDialog::sheet() const {
  return print::LayOut(m_request.songs, layout(), ToUtf8(m_title->text()), PrintMeasure());
}

// An empty message means there is nothing to report; the label is then hidden so that it takes no
// room in the form.
void PrintDialog::showFit() {
  const QString message = FromUtf8(print::FitMessage(sheet()));
  m_fit->setText(message);
  m_fit->setVisible(!message.isEmpty());
}

void PrintDialog::Preview() {
  m_services.devices.preview(sheet(), this);
}

void PrintDialog::SavePdf() {
  const std::string initial = path::JoinPath(m_request.folder, kPdfPattern);
  const std::string name = m_services.desktop.saveFileDialog(initial, kPdfFilter);
  // Empty means cancelled; a name still ending in "*.pdf" means none was typed. Neither writes
  // anything.
  if (name.empty() || std::string_view(name).ends_with(kPdfPattern)) return;
  // Asked here because the Qt save dialog has its own overwrite question switched off and may add
  // ".pdf" after it has closed.
  if (m_services.fs.exists(name)) {
    const MsgResult answer =
        m_services.desktop.message(ToUtf8(tr("同名のファイルが存在します。\r\n上書きしますか？")),
                                   MsgIcon::Question, MsgButtons::OkCancel);
    if (answer != MsgResult::Ok) return;
  }
  const QByteArray pdf = SheetPdf(sheet(), m_title->text());
  // An empty PDF skips the write, so a failure to make it cannot replace an existing file.
  if (pdf.isEmpty() ||
      !m_services.fs.writeFileAtomic(name, std::string_view(pdf.constData(), pdf.size()))) {
    // The name goes in as its bytes, as every message's file name does.
    m_services.desktop.message(text::Fill(ToUtf8(tr("PDF を保存できませんでした。\r\n%1")), {name}),
                               MsgIcon::Error, MsgButtons::Ok);
  }
}

void PrintDialog::PrintOut() {
  if (m_services.devices.print(sheet(), this) == PrintResult::Failed) {
    m_services.desktop.message(ToUtf8(tr("印刷できませんでした。")), MsgIcon::Error,
                               MsgButtons::Ok);
  }
}

PrintRequest RequestFor(const PlayList& list, const PlayListFiles& files,
                        const std::string& browsedFolder, const FileSystem& fs,
                        const TrackFacts& facts, const Transitions& transitions) {
  PrintRequest request;
  const std::vector<std::string> paths = PlayListPaths(list);
  request.songs = print::TrackList(paths, fs, {facts.tags, facts.originalOf});
  if (facts.lengths) {
    std::vector<std::optional<std::int64_t>> lengths;
    lengths.reserve(paths.size());
    // One entry per path, unknown lengths included, so that lengths[i] belongs to songs[i].
    for (const std::string& path : paths) lengths.push_back(facts.lengths->length(path).known());
    print::SetLengths(request.songs, lengths);
  }
  // Must follow SetLengths: the starts have no source for the lengths other than the songs
  // themselves.
  print::SetStarts(request.songs, transitions);
  // Without a plan, or with a plan that names no medium, the layout stays at PrintRequest's
  // default.
  if (facts.plan) {
    print::SetSides(request.songs, *facts.plan);
    if (facts.plan->medium) request.layout = print::LayoutFor(*facts.plan->medium);
  }
  const std::string& file = files.fileName();
  // "/music/mix.m3u" gives the title "mix" and the folder "/music".
  request.title = file.empty() ? std::string() : path::BaseNamePart(file);
  request.folder = file.empty() ? browsedFolder : path::FolderPart(file);
  return request;
}

void ShowPrintDialog(PrintRequest request, DesktopServices& desktop, FileSystem& fs,
                     QWidget* owner) {
  // The dialog holds references to its services, so the devices are declared first and outlive it.
  QtPrintDevices devices;
  PrintDialog dialog({desktop, devices, fs}, std::move(request), owner);
  dialog.exec();
}

}  // namespace sorvel::ui
