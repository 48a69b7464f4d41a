// Prints how long laying out a full play list (99 songs with long titles)
// takes on each layout, as the print dialog does at every change of its title
// line: the median of 9 runs in the print face, and with a fixed-width measure
// as the baseline of the layout's own work.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/print/cardlayout.h"
#include "desktop/print/sheetpainter.h"

namespace {

double MedianMs(const sorvel::print::MeasureText& measure, sorvel::print::Layout layout,
                const std::vector<sorvel::print::Song>& songs) {
  std::vector<double> ms;
  for (int run = 0; run < 9; ++run) {
    QElapsedTimer timer;
    timer.start();
    const auto sheet = sorvel::print::LayOut(songs, layout, "夏のドライブ", measure);
    ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    if (sheet.runs.empty()) return -1;
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  std::vector<sorvel::print::Song> songs;
  for (int i = 1; i <= 99; ++i) {
    songs.push_back({i,
                     "アーティスト名 " + std::to_string(i) +
                         " - とても長い曲名がここに入ります その " + std::to_string(i),
                     200'000,
                     {},
                     {},
                     false});
  }
  const sorvel::print::MeasureText fixed = [](std::string_view text, double size, bool) {
    return static_cast<double>(text.size()) * 0.3 * size * 25.4 / 72;
  };
  const sorvel::print::MeasureText face = sorvel::ui::PrintMeasure();
  for (const auto layout : sorvel::print::kLayouts) {
    std::printf("%s: 99 songs in %.2f ms (fixed-width measure: %.3f ms)\n",
                sorvel::print::LayoutName(layout).c_str(), MedianMs(face, layout, songs),
                MedianMs(fixed, layout, songs));
  }
  return 0;
}
