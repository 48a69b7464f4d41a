#include <windows.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "core/appfacts.h"
#include "core/services/filesystem.h"
#include "core/tests/platform/win/winhelpers.h"
#include "tests/support/tempdir.h"

namespace sorvel {
namespace {

using testing::TempDir;
using testing::W;

constexpr const wchar_t* kReportVariable = L"SORVEL_LOCATION_REPORT";

// Run by the test below in a copy of this program: writes where it finds
// itself into the file the variable names.
TEST(ProgramLocationWin, ReportsItself) {
  const char* report = std::getenv("SORVEL_LOCATION_REPORT");
  if (!report) GTEST_SKIP() << "only run by ProgramLocationWin.FolderWithJapaneseName";
  const ProgramPlace place = ProgramLocation();
  ASSERT_TRUE(RealFileSystem().writeFileAtomic(report, place.folder + "\n" + place.fileName));
}

// The module's path is asked in UTF-16: a folder name outside the ANSI code
// page comes back whole, under any code page.
TEST(ProgramLocationWin, FolderWithJapaneseName) {
  TempDir dir;
  const std::string folder = dir.path() + "\\ソルベル 3";
  ASSERT_TRUE(::CreateDirectoryW(W(folder).c_str(), nullptr));
  wchar_t self[MAX_PATH];
  ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  const std::wstring copy = W(folder + "\\Sorvel3.exe");
  ASSERT_TRUE(::CopyFileW(self, copy.c_str(), FALSE));

  const std::string report = dir.path() + "\\report.txt";
  ASSERT_TRUE(::SetEnvironmentVariableW(kReportVariable, W(report).c_str()));
  std::wstring command = L"\"" + copy + L"\" --gtest_filter=ProgramLocationWin.ReportsItself";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  const BOOL started = ::CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &child);
  ::SetEnvironmentVariableW(kReportVariable, nullptr);
  ASSERT_TRUE(started);
  // A guard against a hang, not a measure of speed.
  const DWORD waited = ::WaitForSingleObject(child.hProcess, 60000);
  DWORD exitCode = 1;
  ::GetExitCodeProcess(child.hProcess, &exitCode);
  ::CloseHandle(child.hThread);
  ::CloseHandle(child.hProcess);
  ASSERT_EQ(waited, WAIT_OBJECT_0);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(RealFileSystem().readFile(report), folder + "\nSorvel3");
}

}  // namespace
}  // namespace sorvel
