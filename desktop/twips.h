#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Layouts are given in twips: 15 twips make one device-independent pixel at
// 96 dpi. Qt scales device-independent pixels for high-dpi screens.
namespace sorvel::ui {

constexpr int Twips(int twips) {
  return (twips + 7) / 15;
}
constexpr QPoint TwipsPoint(int left, int top) {
  return {Twips(left), Twips(top)};
}
constexpr QSize TwipsSize(int width, int height) {
  return {Twips(width), Twips(height)};
}
constexpr QRect TwipsRect(int left, int top, int width, int height) {
  return {Twips(left), Twips(top), Twips(width), Twips(height)};
}

}  // namespace sorvel::ui
