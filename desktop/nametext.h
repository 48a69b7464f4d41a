#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <string>

#include "core/text.h"

// Names and paths of the file system in the windows. A path is the bytes the
// file system holds (std::string), never a QString, which cannot carry a name
// that is not UTF-8: an item keeps its path as a QByteArray, and only the text
// it shows goes through NameText / PathText.
namespace sorvel::ui {

// As text::NameForDisplay: UTF-8, else CP932, else with U+FFFD.
inline QString NameText(const std::string& name) {
  return QString::fromStdString(text::NameForDisplay(name));
}
inline QString PathText(const std::string& path) {
  return QString::fromStdString(text::PathForDisplay(path));
}

// A path kept in an item's data, byte for byte.
inline QVariant PathData(const std::string& path) {
  return QByteArray::fromStdString(path);
}
inline std::string PathOfData(const QVariant& data) {
  return data.toByteArray().toStdString();
}

}  // namespace sorvel::ui
