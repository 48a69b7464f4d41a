#pragma once

#include <string>

// Where the well-known folders lie. Every read asks the system afresh; the
// empty text means the folder does not exist here. `Temp` always ends with a
// separator; the others do not, unless they are a root.
namespace sorvel {

class SystemFolderLocator {
 public:
  virtual ~SystemFolderLocator() = default;
  virtual std::string Windows() const = 0;
  virtual std::string System() const = 0;
  virtual std::string Temp() const = 0;
  virtual std::string Desktop() const = 0;
  virtual std::string Programs() const = 0;
  virtual std::string Personal() const = 0;
  virtual std::string Favorites() const = 0;
  virtual std::string Startup() const = 0;
  virtual std::string Recent() const = 0;
  virtual std::string SendTo() const = 0;
  virtual std::string StartMenu() const = 0;
  virtual std::string Fonts() const = 0;
  virtual std::string Device() const = 0;
  virtual std::string CommonFiles() const = 0;
  virtual std::string Config() const = 0;
  virtual std::string Media() const = 0;
  virtual std::string ProgramFiles() const = 0;
  virtual std::string OldWindows() const = 0;
};

// The platform's own locator: the Windows calls on Windows, the XDG folders
// and $TMPDIR on Linux. On Linux: Temp is $TMPDIR when it is an absolute path
// naming a folder, else "/tmp/". Desktop, Personal and Favorites are the
// desktop, documents and music folders of $XDG_CONFIG_HOME/user-dirs.dirs
// (defaults ~/Desktop, ~/Documents, ~/Music), named whether or not they exist
// now, so that a missing one can be reported by its path; they are empty only
// without a home folder. Programs and StartMenu are the applications folder,
// Startup the autostart folder, Fonts the fonts folder (each when it exists);
// Recent, SendTo, Windows, System and the six registry values have no
// equivalent and are empty.
class clsSystemFolder final : public SystemFolderLocator {
 public:
  std::string Windows() const override;
  std::string System() const override;
  std::string Temp() const override;
  std::string Desktop() const override;
  std::string Programs() const override;
  std::string Personal() const override;
  std::string Favorites() const override;
  std::string Startup() const override;
  std::string Recent() const override;
  std::string SendTo() const override;
  std::string StartMenu() const override;
  std::string Fonts() const override;
  std::string Device() const override;
  std::string CommonFiles() const override;
  std::string Config() const override;
  std::string Media() const override;
  std::string ProgramFiles() const override;
  std::string OldWindows() const override;
};

}  // namespace sorvel
