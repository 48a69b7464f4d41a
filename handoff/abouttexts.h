#pragma once

// The texts of the version window that are this project's own settings.
namespace sorvel::handoff::about {

// None yet: the version window leaves the line that names it out.
inline constexpr const char* kWebAddress = "";
inline constexpr const char* kCredit = "Sorvel project";
inline constexpr const char* kLegalNotice = "Free software; no warranty.";

}  // namespace sorvel::handoff::about
