#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/services/filesystem.h"
#include "core/workcopies/workcopies.h"
#include "tests/support/faultyfs.h"

// A random run of add / remove / clear / save / load / restart against a real
// work folder that also holds files of the user's own, links planted by
// another user and files the user puts there meanwhile, on a file system whose
// next copy or record write (the write of the new file or its rename) may
// fail, as on a full disk. After every step no file the program did not
// create may be changed or gone, every entry added names a whole copy of its
// song, a failed add leaves no more copies on record than before, and no
// temporary file is left behind.
namespace {

namespace fs = std::filesystem;

struct Kept {
  std::string bytes;  // a link: where it points
  bool link = false;
  ino_t inode = 0;
};

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

// One folder for the whole fuzzing process, emptied for every input. A plain
// buffer, so that it outlives every destructor run at exit.
const char* Root() {
  static char root[512];
  if (root[0] == 0) {
    const std::string pattern = (fs::temp_directory_path() / "sorvel-fuzz-XXXXXX").string();
    if (pattern.size() >= sizeof root) std::abort();
    pattern.copy(root, pattern.size());
    if (!::mkdtemp(root)) std::abort();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(root, ec);
    });
  }
  return root;
}

class Run {
 public:
  Run()
      : m_work(std::string(Root()) + "/work"),
        m_songs(std::string(Root()) + "/songs"),
        m_other(std::string(Root()) + "/other") {
    std::error_code ec;
    fs::remove_all(Root(), ec);
    fs::create_directories(m_songs + "/b");
    fs::create_directories(m_work);
    fs::create_directories(m_other);
    fs::create_directory_symlink(m_work, std::string(Root()) + "/link");
    // Songs of distinct sizes; the user's own files are longer than any.
    const char* songs[] = {"a.mp3", "b/a.mp3", "c.mp3", "noext", "d.x.mp3"};
    for (int i = 0; i < 5; ++i) {
      const std::string path = m_songs + "/" + songs[i];
      Write(path, std::string(static_cast<std::size_t>(10 + i), static_cast<char>('A' + i)));
      keep(path);
      m_sources.push_back(path);
    }
    keep(m_other + "/victim.txt", "the other user's file, never to be written");
    userFile("mine.mp3");
    m_sources.push_back(m_work + "/mine.mp3");
    m_sources.push_back(std::string(Root()) + "/link/mine.mp3");
    open();
  }

  void step(std::uint8_t op, std::uint8_t arg) {
    switch (op) {
      case 0:
        add(m_sources[arg % m_sources.size()]);
        break;
      case 1:  // an earlier entry's file picked again, perhaps through the link
        if (!m_entries.empty()) {
          std::string path = m_entries[(arg >> 1) % m_entries.size()];
          if (arg & 1) path = std::string(Root()) + "/link/" + fs::path(path).filename().string();
          add(path);
        }
        break;
      case 2:
        if (!m_entries.empty()) removeAt(arg % m_entries.size());
        break;
      case 3:
        while (!m_entries.empty()) removeAt(0);
        break;
      case 4:
        m_saved = m_entries;
        break;
      case 5:
        m_entries = m_saved;
        break;
      case 6:
        open();
        break;   // the program ends and starts again
      case 7: {  // the user drops a file where a copy might go
        static const char* names[] = {"a.mp3", "a (2).mp3", "c.mp3", "noext (2)", "d.x.mp3"};
        const std::string name = names[arg % 5];
        if (!fs::exists(fs::symlink_status(m_work + "/" + name))) userFile(name);
        break;
      }
      case 8: {  // another user plants a link, or the user replaces a copy with a song of theirs
        if (arg & 1) {
          static const char* names[] = {"c.mp3", "c (2).mp3", "a (3).mp3", "noext"};
          const std::string link = m_work + "/" + names[(arg >> 1) % 4];
          if (!fs::exists(fs::symlink_status(link))) {
            fs::create_symlink(m_other + "/victim.txt", link);
            keep(link);
          }
        } else if (!m_entries.empty()) {
          const std::string path = m_entries[(arg >> 1) % m_entries.size()];
          const std::string name = fs::path(path).filename().string();
          if (m_kept.count(m_work + "/" + name) == 0 && fs::exists(path)) {
            fs::remove(m_work + "/" + name);
            userFile(name);
          }
        }
        break;
      }
      case 9: {  // the disk fills: the next copy, or the next record write, fails
        using Op = sorvel::testing::FaultyFileSystem::Op;
        m_files.failNext((arg & 1) ? Op::WriteFileAtomic : Op::CopyFile);
        break;
      }
    }
    check();
  }

 private:
  void open() {
    m_copies.emplace(m_files);
    m_copies->open(m_work);
  }

  void keep(const std::string& path, const std::string& bytes = {}) {
    if (!bytes.empty()) Write(path, bytes);
    struct stat st;
    Check(::lstat(path.c_str(), &st) == 0, "fixture");
    Kept kept;
    kept.link = S_ISLNK(st.st_mode);
    kept.bytes = kept.link ? fs::read_symlink(path).string() : Read(path);
    kept.inode = st.st_ino;
    m_kept[path] = kept;
  }
  void userFile(const std::string& name) {
    keep(m_work + "/" + name,
         "the user's own song number " + std::to_string(++m_userFiles) + std::string(40, '.'));
  }

  void add(const std::string& source) {
    if (m_entries.size() >= 99) return;
    const std::string song = Read(source);
    const std::size_t before = m_copies->count();
    const auto added = m_copies->add(source);
    if (added.error) {
      Check(added.path.empty(), "a failed add names nothing");
      Check(m_copies->count() <= before, "a failed add keeps no record of its copy");
      return;
    }
    Check(Read(added.path) == song, "the entry names a whole copy of its song");
    m_entries.push_back(added.path);
  }

  void removeAt(std::size_t position) {
    const std::string path = m_entries[position];
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(position));
    m_copies->remove(path, m_entries);
  }

  void check() const {
    for (const auto& [path, kept] : m_kept) {
      struct stat st;
      Check(::lstat(path.c_str(), &st) == 0, "a file of the user's is gone");
      Check(st.st_ino == kept.inode, "a file of the user's was replaced");
      Check(S_ISLNK(st.st_mode) == kept.link, "a file of the user's changed its kind");
      const std::string now = kept.link ? fs::read_symlink(path).string() : Read(path);
      Check(now == kept.bytes, "a file of the user's was changed");
    }
    for (const auto& entry : fs::directory_iterator(m_work)) {
      Check(!sorvel::IsTempFileName(entry.path().filename().string()), "a temporary file left");
    }
  }

  std::string m_work, m_songs, m_other;
  std::vector<std::string> m_sources;
  std::map<std::string, Kept> m_kept;
  int m_userFiles = 0;
  sorvel::testing::FaultyFileSystem m_files;
  std::optional<sorvel::WorkCopies> m_copies;
  std::vector<std::string> m_entries, m_saved;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 128) return 0;  // long runs add nothing that short ones do not
  Run run;
  // One byte a step, so that short inputs already make long runs.
  for (std::size_t i = 0; i < size; ++i) run.step(data[i] % 10, data[i] / 10);
  return 0;
}
