// Start-up harness: launches each program in turn (no arguments), in
// interleaved rounds, and times from the launch to the moment its first
// top-level window is mapped on the X server and to its first paint (the
// first damage the window takes: pixels on the screen), ends it, and reads
// its peak memory (the largest resident set, from wait4). Prints the medians
// and their ratios against the first program.
// Usage: bench_startwatch RUNS PROGRAM [PROGRAM...]
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Start {
  double mapMs = -1;
  double paintMs = -1;
  double peakMb = -1;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// A window that is gone or takes no drawing (input-only) before its damage
// object is made is no error of ours.
int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

Start TimeStart(Display* display, int damageEvent, const char* program) {
  XSync(display, False);
  while (XPending(display)) {
    XEvent stale;
    XNextEvent(display, &stale);
  }
  const auto start = Clock::now();
  const auto since = [&] {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl(program, program, static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  Start result;
  std::set<Window> mapped;
  std::vector<Damage> damages;
  while (result.paintMs < 0) {
    if (!XPending(display)) {
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      if (::poll(&fd, 1, 20000) <= 0) break;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
      damages.push_back(XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty));
    } else if (event.type == MapNotify && !event.xmap.override_redirect) {
      if (result.mapMs < 0) result.mapMs = since();
      mapped.insert(event.xmap.window);
    } else if (event.type == damageEvent + XDamageNotify) {
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
      XDamageSubtract(display, damage.damage, None, None);
      if (mapped.count(damage.drawable)) result.paintMs = since();
    }
  }
  ::kill(child, SIGTERM);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  result.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  for (Damage damage : damages) XDamageDestroy(display, damage);
  XSync(display, False);
  return result;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_startwatch RUNS PROGRAM [PROGRAM...]\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "bench_startwatch: no X display\n");
    return 1;
  }
  int damageEvent = 0;
  int damageError = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "bench_startwatch: the X server has no DAMAGE extension\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const int programs = argc - 2;
  std::vector<std::vector<double>> maps(programs), paints(programs), peaks(programs);
  for (int p = 0; p < programs; ++p) TimeStart(display, damageEvent, argv[2 + p]);  // warm-up
  for (int run = 0; run < runs; ++run) {
    for (int p = 0; p < programs; ++p) {
      const Start s = TimeStart(display, damageEvent, argv[2 + p]);
      if (s.paintMs < 0) {
        std::fprintf(stderr, "bench_startwatch: %s painted no window\n", argv[2 + p]);
        return 1;
      }
      maps[p].push_back(s.mapMs);
      paints[p].push_back(s.paintMs);
      peaks[p].push_back(s.peakMb);
    }
  }
  std::printf("start-up, median of %d interleaved runs; ratios against the first program\n", runs);
  std::printf("  %-28s %12s %14s %16s\n", "program", "mapped", "first paint", "peak memory");
  const double basePaint = Median(paints[0]);
  const double basePeak = Median(peaks[0]);
  for (int p = 0; p < programs; ++p) {
    const std::string name = argv[2 + p];
    const double paint = Median(paints[p]);
    const double peak = Median(peaks[p]);
    std::printf("  %-28s %9.1f ms %8.1f ms %4.2fx %8.1f MB %4.2fx\n",
                name.substr(name.find_last_of('/') + 1).c_str(), Median(maps[p]), paint,
                paint / basePaint, peak, peak / basePeak);
  }
  XCloseDisplay(display);
  return 0;
}
