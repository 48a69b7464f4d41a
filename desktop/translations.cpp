/*
 * Chooses between Japanese and English and feeds the chosen texts to Qt and to the core. The
 * sources hold Japanese, so only English loads the program's catalogues, and a text without a
 * translation stays as written. InstallTranslations records its choice as a property of the
 * application object; FollowProgramLanguage reads that property, so it finds English only after
 * InstallTranslations has run.
 */
#include "desktop/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

#include <string>

#include "core/translate.h"
#include "desktop/qtdesktop.h"

namespace sorvel::ui {
namespace {

// The language InstallTranslations chose, on the application object, where a
// module finds it.
constexpr char kLanguageProperty[] = "sorvelLanguage";

QString Code(Language language) {
  const std::string_view code = LanguageCode(language);
  // The size is passed because a string_view need not end in a null character.
  return QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
}

std::string TranslateCoreText(const char* context, const char* source) {
  return QCoreApplication::translate(context, source).toStdString();
}

// The first folder that holds `file`, or an empty text.
QString Find(const QString& file) {
  for (const QString& folder : TranslationFolders()) {
    QString path = QDir(folder).filePath(file);
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}

void Load(QCoreApplication& app, const QString& catalogue) {
  const QString path = Find(catalogue + QStringLiteral(".qm"));
  if (path.isEmpty()) return;
  // The application is the parent and deletes the translator with itself; installTranslator takes
  // no ownership.
  auto* translator = new QTranslator(&app);
  if (!translator->load(path)) {
    delete translator;
    return;
  }
  app.installTranslator(translator);
}

}  // namespace

Language ChosenLanguage() {
  if (const std::optional<Language> asked = LanguageFromEnvironment()) return *asked;
#ifdef Q_OS_WIN
  const QStringList languages = QLocale::system().uiLanguages();
  // Only the first entry counts: "ja-JP" first gives Japanese, "en-US" before "ja-JP" gives
  // English.
  if (!languages.isEmpty() && !languages.front().startsWith(QStringLiteral("ja"))) {
    return Language::English;
  }
#endif
  return Language::Japanese;
}

void FollowProgramLanguage() {
  const QCoreApplication* app = QCoreApplication::instance();
  const bool english =
      app != nullptr && app->property(kLanguageProperty).toString() == Code(Language::English);
  text::SetTranslator(english ? &TranslateCoreText : nullptr);
}

QStringList TranslationFolders() {
  QStringList folders;
  QDir dir(QCoreApplication::applicationDirPath());
  // From /opt/x/lib/sorvel the third pass gives /opt/x/share/sorvel/translations; at the root cdUp
  // fails and ends the climb early.
  for (int up = 0; up <= 3; ++up) {
    folders << QDir::cleanPath(dir.filePath(QStringLiteral("share/sorvel/translations")));
    if (!dir.cdUp()) break;
  }
  folders << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"));
  return folders;
}

Language InstallTranslations(QCoreApplication& app, const QString& program,
                             std::optional<Language> language) {
  const Language chosen = language.value_or(ChosenLanguage());
  app.setProperty(kLanguageProperty, Code(chosen));
  if (chosen == Language::Japanese) {
    InstallJapaneseQtTexts(app);
    return chosen;
  }
  // Qt asks the translator installed last first, so the program's catalogue goes before the other
  // two.
  for (const QString& part : {QStringLiteral("core"), QStringLiteral("desktop"), program}) {
    Load(app, part + QStringLiteral("_en"));
  }
  text::SetTranslator(&TranslateCoreText);
  return chosen;
}

}  // namespace sorvel::ui
