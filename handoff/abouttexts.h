#pragma once

#include "core/translate.h"

// The texts of the version window that are this project's own settings.
namespace sorvel::handoff::about {

// None yet: the version window leaves the line that names it out.
inline constexpr const char* kWebAddress = "";
// Shown through the version window's translation.
inline constexpr const char* kCredit =
    SORVEL_TR_NOOP("sorvel::handoff::SplashForm", "Sorvel project");
inline constexpr const char* kLegalNotice =
    SORVEL_TR_NOOP("sorvel::handoff::SplashForm", "Free software; no warranty.");

}  // namespace sorvel::handoff::about
