#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A temporary directory under the system's temp folder, removed with
// everything in it when the object goes. Helpers write and read files by
// their bytes. Throws when the directory cannot be made, so a fixture that
// cannot be set up fails the test.
namespace sorvel::testing {

class TempDir {
 public:
  TempDir() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "sorvel-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return m_path; }
  // The directory joined with a relative name ("a/b.txt").
  std::string operator/(std::string_view name) const {
    return (std::filesystem::path(m_path) / std::filesystem::path(std::string(name))).string();
  }

  // Writes `bytes` to the relative name, making folders on the way; returns the full path.
  std::string write(std::string_view name, std::string_view bytes) const {
    std::string full = *this / name;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + full);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + full);
    return full;
  }
  std::string mkdir(std::string_view name) const {
    std::string full = *this / name;
    std::filesystem::create_directories(full);
    return full;
  }

  // The bytes of a file (relative name or full path); empty when it cannot be read.
  static std::string read(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The names of the directory's entries, hidden ones included, sorted.
  std::string listing() const {
    std::string out;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(m_path)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    for (const auto& n : names) out += n + "\n";
    return out;
  }

 private:
  std::string m_path;
};

}  // namespace sorvel::testing
