// Start-up harness: launches each program in turn (no arguments), times from
// the launch to the moment its first top-level window is mapped on the X
// server, ends it, and prints the medians and their ratios against the first
// program. Usage: bench_startwatch RUNS PROGRAM [PROGRAM...]
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Milliseconds to the first mapped top-level window, or a negative number.
double TimeToFirstWindow(Display* display, const char* program) {
  while (XPending(display)) {
    XEvent stale;
    XNextEvent(display, &stale);
  }
  const auto start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl(program, program, static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  double result = -1;
  while (result < 0) {
    if (!XPending(display)) {
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      if (::poll(&fd, 1, 20000) <= 0) break;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && !event.xmap.override_redirect) {
      result = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
  }
  ::kill(child, SIGTERM);
  ::waitpid(child, nullptr, 0);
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
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const int programs = argc - 2;
  std::vector<std::vector<double>> times(programs);
  for (int p = 0; p < programs; ++p) TimeToFirstWindow(display, argv[2 + p]);  // warm-up
  for (int run = 0; run < runs; ++run) {
    for (int p = 0; p < programs; ++p) {
      const double ms = TimeToFirstWindow(display, argv[2 + p]);
      if (ms < 0) {
        std::fprintf(stderr, "bench_startwatch: %s showed no window\n", argv[2 + p]);
        return 1;
      }
      times[p].push_back(ms);
    }
  }
  std::printf("start-up to the first shown window, median of %d runs\n", runs);
  const double base = Median(times[0]);
  for (int p = 0; p < programs; ++p) {
    const double m = Median(times[p]);
    std::printf("  %-40s %8.1f ms  (%.2fx)\n", argv[2 + p], m, m / base);
  }
  XCloseDisplay(display);
  return 0;
}
