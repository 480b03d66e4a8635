// Create Html Web Page (the save, then the site) under a full disk and failing operations, and
// domicra-site generate under a file-size limit.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/temporary.h"
#include "project/project_file.h"
#include "site/site_record.h"
#include "workspace.h"

namespace domicra::reliability {

namespace stdfs = std::filesystem;

namespace {

// The path the user must find in an Error for a failed write: the project's temporary file
// stands for the project itself.
std::string ShownPathOf(const SiteCase& c, const std::string& failedPath) {
  const stdfs::path failed(failedPath), project(c.project);
  if (failed.parent_path() == project.parent_path() &&
      fs::IsTemporaryOf(failed.filename().string(), project.filename().string()))
    return c.project;
  return failedPath;
}

// The project file a good save writes (read after a clean run). With start, the run begins from
// those files in the site folder instead of an empty one.
std::string CleanRun(SiteCase& c, long* bytes, long* operations, const FolderFiles* start = nullptr) {
  c.Reset();
  if (start) RestoreFiles(c.out, *start);
  long written = 0, ops = 0;
  {
    HookScope hook([&](fs::faults::Op op, std::string_view, std::size_t* n) {
      ++ops;
      if (op == fs::faults::Op::Write) written += static_cast<long>(*n);
      return 0;
    });
    c.Generate();
  }
  if (bytes) *bytes = written;
  if (operations) *operations = ops;
  return ReadFile(c.project);
}

void CheckSiteRun(Figures& f, SiteCase& c, const std::string& newProject, bool shouldFail,
                  const std::vector<std::string>& failedPaths, const std::string& where) {
  ++f.runs;
  if (!c.ProjectWhole(newProject)) f.Problem(&Figures::lost, where + ": the project file is torn");
  if (!shouldFail) {
    if (!c.SuccessShown() || c.ErrorCount() != 0) f.Problem(&Figures::other, where + ": a clean run did not succeed");
    return;
  }
  if (failedPaths.empty()) {
    f.Problem(&Figures::other, where + ": the fault was never met");
    return;
  }
  // A failed save stops the generation before the site, and a failed file of the site forbids
  // the success message: after either no success may be shown.
  bool siteFailed = false, saveFailed = false;
  for (const auto& path : failedPaths) {
    siteFailed |= ShownPathOf(c, path) != c.project;
    saveFailed |= ShownPathOf(c, path) == c.project;
  }
  if ((siteFailed || saveFailed) && c.SuccessShown())
    f.Problem(&Figures::falseSuccess, where + ": success shown after a failure");
  std::set<std::string> named;
  for (const auto& path : failedPaths) {
    std::string shown = ShownPathOf(c, path);
    if (!named.insert(shown).second) continue;
    if (!c.ErrorNames(shown)) f.Problem(&Figures::unreported, where + ": no Error names " + shown);
  }
}

}  // namespace

Figures SiteFullDisk(const Inputs& in, Sweep sweep) {
  Figures f;
  f.name = "Create Html Web Page, disk full after N bytes";
  ScratchFolder dir(in, "site-full");
  SiteCase c(in, dir.path());
  // The site of an earlier run lies in the folder: its pages differ from the new ones.
  const Listing listing = c.listing;
  c.listing[RE_OBJECT_PRICE] = "$1.00";
  CleanRun(c, nullptr, nullptr);
  const FolderFiles previous = FilesOf(c.out);
  c.listing = listing;
  long total = 0;
  // Counted from the earlier site, as every run below starts: pages it holds as they are now need
  // not be written again.
  const std::string newProject = CleanRun(c, &total, nullptr, &previous);
  const FolderFiles fresh = FilesOf(c.out);
  for (long n : SweepPoints(total, sweep)) {
    c.Reset();
    RestoreFiles(c.out, previous);
    ByteBudget budget{n, {}};
    {
      HookScope hook(budget.Hook());
      c.Generate();
    }
    ++f.faultPoints;
    const std::string where = "N=" + std::to_string(n);
    CheckSiteRun(f, c, newProject, n < total, budget.failed, where);
    // The site is the earlier one or the new one, whole: never a mix, never a torn file, never a
    // temporary left beside it.
    const FolderFiles now = FilesOf(c.out);
    if (now != previous && now != fresh)
      f.Problem(&Figures::lost, where + ": the site is neither the earlier nor the new one");
  }
  f.notes.push_back("one run writes " + std::to_string(total) + " bytes (project, 22 images, 6 pages)");
  return f;
}

Figures SiteEachOperationFails(const Inputs& in) {
  Figures f;
  f.name = "Create Html Web Page, each file operation fails in turn";
  ScratchFolder dir(in, "site-ops");
  SiteCase c(in, dir.path());
  long operations = 0;
  const std::string newProject = CleanRun(c, nullptr, &operations);
  FailEachOperation(
      f, c, operations, [&] { c.Generate(); },
      [&](long k, const NthOperation& nth) {
        std::vector<std::string> failed;
        if (!nth.path.empty()) failed.push_back(nth.path);
        CheckSiteRun(f, c, newProject, true, failed,
                     "operation " + std::to_string(k) + " (" + OpName(nth.op) + " " + nth.path + ")");
      });
  f.notes.push_back(std::to_string(operations) + " operations in one run");
  return f;
}

namespace {

struct ToolRun {
  int status = -1;
  std::string err;
};

// Runs domicra-site with its files limited to maxBytes (SIGXFSZ ignored, so writes fail with
// EFBIG as on a disk whose quota is reached). Its error output goes through a pipe, which the
// limit does not touch.
ToolRun RunToolLimited(const std::string& tool, const std::vector<std::string>& args, rlim_t maxBytes) {
  ToolRun r;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return r;
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(pipeFds[1], 2);
    ::close(pipeFds[0]);
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit;
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = maxBytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<char*> argv{const_cast<char*>(tool.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(tool.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) r.err.append(buffer, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

}  // namespace

Figures CliFileSizeLimit(const Inputs& in, Sweep sweep) {
  Figures f;
  f.name = "domicra-site generate, file-size limit of N bytes (kernel)";
  if (in.siteTool.empty() || !stdfs::exists(in.siteTool)) {
    ++f.skipped;
    f.notes.push_back("domicra-site not found");
    return f;
  }
  ScratchFolder dir(in, "cli-fsize");
  SiteCase c(in, dir.path());
  WriteFile(c.project, ProjectFileText(c.listing, kSaveDate));
  const std::vector<std::string> args = {"generate", c.project, c.mainPage, "--data-folder", in.dataFolder};

  // A clean run gives the files and their sizes; every size, one byte less and a stride between
  // them are the limits tried.
  EmptyFolder(c.out);
  ToolRun clean = RunToolLimited(in.siteTool, args, RLIM_INFINITY);
  if (clean.status != 0) {
    f.Problem(&Figures::other, "the clean run failed: " + clean.err);
    return f;
  }
  std::vector<std::pair<std::string, long>> files;
  long largest = 0;
  for (const auto& e : stdfs::recursive_directory_iterator(c.out)) {
    if (!e.is_regular_file()) continue;
    long size = static_cast<long>(e.file_size());
    files.emplace_back(e.path().string(), size);
    largest = std::max(largest, size);
  }
  std::set<long> limits;
  for (long n = 0; n <= largest; n += sweep.stride) limits.insert(n);
  for (const auto& [path, size] : files) {
    limits.insert(size);
    if (size > 0) limits.insert(size - 1);
  }
  for (long n : limits) {
    EmptyFolder(c.out);
    ToolRun r = RunToolLimited(in.siteTool, args, static_cast<rlim_t>(n));
    ++f.runs;
    ++f.faultPoints;
    const std::string where = "limit " + std::to_string(n);
    bool anyTooBig = false;
    for (const auto& [path, size] : files) {
      if (size <= n) continue;
      anyTooBig = true;
      // The site's record is written only with all the other files: when one of those failed it is
      // dropped with them, not a failure of its own.
      const bool record = stdfs::path(path).filename() == site::kSiteRecordName;
      const bool otherNamed = std::any_of(files.begin(), files.end(), [&](const auto& other) {
        return other.first != path && other.second > n && r.err.find(other.first) != std::string::npos;
      });
      if (record && otherNamed) continue;
      if (r.err.find(path) == std::string::npos) f.Problem(&Figures::unreported, where + ": " + path + " not named");
    }
    if (anyTooBig && r.status != 1)
      f.Problem(&Figures::falseSuccess, where + ": exit status " + std::to_string(r.status));
    if (!anyTooBig && r.status != 0) f.Problem(&Figures::other, where + ": a run that fits failed: " + r.err);
    if (r.status != 0 && r.status != 1)
      f.Problem(&Figures::other, where + ": died with status " + std::to_string(r.status));
  }
  f.notes.push_back(std::to_string(files.size()) + " files, the largest " + std::to_string(largest) + " bytes");
  return f;
}

}  // namespace domicra::reliability
