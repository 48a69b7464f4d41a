#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "core/language.h"

class QCoreApplication;

// The interface's language for the whole program: the catalogues of the
// core, of the Qt layer and of the program itself, and Qt's own texts.
namespace sorvel::ui {

// The language the environment asks for (core/language.h); when it names no
// locale, Windows' user interface language, and Japanese elsewhere.
Language ChosenLanguage();

// Installs the texts of `language` (by default the chosen one) for the
// program whose catalogue is `<program>_en` ("dubbing", "handoff"), and the
// core's translator. Japanese loads Qt's own Japanese texts only; English
// loads core_en, desktop_en and the program's catalogue. A catalogue that
// cannot be found or read leaves its texts Japanese. Call once, after the
// application object exists and before any window or thread shows text.
Language InstallTranslations(QCoreApplication& app, const QString& program,
                             std::optional<Language> language = std::nullopt);

// A module loaded at run time (Sorvel2's recording window) links its own copy
// of the core, whose translator InstallTranslations did not set: the module
// calls this once loaded to give it the program's language.
void FollowProgramLanguage();

// Where the catalogues are looked for, first to last: share/sorvel/translations
// in the program's folder and up to three folders above it (the installed
// lib/sorvel, and the build tree's programs and tests), then a translations
// folder beside the program.
QStringList TranslationFolders();

}  // namespace sorvel::ui
