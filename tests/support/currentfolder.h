#pragma once

#include <filesystem>
#include <string>
#include <system_error>

// Makes a folder the process's current folder for as long as the guard
// lives, and the folder from before current again however the test ends (a
// failing check returns early).
namespace sorvel::testing {

class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder) : m_before(std::filesystem::current_path()) {
    std::filesystem::current_path(std::filesystem::u8path(folder), m_error);
  }
  ~CurrentFolder() {
    std::error_code ignored;
    std::filesystem::current_path(m_before, ignored);
  }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

  // False when the folder could not be entered (then nothing changed).
  bool entered() const { return !m_error; }

 private:
  std::filesystem::path m_before;
  std::error_code m_error;
};

}  // namespace sorvel::testing
