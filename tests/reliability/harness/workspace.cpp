/*
 * Implements the harness helpers declared in workspace.h: folder snapshots, scratch folders, a
 * file size limit, and fault hooks that fail a chosen file operation or run out of bytes. Each
 * hook is a lambda that captures its ByteBudget or NthOperation by pointer, so that object must
 * outlive the HookScope installing it; CountOperations and FailOperation keep both inside one
 * block and remove the hook before returning. SaveCase and SiteCase set up a Program over a fake
 * platform, and their Reset restores files and state before each faulted run, as FailEachOperation
 * calls it.
 */
#include "workspace.h"

#include "site/site_record.h"
#include "commands/project_commands.h"
#include "commands/site_commands.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/text.h"
#include "project/project_file.h"
#include "site/generate_site.h"

namespace domicra::reliability {

namespace stdfs = std::filesystem;
using fs::faults::Op;

// Always counts through the chosen member pointer, but keeps only the first 12 descriptions.
void Figures::Problem(long Figures::*counter, const std::string& what) {
  ++(this->*counter);
  if (problems.size() < 12) problems.push_back(what);
}

// Counters are summed; problems stay capped at 12 in total, while notes are appended without
// limit.
void Figures::Add(const Figures& more) {
  faultPoints += more.faultPoints;
  runs += more.runs;
  lost += more.lost;
  unreported += more.unreported;
  falseSuccess += more.falseSuccess;
  other += more.other;
  tempFilesLeft += more.tempFilesLeft;
  skipped += more.skipped;
  for (const auto& p : more.problems)
    if (problems.size() < 12) problems.push_back(p);
  notes.insert(notes.end(), more.notes.begin(), more.notes.end());
}

// A file that cannot be opened yields an empty string, since the failed stream gives no
// characters.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Errors go to ec, so a missing folder gives an empty list; sorting makes listings comparable
// whatever order the directory returns.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : stdfs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Removal errors are ignored; the folder itself stays.
void EmptyFolder(const std::string& folder) {
  std::error_code ec;
  for (const auto& e : stdfs::directory_iterator(folder, ec)) stdfs::remove_all(e.path(), ec);
}

// mkdtemp replaces the XXXXXX inside tmpl in place; if it fails, the plain name is used, and that
// folder is not created here.
ScratchFolder::ScratchFolder(const Inputs& in, const std::string& name) {
  std::string tmpl = in.scratch + "/" + name + "-XXXXXX";
  stdfs::create_directories(in.scratch);
  path_ = ::mkdtemp(tmpl.data()) ? tmpl : in.scratch + "/" + name;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  stdfs::remove_all(path_, ec);
}

// SIGXFSZ is ignored so a write past the limit fails with EFBIG instead of ending the process;
// only the soft limit changes and the hard one is kept.
FileSizeLimitScope::FileSizeLimitScope(rlim_t maxBytes) {
  ::getrlimit(RLIMIT_FSIZE, &old_);
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_;
  small.rlim_cur = maxBytes;
  ::setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimitScope::~FileSizeLimitScope() {
  ::setrlimit(RLIMIT_FSIZE, &old_);
  std::signal(SIGXFSZ, oldHandler_);
}

// Only writes are charged. A write larger than what is left is cut to a partial write: with left
// 100, a 150-byte write writes 100 and leaves 0, and the next write fails with ENOSPC and records
// its path.
fs::faults::Hook ByteBudget::Hook() {
  return [this](Op op, std::string_view path, std::size_t* bytes) -> int {
    if (op != Op::Write) return 0;
    if (left <= 0) {
      failed.emplace_back(path);
      return ENOSPC;
    }
    if (static_cast<long>(*bytes) > left) *bytes = static_cast<std::size_t>(left);
    left -= static_cast<long>(*bytes);
    return 0;
  };
}

const char* OpName(Op op) {
  switch (op) {
    case Op::OpenRead: return "open for reading";
    case Op::OpenWrite: return "create";
    case Op::Write: return "write";
    case Op::Sync: return "flush to disk";
    case Op::Close: return "close";
    case Op::Rename: return "rename";
    case Op::MakeFolder: return "create folder";
  }
  return "?";
}

// The error a failing operation of this kind typically meets.
static int ErrorOf(Op op) {
  switch (op) {
    case Op::OpenRead: return ENOENT;
    case Op::OpenWrite: return EROFS;
    case Op::Write: return ENOSPC;
    case Op::Sync: return EIO;
    case Op::Close: return EIO;
    case Op::Rename: return EXDEV;
    case Op::MakeFolder: return EACCES;
  }
  return EIO;
}

// Every hooked operation is counted; with failAt 0 the pre-incremented seen never equals it, so
// nothing fails. The failing operation's kind, path and error are kept for the check.
fs::faults::Hook NthOperation::Hook() {
  return [this](Op o, std::string_view p, std::size_t*) -> int {
    if (++seen != failAt) return 0;
    op = o;
    path = p;
    error = ErrorOf(o);
    return error;
  };
}

long CountOperations(const std::function<void()>& run) {
  NthOperation count;
  {
    HookScope hook(count.Hook());
    run();
  }
  return count.seen;
}

NthOperation FailOperation(long k, const std::function<void()>& run) {
  NthOperation nth;
  nth.failAt = k;
  {
    HookScope hook(nth.Hook());
    run();
  }
  return nth;
}

// A stride below 1 counts as 1. For size 10 and stride 4 the points are 0, 4, 8, 10; size 0 gives
// just 0.
std::vector<long> SweepPoints(long size, Sweep sweep) {
  std::vector<long> points;
  for (long n = 0; n < size; n += std::max(1L, sweep.stride)) points.push_back(n);
  points.push_back(size);
  return points;
}

// Both texts carry kSaveDate, and the fake platform reports the same day, so a save can reproduce
// newText byte for byte.
SaveCase::SaveCase(const std::string& folder, const std::string& name) : target(folder + "/" + name) {
  Listing old = OldListing(), now = NewListing();
  oldText = ProjectFileText(old, kSaveDate);
  newText = ProjectFileText(now, kSaveDate);
  platform.today = kSaveDate;
  Reset();
}

// The Program is rebuilt from scratch and then pointed at the fake platform again; its listing is
// the new one, so Save writes newText over oldText.
void SaveCase::Reset() {
  WriteFile(target, oldText);
  platform.messages.clear();
  p = Program{};
  p.platform = &platform;
  p.document.listing = NewListing();
  p.session.projectPath = target;
}

void SaveCase::Save() { SaveProject(p, false); }

bool SaveCase::Whole() const {
  std::string now = ReadFile(target);
  return now == oldText || now == newText;
}

bool SaveCase::ErrorNamesTarget() const {
  for (const auto& m : platform.messages)
    if (m.title == "Error" && m.icon == MessageIcon::Error && m.text.find(target) != std::string::npos) return true;
  return false;
}

// Unlike Entries, the recursive iterator throws on errors. Folders get an empty value and a
// trailing slash, which RestoreFiles uses to tell them apart.
FolderFiles FilesOf(const std::string& folder) {
  FolderFiles files;
  for (const auto& e : stdfs::recursive_directory_iterator(folder)) {
    std::string name = stdfs::relative(e.path(), folder).string();
    if (e.is_directory())
      files[name + "/"] = "";
    else
      files[name] = ReadFile(e.path().string());
  }
  return files;
}

void RestoreFiles(const std::string& folder, const FolderFiles& files) {
  EmptyFolder(folder);
  // A site record goes last, as a run puts it in place: the files are then no newer than it, as
  // after the run that made them, and the next run trusts the same files whatever the clock did.
  auto isRecord = [](const std::string& name) {
    return stdfs::path(name).filename() == site::kSiteRecordName;
  };
  // The first pass writes everything except site records, the second only the records. Map order
  // puts a folder's "name/" key before the keys of its files, so folders exist before files are
  // written into them.
  for (bool records : {false, true}) {
    for (const auto& [name, bytes] : files) {
      if (isRecord(name) != records) continue;
      if (!name.empty() && name.back() == '/')
        stdfs::create_directories(folder + "/" + name);
      else
        WriteFile(folder + "/" + name, bytes);
    }
  }
}

// Nine pictures in JPEG, GIF and BMP form, including an upper-case extension, are copied into
// pics, and each image slot field of the listing points at its copy; several sources serve more
// than one slot.
SiteCase::SiteCase(const Inputs& in, const std::string& folder)
    : dataFolder(in.dataFolder),
      root(folder),
      pics(folder + "/pics"),
      out(folder + "/out"),
      mainPage(folder + "/out/index.html"),
      project(folder + "/house.qvt") {
  stdfs::create_directories(pics);
  stdfs::create_directories(out);
  const char* const sources[9] = {"small.jpg", "small.gif",       "small24.bmp", "progressive.jpg", "small.jpg",
                                  "small.gif", "progressive.jpg", "small24.bmp", "small.jpg"};
  const char* const names[9] = {"agent.jpg", "area.gif", "title.bmp", "plan.jpg", "add1.jpg",
                                "add2.gif",  "add3.jpg", "add4.bmp",  "add5.JPG"};
  listing = NewListing();
  for (int slot = 0; slot < 9; ++slot) {
    stdfs::copy_file(in.pictures + "/" + sources[slot], pics + "/" + names[slot],
                     stdfs::copy_options::overwrite_existing);
    listing[kImageSlotFields[slot]] = pics + "/" + names[slot];
  }
  oldProject = ProjectFileText(OldListing(), kSaveDate);
  platform.today = kSaveDate;
  Reset();
}

// The fake platform's queued choices and opened records are cleared too, so answers from an
// earlier run cannot leak into the next.
void SiteCase::Reset() {
  EmptyFolder(out);
  WriteFile(project, oldProject);
  platform.messages.clear();
  platform.fileChoices.clear();
  platform.opened.clear();
  p = Program{};
  p.platform = &platform;
  p.document.listing = listing;
  p.session.programFolder = dataFolder;
  p.session.startupFolder = root;
  p.session.projectPath = project;
  p.document.listing[RE_HTML_COLOR] = DecimalForm(4);
}

// The main page is queued as the chooser's answer before GenerateSite asks for it.
void SiteCase::Generate() {
  platform.fileChoices.push_back(mainPage);
  GenerateSite(p);
}

bool SiteCase::SuccessShown() const {
  for (const auto& m : platform.messages)
    if (m.title == kSuccessTitle) return true;
  return false;
}

int SiteCase::ErrorCount() const {
  int n = 0;
  // Counts by title alone, whereas ErrorNames also requires the error icon.
  for (const auto& m : platform.messages) n += m.title == "Error";
  return n;
}

// A path is accepted in either the message text or its details.
bool SiteCase::ErrorNames(const std::string& path) const {
  for (const auto& m : platform.messages)
    if (m.title == "Error" && m.icon == MessageIcon::Error &&
        (m.text.find(path) != std::string::npos || m.details.find(path) != std::string::npos))
      return true;
  return false;
}

bool SiteCase::ProjectWhole(const std::string& newText) const {
  std::string now = ReadFile(project);
  return now == oldProject || now == newText;
}

}  // namespace domicra::reliability
