/*
 * Carries out the core's desktop requests with Qt: message and input boxes, file and folder
 * dialogs, opening files or addresses, and asking which program would open a file. The core speaks
 * in std::string, so paths pass through FromPath and ToPath as file system bytes, while captions,
 * prompts and messages are read as UTF-8. Boxes and dialogs open over one shared owner window,
 * which LendDialogsTo sets for a window's lifetime and then hands back. A cancelled dialog comes
 * back as an empty string.
 */
#include "desktop/qtdesktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTranslator>
#include <QUrl>

#include <optional>
#include <utility>

#include "core/paths.h"

namespace sorvel::ui {

namespace {

// Paths are the file system's bytes; Qt decodes and encodes them the same way
// as it does for QFile, so a name it shows can be opened again.
QString FromPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}
std::string ToPath(const QString& path) {
  // Separators are made native before encoding, as Qt itself works with "/" everywhere.
  return QFile::encodeName(QDir::toNativeSeparators(path)).toStdString();
}

QMessageBox::Icon BoxIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Information:
      return QMessageBox::Information;
    case MsgIcon::Question:
      return QMessageBox::Question;
    case MsgIcon::Warning:
      return QMessageBox::Warning;
    case MsgIcon::Error:
      return QMessageBox::Critical;
  }
  return QMessageBox::Information;
}

// "*.m3u" gives "m3u"; a filter of several patterns, or of one with a
// wildcard in its extension, gives none.
QString SingleExtension(const QString& nameFilter) {
  // Only the bracketed part at the end counts: "PDF (*.pdf)" gives "pdf", while "(*.m3u *.m3u8)",
  // "(*.*)" and "(*.tar.gz)" give none.
  static const QRegularExpression pattern(
      QStringLiteral("\\(\\s*\\*\\.([^*?.\\s()]+)\\s*\\)\\s*$"));
  const QRegularExpressionMatch m = pattern.match(nameFilter);
  return m.hasMatch() ? m.captured(1) : QString();
}

// The folder itself, or its nearest existing parent when it has gone (a
// folder removed while the window still showed it); the home folder when
// none is left.
QString ExistingFolder(const QString& folder) {
  if (folder.isEmpty()) return QDir::homePath();
  // Made absolute and cleaned first, so that the climb below goes through real parents and not
  // through ".." parts.
  QString path = QDir::cleanPath(QDir(folder).absolutePath());
  while (!QFileInfo(path).isDir()) {
    const QString parent = QFileInfo(path).path();
    // The root is its own parent; without this test the loop would never end when even the root is
    // no folder.
    if (parent == path) return QDir::homePath();
    path = parent;
  }
  return path;
}

bool IsWebAddress(const QString& text) {
  // Two letters at least before the colon, so that "C:\..." stays a path.
  static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):(//)?"));
  const QRegularExpressionMatch m = scheme.match(text);
  if (!m.hasMatch()) return false;
  return !m.captured(2).isEmpty() ||
         m.captured(1).compare(QStringLiteral("mailto"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString MessageText(const std::string& text) {
  QString s = QString::fromUtf8(text);
  // The pairs go first; otherwise the next replacement would turn each "\r\n" into two line
  // breaks.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

QtDesktopServices::QtDesktopServices(AppFacts facts, QWidget* owner)
    : m_facts(std::move(facts)), m_owner(owner) {}

void QtDesktopServices::setDialogOwner(DialogOwner* owner) {
  m_owner = OwnerWidget(owner);
}

DialogOwner* QtDesktopServices::dialogOwner() const {
  return AsDialogOwner(m_owner);
}

// The core never looks into a DialogOwner, so a widget's address stands for it.
DialogOwner* AsDialogOwner(QWidget* window) {
  return reinterpret_cast<DialogOwner*>(window);
}

// The reverse of AsDialogOwner, and valid only for pointers that came from it. Null stays null,
// meaning no owner.
QWidget* OwnerWidget(DialogOwner* owner) {
  return reinterpret_cast<QWidget*>(owner);
}

// Makes `window` the dialogs' owner until it is destroyed, then restores the owner found at the
// time of this call, whatever was set in between. With windows A and then B lent, closing B gives
// the dialogs back to A.
void LendDialogsTo(QWidget* window, DesktopServices& desktop) {
  // The previous owner may go first (the program ending): then none comes back.
  QPointer<QWidget> previous = OwnerWidget(desktop.dialogOwner());
  desktop.setDialogOwner(AsDialogOwner(window));
  // The lambda keeps a reference to `desktop`, which must therefore outlive the window.
  QObject::connect(window, &QObject::destroyed, [&desktop, previous] {
    desktop.setDialogOwner(AsDialogOwner(previous.data()));
  });
}

// Shows the box and maps the pressed button to a result. Escape or closing the window counts as
// the mildest answer the buttons offer: Ok, Cancel or No.
MsgResult QtDesktopServices::showMessage(const std::string& text, MsgIcon icon, MsgButtons buttons,
                                         const std::string& title) {
  QMessageBox box(m_owner);
  box.setWindowTitle(QString::fromUtf8(title));
  box.setIcon(BoxIcon(icon));
  // Texts carry file names; never let one be read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(MessageText(text));

  // Buttons not added stay null; the default button and the result below are worked out from which
  // ones are set.
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* yes = nullptr;
  QPushButton* no = nullptr;
  switch (buttons) {
    case MsgButtons::Ok:
      ok = box.addButton(QMessageBox::Ok);
      box.setEscapeButton(ok);
      break;
    case MsgButtons::OkCancel:
      ok = box.addButton(QMessageBox::Ok);
      cancel = box.addButton(QMessageBox::Cancel);
      // Captions are set here in the interface's language, so they do not depend on Qt's own
      // translations being installed.
      cancel->setText(QCoreApplication::translate("QtDesktopServices", "キャンセル"));
      box.setEscapeButton(cancel);
      break;
    case MsgButtons::YesNo:
      yes = box.addButton(QMessageBox::Yes);
      no = box.addButton(QMessageBox::No);
      yes->setText(QCoreApplication::translate("QtDesktopServices", "はい(&Y)"));
      no->setText(QCoreApplication::translate("QtDesktopServices", "いいえ(&N)"));
      box.setEscapeButton(no);
      break;
  }
  // Enter confirms: Ok where there is one, otherwise Yes.
  box.setDefaultButton(ok ? ok : yes);
  box.exec();

  const QAbstractButton* pressed = box.clickedButton();
  // The null test matters: with Yes and No, `ok` is null, and a null `pressed` would otherwise
  // match it.
  if (pressed != nullptr && pressed == ok) return MsgResult::Ok;
  if (pressed != nullptr && pressed == yes) return MsgResult::Yes;
  switch (buttons) {
    case MsgButtons::Ok:
      return MsgResult::Ok;
    case MsgButtons::OkCancel:
      return MsgResult::Cancel;
    case MsgButtons::YesNo:
      return MsgResult::No;
  }
  return MsgResult::Cancel;
}

// Returns the text as typed. A cancelled box and an accepted empty text both give an empty string,
// so the caller cannot tell them apart.
std::string QtDesktopServices::showInput(const std::string& prompt, const std::string& title,
                                         const std::string& answer) {
  QInputDialog dialog(m_owner);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(QString::fromUtf8(title));
  dialog.setLabelText(MessageText(prompt));
  dialog.setTextValue(QString::fromUtf8(answer));
  dialog.setOkButtonText(QStringLiteral("OK"));
  dialog.setCancelButtonText(QCoreApplication::translate("QtDesktopServices", "キャンセル"));
  // The prompts are long sentences: wrap them instead of stretching the box.
  if (auto* label = dialog.findChild<QLabel*>()) {
    // A prompt may hold a file name, so it too is shown literally and not as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMinimumWidth(400);
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.textValue().toStdString();
}

std::string QtDesktopServices::openFileDialog(const std::string& initialName,
                                              const std::string& filter) {
  return fileDialog(false, initialName, filter);
}

std::string QtDesktopServices::saveFileDialog(const std::string& initialName,
                                              const std::string& filter) {
  return fileDialog(true, initialName, filter);
}

std::string QtDesktopServices::fileDialog(bool save, const std::string& initialName,
                                          const std::string& filter) {
  const std::string folder = path::FolderPart(initialName);
  QFileDialog dialog(m_owner,
                     save ? QCoreApplication::translate("QtDesktopServices", "名前を付けて保存")
                          : QCoreApplication::translate("QtDesktopServices", "開く"));
  // Qt's own dialog on every desktop: it shows the name box as given and
  // behaves the same under test.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The dialog asks nothing before an overwrite; that question is left to the caller, which also
  // sees the name with its extension added.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving accepts a name that does not exist yet; opening accepts only an existing file.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setLabelText(QFileDialog::Accept,
                      save ? QCoreApplication::translate("QtDesktopServices", "保存(&S)")
                           : QCoreApplication::translate("QtDesktopServices", "開く(&O)"));
  dialog.setLabelText(QFileDialog::Reject,
                      QCoreApplication::translate("QtDesktopServices", "キャンセル"));
  dialog.setLabelText(QFileDialog::LookIn,
                      QCoreApplication::translate("QtDesktopServices", "ファイルの場所:"));
  dialog.setLabelText(QFileDialog::FileName,
                      QCoreApplication::translate("QtDesktopServices", "ファイル名(&N):"));
  dialog.setLabelText(QFileDialog::FileType,
                      QCoreApplication::translate("QtDesktopServices", "ファイルの種類:"));

  // Filters are separated by ";;", as in "Lists (*.m3u);;PDF (*.pdf)". Empty pieces are dropped,
  // and with none left Qt's default filter stands.
  const QStringList filters =
      QString::fromUtf8(filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  // A bare name starts in the current folder; a folder that has gone is replaced by its nearest
  // existing parent.
  dialog.setDirectory(folder.empty() ? QDir::currentPath() : ExistingFolder(FromPath(folder)));
  dialog.selectFile(FromPath(path::FileNamePart(initialName)));
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return {};
  QString name = chosen.first();
  // The filter in force when the dialog closed decides, however it was chosen.
  const QString extension = save ? SingleExtension(dialog.selectedNameFilter()) : QString();
  // Only a name without a dot gets the extension: with "PDF (*.pdf)" in force "mix" becomes
  // "mix.pdf", but "mix.v2" stays as typed.
  if (!extension.isEmpty() && !QFileInfo(name).fileName().contains(QLatin1Char('.')))
    name += QLatin1Char('.') + extension;
  return ToPath(name);
}

// Starts in the given folder, its nearest existing parent, or the home folder when none was given.
// The prompt is optional.
std::string QtDesktopServices::browseFolder(const std::string& initialFolder,
                                            const std::string& prompt) {
  QFileDialog dialog(m_owner, QCoreApplication::translate("QtDesktopServices", "フォルダーの参照"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setLabelText(QFileDialog::Accept, QStringLiteral("OK"));
  dialog.setLabelText(QFileDialog::Reject,
                      QCoreApplication::translate("QtDesktopServices", "キャンセル"));
  dialog.setLabelText(QFileDialog::LookIn,
                      QCoreApplication::translate("QtDesktopServices", "フォルダーの場所:"));
  dialog.setLabelText(QFileDialog::FileName,
                      QCoreApplication::translate("QtDesktopServices", "フォルダー(&F):"));
  dialog.setDirectory(ExistingFolder(FromPath(initialFolder)));
  if (!prompt.empty()) {
    // Qt's own dialog lays its parts out in a grid, so the prompt goes into a new last row across
    // all columns. Should the layout be another, the prompt becomes the window title instead of
    // being lost.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
      auto* label = new QLabel(MessageText(prompt), &dialog);
      label->setObjectName(QStringLiteral("promptLabel"));
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
    } else {
      dialog.setWindowTitle(MessageText(prompt));
    }
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? std::string() : ToPath(QDir::cleanPath(chosen.first()));
}

// Opens a file, folder or address with the desktop's program for it. True means that Qt passed the
// request on, not that the program succeeded.
bool QtDesktopServices::shellOpen(const std::string& target, ShowCommand /*show*/) {
  if (target.empty()) return false;
  const QString text = FromPath(target);
  // Strict parsing turns a malformed address into an invalid URL, refused below, instead of a
  // guessed correction. A relative path is made absolute, as a file URL needs a full path.
  const QUrl url = IsWebAddress(text) ? QUrl(text, QUrl::StrictMode)
                                      : QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
  if (!url.isValid()) return false;
  return QDesktopServices::openUrl(url);
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
namespace {

// What xdg-mime prints for the arguments; nothing when it could not tell
// (not started, no end within a few seconds, a failure).
std::optional<QByteArray> XdgMime(const QString& tool, const QStringList& arguments) {
  QProcess query;
  query.start(tool, arguments);
  // Blocks the caller for up to five seconds. The program is then killed and waited for briefly,
  // so that QProcess is not destroyed with its child still running.
  if (!query.waitForFinished(5000)) {
    query.kill();
    query.waitForFinished(1000);
    return std::nullopt;
  }
  if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return std::nullopt;
  return query.readAllStandardOutput().trimmed();
}

}  // namespace
#endif

// False only when xdg-mime answered and named no default program. In every doubtful case (no tool,
// no type, a failed query) the answer is true, so that a file is not refused for lack of
// information. Elsewhere than on these Unix desktops it is always true.
bool QtDesktopServices::hasProgramFor(const std::string& path) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (tool.isEmpty()) return true;
  // The type as xdg-open itself will see it, then the desktop entry of its
  // default program ("mpv.desktop"): nothing when none is set.
  const auto type =
      XdgMime(tool, {QStringLiteral("query"), QStringLiteral("filetype"), FromPath(path)});
  if (!type || type->isEmpty()) return true;
  const auto program =
      XdgMime(tool, {QStringLiteral("query"), QStringLiteral("default"), QString::fromUtf8(*type)});
  return !program || !program->isEmpty();
#else
  (void)path;
  return true;
#endif
}

// Goes from the file to its MIME type, from there to the default program's desktop entry, and
// reads the name from that. Unlike hasProgramFor, any doubt gives an empty result.
std::string QtDesktopServices::programNameFor(const std::string& path) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (tool.isEmpty()) return {};
  const auto type =
      XdgMime(tool, {QStringLiteral("query"), QStringLiteral("filetype"), FromPath(path)});
  if (!type || type->isEmpty()) return {};
  const auto program =
      XdgMime(tool, {QStringLiteral("query"), QStringLiteral("default"), QString::fromUtf8(*type)});
  if (!program || program->isEmpty()) return {};
  // "kde4-foo.desktop" may lie in the folder kde4 as foo.desktop.
  QString id = QString::fromUtf8(program->split('\n').front()).trimmed();
  // Searches the user's applications folder and then the system's; an empty result means not
  // found.
  QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
  if (file.isEmpty() && id.contains(QLatin1Char('-'))) {
    // Only the first hyphen becomes a slash: "kde4-foo-bar.desktop" is tried as
    // "kde4/foo-bar.desktop".
    file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation,
                                  id.replace(id.indexOf(QLatin1Char('-')), 1, QLatin1Char('/')));
  }
  QFile entry(file);
  // A desktop entry is a few kilobytes; a larger file is no desktop entry.
  if (file.isEmpty() || !entry.open(QIODevice::ReadOnly) || entry.size() > qint64{1024} * 1024)
    return {};
  // The name in the interface's own language: the catalogue says which (as
  // Qt's own catalogues say the layout direction).
  const QString language = QCoreApplication::translate(
      "QtDesktopServices", "ja_JP", "the interface's language, as a locale name");
  return DesktopEntryName(entry.readAll(), language).toStdString();
#else
  (void)path;
  return {};
#endif
}

// Picks the program name out of a desktop entry's text. For "ja_JP" it prefers Name[ja_JP], then
// Name[ja], then plain Name; an entry with none of them gives an empty string. When a key is
// repeated, the last one counts.
QString DesktopEntryName(const QByteArray& entry, const QString& language) {
  const QString& country = language;
  // "ja_JP" gives "ja"; a language without a country gives itself.
  const QString bare = language.section(QLatin1Char('_'), 0, 0);
  QString plain, localised, localisedBare;
  bool inGroup = false;
  for (const QByteArray& raw : entry.split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      // Other groups, such as "[Desktop Action ...]", have Name keys of their own, which must not
      // replace the program's.
      inGroup = line == QStringLiteral("[Desktop Entry]");
      continue;
    }
    if (!inGroup || line.startsWith(QLatin1Char('#'))) continue;
    // Split at the first "=", so a value may contain more of them.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) continue;
    const QString key = line.left(equals).trimmed();
    const QString value = line.mid(equals + 1).trimmed();
    if (key == QStringLiteral("Name")) {
      plain = value;
    } else if (key == QStringLiteral("Name[%1]").arg(country)) {
      localised = value;
    } else if (key == QStringLiteral("Name[%1]").arg(bare)) {
      localisedBare = value;
    }
  }
  const QString name = !localised.isEmpty()       ? localised
                       : !localisedBare.isEmpty() ? localisedBare
                                                  : plain;
  // One line of the status bar: a name is no place for control characters.
  QString shown;
  for (const QChar c : name) {
    if (!c.isNonCharacter() && c.category() != QChar::Other_Control) shown += c;
  }
  // Cut to 80 UTF-16 units, so that an overlong name cannot fill the status bar.
  return shown.left(80);
}

// Gathers the version and the place of the program. Needs the application object to exist, since
// Qt takes the executable's path from it.
AppFacts MakeAppFacts(int major, int minor, int revision) {
  AppFacts facts;
  facts.major = major;
  facts.minor = minor;
  facts.revision = revision;
  const QFileInfo exe(QCoreApplication::applicationFilePath());
  // Links are followed, so a program started through /usr/bin/app that points to /opt/app/app
  // reports /opt/app. The result is empty when the path cannot be resolved; the unresolved path is
  // used then.
  const QString resolved = exe.canonicalFilePath();
  const QFileInfo real(resolved.isEmpty() ? exe.absoluteFilePath() : resolved);
  facts.programFolder = ToPath(real.absolutePath());
#ifdef Q_OS_WIN
  // Drops only the last extension: "app.exe" gives "app".
  facts.programFileName = ToPath(real.completeBaseName());
#else
  // Programs here have no extension; a dot in the name is part of it.
  facts.programFileName = ToPath(real.fileName());
#endif
  return facts;
}

// Loads Qt's own Japanese texts, whatever the system's language is, for the parts of dialogs that
// this code does not caption itself. Returns false and leaves the application unchanged when the
// catalogue is not found.
bool InstallJapaneseQtTexts(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // The application is its parent and would otherwise keep the unused translator until the
    // program ends.
    delete translator;
    return false;
  }
  app.installTranslator(translator);
  return true;
}

}  // namespace sorvel::ui
