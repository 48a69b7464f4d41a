/*
 * Times tag reading, ini loading and lookup, play list parsing and loading, and a large file copy,
 * using Google Benchmark. Inputs are either text built in memory or files in one temporary folder
 * that the benchmarks share. A step that fails inside a timing loop is reported through
 * SkipWithError, while a failure to create a large input file aborts the whole program.
 */
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/fileops.h"
#include "core/id3tag.h"
#include "core/inimente.h"
#include "core/playlist/m3uformat.h"
#include "core/playlist/playlistcommands.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/tempdir.h"

namespace {

using sorvel::testing::FakeDesktop;
using sorvel::testing::TempDir;

TempDir& Dir() {
  static TempDir dir;
  return dir;
}

std::string TagBlock() {
  // An ID3v1 tag is 128 bytes: the title takes bytes 3 to 32, so the artist starts at 33. Each
  // replace puts in as many bytes as it takes out (3, 10 and 4), which keeps the length and the
  // later offsets right.
  std::string block(128, '\0');
  block.replace(0, 3, "TAG");
  block.replace(3, 10, "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x89\xcc");
  block.replace(33, 4, "Band");
  return block;
}

// A file of `size` bytes whose last 128 are a tag; all but the tag is a hole,
// so a 1 GiB file costs no disk.
std::string SparseTaggedFile(std::int64_t size) {
  std::string path = Dir() / ("sparse-" + std::to_string(size) + ".mp3");
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Growing the empty file with ftruncate leaves the hole. `size` must be at least 128, or the
  // write offset below turns negative and the program aborts.
  if (fd < 0 || ::ftruncate(fd, size) != 0) std::abort();
  const std::string block = TagBlock();
  if (::pwrite(fd, block.data(), block.size(), size - 128) != 128) std::abort();
  ::close(fd);
  return path;
}

void BM_ID3ReadSparseFile(benchmark::State& state) {
  const std::string path = SparseTaggedFile(state.range(0));
  sorvel::ID3Tag tag;
  for (auto _ : state) {
    bool found = tag.GetID3Tag(path, sorvel::RealFileSystem());
    benchmark::DoNotOptimize(found);
    if (!found) state.SkipWithError("no tag read");
  }
}
// Both files carry the same tag, so a time that grows from 1 MiB to 1 GiB would show that the read
// depends on the file's length.
BENCHMARK(BM_ID3ReadSparseFile)
    ->Arg(1 << 20)
    ->Arg(std::int64_t{1} << 30)
    ->Unit(benchmark::kMicrosecond);

std::string IniText(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    // Tested before the section case, yet takes no section from it: i % 50 == 1 implies i % 10 ==
    // 1. For 10000 lines this gives 1000 comments, 200 sections and 8800 keys.
    if (i % 10 == 0) {
      text += "; comment " + std::to_string(i) + "\r\n";
    } else if (i % 50 == 1) {
      text += "[section" + std::to_string(i) + "]\r\n";
    } else {
      text += "Key" + std::to_string(i) + " = value number " + std::to_string(i) + "\r\n";
    }
  }
  return text;
}

void BM_IniLoad10000Lines(benchmark::State& state) {
  const std::string path = Dir().write("big.ini", IniText(10000));
  sorvel::iniMente store{sorvel::RealFileSystem()};
  for (auto _ : state) {
    if (!store.iniLoader(path)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(store.entries().data());
  }
  state.counters["lines"] = static_cast<double>(store.entries().size());
}
BENCHMARK(BM_IniLoad10000Lines)->Unit(benchmark::kMicrosecond);

void BM_IniLookupLastKeyOf10000(benchmark::State& state) {
  sorvel::iniMente store{sorvel::RealFileSystem()};
  store.loadText(IniText(10000));
  for (auto _ : state) benchmark::DoNotOptimize(store.GetiniValue("KEY9999"));
}
BENCHMARK(BM_IniLookupLastKeyOf10000)->Unit(benchmark::kMicrosecond);

std::string PlayListText(int lines) {
  std::string text;
  for (int i = 1; i <= lines; ++i) {
    text +=
        "/home/user/音楽/アルバム " + std::to_string(i) + "/" + std::to_string(i) + " 曲名.mp3\r\n";
  }
  return text;
}

void BM_PlayListParse99Lines(benchmark::State& state) {
  const std::string bytes = PlayListText(99);
  for (auto _ : state) benchmark::DoNotOptimize(sorvel::ReadPlayListBytes(bytes));
}
BENCHMARK(BM_PlayListParse99Lines)->Unit(benchmark::kMicrosecond);

// The whole load of a window: the file read, the parse, the list replaced.
void BM_PlayListLoad99LineFile(benchmark::State& state) {
  const std::string path = Dir().write("list.m3u", PlayListText(99));
  FakeDesktop desktop;
  sorvel::PlayList list;
  sorvel::PlayListFiles files(
      {list, desktop, [] { return std::string(); }, [] {}, sorvel::RealFileSystem()});
  for (auto _ : state) {
    // Emptied each round, so that the count checked below comes from this load and not from the
    // one before.
    list.ClearPlayList();
    files.LoadThePlayList(path);
    desktop.messages.clear();
    if (list.count() != 99) state.SkipWithError("not loaded");
  }
}
BENCHMARK(BM_PlayListLoad99LineFile)->Unit(benchmark::kMicrosecond);

constexpr std::size_t kCopySize = std::size_t{200} * 1000 * 1000;

const std::string& CopySource() {
  // Built on the first call only; both copy benchmarks then read the same file.
  static const std::string path = [] {
    std::string chunk(1 << 20, '\0');
    for (std::size_t i = 0; i < chunk.size(); ++i)
      chunk[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::string p = Dir() / "song-200MB.mp3";
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) std::abort();
    for (std::size_t done = 0; done < kCopySize;) {
      // The size is no multiple of the 1 MiB chunk: after 190 whole chunks, min() cuts the last
      // write to 770,560 bytes.
      std::size_t n = std::min(chunk.size(), kCopySize - done);
      if (::write(fd, chunk.data(), n) != static_cast<ssize_t>(n)) std::abort();
      done += n;
    }
    ::close(fd);
    return p;
  }();
  return path;
}

void BM_Copy200MB_CopyFileWithReport(benchmark::State& state) {
  const std::string target = Dir() / "copy-sorvel.mp3";
  FakeDesktop desktop;
  for (auto _ : state) {
    // Source and target names differ, so a result of 0 means a real copy and not the shortcut for
    // equal paths.
    if (sorvel::CopyFileWithReport(CopySource(), target, desktop, sorvel::RealFileSystem()) != 0)
      state.SkipWithError("copy failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kCopySize));
}

// The baseline does the same work as CopyFileWithReport: the copy written
// beside the target, synced to disk, renamed over it, and the folder synced.
void BM_Copy200MB_cp(benchmark::State& state) {
  const std::string target = Dir() / "copy-cp.mp3";
  const std::string part = Dir() / ".copy-cp.part";
  // Joined by "&&", so that a failure of any step gives a nonzero status and the later steps do
  // not run.
  const std::string command = "cp -f '" + CopySource() + "' '" + part + "' && sync '" + part +
                              "' && mv -f '" + part + "' '" + target + "' && sync '" +
                              Dir().path() + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("cp failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kCopySize));
}

// Fixed at 3 copies a repetition, 15 in all, instead of letting the library choose a count for so
// slow a step.
BENCHMARK(BM_Copy200MB_CopyFileWithReport)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5);
BENCHMARK(BM_Copy200MB_cp)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
