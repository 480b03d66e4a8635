// Shared pieces of the reliability harnesses: scratch folders, the fault hook's guards, a project
// and a site ready to be written.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/fs_faults.h"
#include "project/program.h"
#include "reliability.h"
#include "support/fakes.h"

namespace domicra::reliability {

inline constexpr LocalDate kSaveDate{2026, 12, 13};
inline constexpr char kSuccessTitle[] = "Web cite is created successfully !";

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// Names of the entries of a folder (files and sub-folders), sorted.
std::vector<std::string> Entries(const std::string& folder);
// Removes a folder's content, keeping the folder.
void EmptyFolder(const std::string& folder);

// Every file below a folder by its path relative to it, with its bytes; a folder's name ends
// with "/". RestoreFiles empties the folder and writes them back.
using FolderFiles = std::map<std::string, std::string>;
FolderFiles FilesOf(const std::string& folder);
void RestoreFiles(const std::string& folder, const FolderFiles& files);

// A fresh folder under Inputs::scratch, removed with its content at the end.
class ScratchFolder {
 public:
  ScratchFolder(const Inputs& in, const std::string& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Installs a fault hook for its lifetime.
class HookScope {
 public:
  explicit HookScope(fs::faults::Hook hook) { fs::faults::SetHook(std::move(hook)); }
  ~HookScope() { fs::faults::SetHook({}); }
  HookScope(const HookScope&) = delete;
  HookScope& operator=(const HookScope&) = delete;
};

// Limits every file of this process to maxBytes for its lifetime; writes beyond fail with EFBIG.
class FileSizeLimitScope {
 public:
  explicit FileSizeLimitScope(rlim_t maxBytes);
  ~FileSizeLimitScope();
  FileSizeLimitScope(const FileSizeLimitScope&) = delete;
  FileSizeLimitScope& operator=(const FileSizeLimitScope&) = delete;

 private:
  struct rlimit old_;
  void (*oldHandler_)(int);
};

// A disk that is full after a number of bytes: every write past them fails with ENOSPC.
// Records the paths whose operations failed.
struct ByteBudget {
  long left;
  std::vector<std::string> failed;
  fs::faults::Hook Hook();
};

// The k-th hooked operation fails (k from 1) with an error that suits it; 0 counts only.
struct NthOperation {
  long failAt = 0;
  long seen = 0;
  fs::faults::Op op{};
  std::string path;  // of the failed operation
  int error = 0;
  fs::faults::Hook Hook();
};
const char* OpName(fs::faults::Op op);

// How many hooked file operations run() performs.
long CountOperations(const std::function<void()>& run);
// Runs run() with its k-th hooked operation failing (k from 1); tells which one failed and how.
NthOperation FailOperation(long k, const std::function<void()>& run);

// Runs a case (a SaveCase or a SiteCase) once for each of its file operations 1 .. operations
// with that one failing: Reset, run(), then check(k, which failed). Counts the fault points.
template <typename Case, typename Run, typename Check>
void FailEachOperation(Figures& f, Case& c, long operations, Run run, Check check) {
  for (long k = 1; k <= operations; ++k) {
    c.Reset();
    const NthOperation nth = FailOperation(k, run);
    ++f.faultPoints;
    check(k, nth);
  }
}

// The fault points of a sweep over size bytes: 0, stride, 2 stride ... and size itself, where
// nothing fails any more.
std::vector<long> SweepPoints(long size, Sweep sweep);

// A project file and the program state that saves the new listing over it.
struct SaveCase {
  std::string target;
  std::string oldText;
  std::string newText;
  testing::FakePlatform platform;
  Program p;

  SaveCase(const std::string& folder, const std::string& name = "house.qvt");
  // Writes the old file again and forgets the messages.
  void Reset();
  void Save();
  // True when the file is the old or the new text whole.
  bool Whole() const;
  // The Error message that names the target, if shown.
  bool ErrorNamesTarget() const;
};

// A site ready for Create Html Web Page: the data folder, nine pictures, an old project file and
// the main page out/index.html.
struct SiteCase {
  std::string dataFolder;
  std::string root;
  std::string pics;
  std::string out;
  std::string mainPage;
  std::string project;
  std::string oldProject;
  Listing listing;  // the listing to save and generate
  testing::FakePlatform platform;
  Program p;

  SiteCase(const Inputs& in, const std::string& root);
  // Empties out/, writes the old project again and sets up a fresh program.
  void Reset();
  // GenerateSite as F9 runs it (the chooser answers with the main page).
  void Generate();
  bool SuccessShown() const;
  int ErrorCount() const;
  // True when an "Error" message names the path.
  bool ErrorNames(const std::string& path) const;
  // The project file is the old or the new one whole.
  bool ProjectWhole(const std::string& newText) const;
};

}  // namespace domicra::reliability
