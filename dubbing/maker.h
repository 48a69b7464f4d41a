#pragma once

#include <QtGlobal>

// The maker's facts shown in the about box.
namespace sorvel::dubbing {

// The project has no web address yet: the about box shows none, and no
// invitation to look one up.
inline constexpr const char* kMakerUrl = "";
inline constexpr const char* kLegalNotice = QT_TRANSLATE_NOOP(
    "sorvel::dubbing::frmAbout", "(C) Sorvel Project.  本ソフトウェアは無保証です。");

}  // namespace sorvel::dubbing
