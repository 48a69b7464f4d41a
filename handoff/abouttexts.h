#pragma once

// The texts of the version window that are this project's own settings.
namespace sorvel::handoff::about {

inline constexpr const char* kWebAddress = "https://sorvel.example.org/";
inline constexpr const char* kCredit = "Sorvel project";
inline constexpr const char* kLegalNotice = "Free software; no warranty.";

}  // namespace sorvel::handoff::about
