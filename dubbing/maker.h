#pragma once

// The maker's facts shown in the about box. The project's own placeholders.
namespace sorvel::dubbing {

inline constexpr const char* kMakerUrl = "https://sorvel.example.org/";
inline constexpr const char* kLegalNotice = "(C) Sorvel Project.  本ソフトウェアは無保証です。";

}  // namespace sorvel::dubbing
