#pragma once

// The maker's facts shown in the about box. The project's own placeholders.
namespace sorvel::dubbing {

inline constexpr const char* kMakerUrl = "https://sorvel.example.org/";
inline constexpr const char* kLegalNotice =
    "Copyright (C) Sorvel Project.  本ソフトウェアは無保証で提供されます。";

}  // namespace sorvel::dubbing
