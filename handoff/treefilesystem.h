#pragma once

#include <string>
#include <vector>

// What the folder tree reads of the file system: subfolder listings, a read
// test, whether a volume is fixed, the root's label. Behind an interface so
// that tests can fake a removable volume without a medium, a folder that
// vanishes or a listing that breaks off half-way.
namespace sorvel::handoff {

// A failed read: the system's error number and its description. Code 0 is
// success.
struct TreeError {
  int code = 0;
  std::string description;
  bool failed() const { return code != 0; }
};

class TreeFileSystem {
 public:
  virtual ~TreeFileSystem() = default;

  // The names of the subfolders of `folder` (a path ending with "/"), in the
  // order the tree shows them. On failure `error` is set, and the names read
  // before the failure are still returned.
  virtual std::vector<std::string> listSubfolders(const std::string& folder, TreeError& error) = 0;
  // Whether `folder` holds at least one subfolder that listSubfolders would
  // give; may stop at the first one found.
  virtual bool hasSubfolders(const std::string& folder, TreeError& error) {
    return !listSubfolders(folder, error).empty();
  }
  // Lists `folder` once to test that it can be read.
  virtual TreeError testList(const std::string& folder) = 0;
  // Whether the volume holding `path` is a fixed disk, by the mount table as
  // it is now. Folders on fixed disks are read once per run.
  virtual bool isFixedVolume(const std::string& path) = 0;
  // The text of the root node: the root volume's label, or "/".
  virtual std::string rootLabel() = 0;
};

// The machine's own file system: hidden folders are left out, names sorted
// as bytes, links to folders count as folders.
class RealTreeFileSystem final : public TreeFileSystem {
 public:
  std::vector<std::string> listSubfolders(const std::string& folder, TreeError& error) override;
  bool hasSubfolders(const std::string& folder, TreeError& error) override;
  TreeError testList(const std::string& folder) override;
  bool isFixedVolume(const std::string& path) override;
  std::string rootLabel() override;
};

// The error of errno value `code` with the system's description.
TreeError ErrorFromErrno(int code);

}  // namespace sorvel::handoff
