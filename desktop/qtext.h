#pragma once

#include <QString>

#include <string>
#include <string_view>

// The core's texts (UTF-8 std::string) in the windows, and back. Names and
// paths of the file system do not go through here: they need not be UTF-8
// (see nametext.h).
namespace sorvel::ui {

inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToUtf8(const QString& text) {
  return text.toStdString();
}

}  // namespace sorvel::ui
