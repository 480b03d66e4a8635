// The project save under a full disk, failing operations, a file-size limit and kills.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "project/project_file.h"
#include "workspace.h"

namespace domicra::reliability {

namespace stdfs = std::filesystem;

// Starts from the default labels, so label fields keep their default text; every field still empty
// gets "old " plus its key. The agent information, virtual tour and colour fields are then set by
// hand, the first with a line break inside.
Listing OldListing() {
  Listing l;
  SetDefaultLabels(l);
  for (int i = 0; i < kFieldCount; ++i) {
    auto id = static_cast<FieldId>(i);
    if (l[id].empty()) l[id] = std::string("old ") + Info(id).key;
  }
  // The CRLF inside the value checks that a line break survives the save.
  l[RE_AGENT_INFORMATION] = "Old resume\r\nsecond line";
  l[RE_VIRTUAL_TOUR] = "0";
  l[RE_HTML_COLOR] = "2";
  return l;
}

// Gives every field a value that differs from OldListing's. Ordinary fields get their key plus
// Windows-1252 bytes. Label fields get their default text with a leading space and " (renamed)",
// so they differ from the untouched defaults of the old listing.
Listing NewListing() {
  Listing l;
  SetDefaultLabels(l);
  for (int i = 0; i < kFieldCount; ++i) {
    auto id = static_cast<FieldId>(i);
    std::string value = std::string("new value of ") + Info(id).key + " \xE9t\xE9 \x80";
    // l[id] still holds the default label here, because this field has not been overwritten yet.
    if (Info(id).kind == FieldKind::Label) value = " " + l[id] + " (renamed)";
    l[id] = value;
  }
  l[RE_AGENT_INFORMATION] = "Twenty years\r\nin the valley, caf\xE9 owner";
  // A 3000-character value with a line break gives the file a long stretch of text between two
  // line ends.
  l[RE_OBJECT_COMMENTS] = std::string(3000, 'c') + "\r\nlast line";
  // Both flags take values different from OldListing's "0" and "2".
  l[RE_VIRTUAL_TOUR] = "1";
  l[RE_HTML_COLOR] = "4";
  return l;
}

// Files beside the project other than the project itself: temporary files of a failed save.
static long LeftOver(const SaveCase& c) {
  long n = 0;
  std::string folder = stdfs::path(c.target).parent_path().string();
  std::string name = stdfs::path(c.target).filename().string();
  for (const auto& e : Entries(folder))
    if (e != name) {
      ++n;
      std::error_code ec;
      // Removal errors are ignored so that cleanup never stops the harness.
      stdfs::remove(folder + "/" + e, ec);
    }
  return n;
}

// The expectations after one save under a fault: the old file whole when it failed, the new one
// when it did not; an Error naming the file exactly when it failed; no temporary file left.
static void CheckSave(Figures& f, SaveCase& c, bool shouldFail, const std::string& where) {
  ++f.runs;
  std::string now = ReadFile(c.target);
  // A file that is neither version whole counts as lost whether or not the save was meant to fail.
  if (now != c.oldText && now != c.newText)
    f.Problem(&Figures::lost, where + ": the project file is neither the old nor the new one (" +
                                  std::to_string(now.size()) + " bytes)");
  if (shouldFail) {
    if (now != c.oldText) f.Problem(&Figures::other, where + ": the failed save changed the file");
    if (!c.ErrorNamesTarget()) f.Problem(&Figures::unreported, where + ": no Error naming the file");
  } else {
    if (now != c.newText) f.Problem(&Figures::other, where + ": the save did not write the new file");
    // Any message after a good save counts as a false success, not only an Error.
    if (!c.platform.messages.empty()) f.Problem(&Figures::falseSuccess, where + ": a message after a good save");
  }
  // LeftOver runs on every save, even clean ones, because it also deletes what it counts.
  if (long left = LeftOver(c)) {
    f.tempFilesLeft += left;
    f.Problem(&Figures::other, where + ": a temporary file was left behind");
  }
}

// Each sweep point N lets writes succeed until N bytes are spent. For a 5000-byte file, N=4999
// must fail and keep the old file whole, while N=5000 must write the new one. The hook's block
// closes before CheckSave reads the file, so those reads are not charged to the budget.
Figures SaveFullDisk(const Inputs& in, Sweep sweep) {
  Figures f;
  f.name = "Save, disk full after N bytes";
  ScratchFolder dir(in, "save-full");
  SaveCase c(dir.path());
  const long size = static_cast<long>(c.newText.size());
  for (long n : SweepPoints(size, sweep)) {
    // Reset puts the old project back, so each point starts from the same file.
    c.Reset();
    ByteBudget budget{n, {}};
    {
      HookScope hook(budget.Hook());
      c.Save();
    }
    ++f.faultPoints;
    CheckSave(f, c, n < size, "N=" + std::to_string(n));
  }
  f.notes.push_back("project file of " + std::to_string(size) + " bytes");
  return f;
}

Figures SaveEachOperationFails(const Inputs& in) {
  Figures f;
  f.name = "Save, each file operation fails in turn";
  ScratchFolder dir(in, "save-ops");
  SaveCase c(dir.path());
  // One undisturbed save is counted first, so every operation index from that count can be failed
  // in turn; each of those saves must fail.
  const long operations = CountOperations([&] { c.Save(); });
  FailEachOperation(
      f, c, operations, [&] { c.Save(); },
      [&](long k, const NthOperation& nth) {
        CheckSave(f, c, true, "operation " + std::to_string(k) + " (" + OpName(nth.op) + ")");
      });
  f.notes.push_back(std::to_string(operations) + " operations in one save");
  return f;
}

Figures SaveFileSizeLimit(const Inputs& in, Sweep sweep) {
  Figures f;
  f.name = "Save, file-size limit of N bytes (kernel)";
  ScratchFolder dir(in, "save-fsize");
  SaveCase c(dir.path());
  const long size = static_cast<long>(c.newText.size());
  for (long n : SweepPoints(size, sweep)) {
    c.Reset();
    {
      // The limit is the kernel's per-process file-size limit; the scope ends before the check
      // reads the file.
      FileSizeLimitScope limit(static_cast<rlim_t>(n));
      c.Save();
    }
    ++f.faultPoints;
    CheckSave(f, c, n < size, "limit " + std::to_string(n));
  }
  return f;
}

Figures SaveKilled(const Inputs& in, int runs, std::uint32_t seed) {
  Figures f;
  f.name = "Save, process killed at a random moment";
  ScratchFolder dir(in, "save-kill");
  SaveCase c(dir.path());
  // Versions alternate, so each save writes text different from the file already on disk.
  Listing versions[2] = {OldListing(), NewListing()};

  // How long one save takes here, so that the kills spread over whole saves.
  auto start = std::chrono::steady_clock::now();
  constexpr int kTimed = 20;
  for (int i = 0; i < kTimed; ++i) {
    c.p.document.listing = versions[i % 2];
    c.Save();
  }
  // The mean over 20 alternating saves sets the range of kill moments at 0 to 3 saves.
  const double saveMicros =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kTimed;
  // The timing saves changed the file, so Reset restores the old project before the kills.
  c.Reset();

  std::mt19937 random(seed);
  std::uniform_real_distribution<double> moment(0.0, 3.0 * saveMicros);
  long changed = 0;
  std::string before = ReadFile(c.target);
  for (int run = 0; run < runs; ++run) {
    int ready[2];
    // The pipe lets the parent wait until the child is running, so the random sleep is measured
    // from the saver's start.
    if (::pipe(ready) != 0) break;
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      char go = 1;
      if (::write(ready[1], &go, 1) != 1) ::_exit(2);
      // The child never returns; it saves alternating versions, starting with the one chosen by
      // run, until SIGKILL ends it.
      for (int i = run;; ++i) {
        c.p.document.listing = versions[i % 2];
        c.Save();
      }
    }
    ::close(ready[1]);
    char go;
    // If the child ends without writing its byte, read returns 0 and the run is reported as not
    // started.
    bool started = ::read(ready[0], &go, 1) == 1;
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::duration<double, std::micro>(moment(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ++f.runs;
    ++f.faultPoints;
    if (!started) f.Problem(&Figures::other, "run " + std::to_string(run) + ": the saving process did not start");
    std::string now = ReadFile(c.target);
    if (now != c.oldText && now != c.newText)
      f.Problem(&Figures::lost,
                "run " + std::to_string(run) + ": " + std::to_string(now.size()) + " bytes, neither version");
    // Counts the runs whose kill left a different version than the run before.
    changed += now != before;
    before = now;
    // Temporary files are only counted here, not reported as problems; LeftOver also deletes them.
    f.tempFilesLeft += LeftOver(c);
  }
  f.notes.push_back(
      "one save takes " + std::to_string(static_cast<long>(saveMicros)) + " us; kills fell in 0.." +
      std::to_string(static_cast<long>(3 * saveMicros)) + " us after the saver started; the file changed in " +
      std::to_string(changed) +
      " runs; temporary files found after a kill (the next save removes them): " + std::to_string(f.tempFilesLeft));
  return f;
}

}  // namespace domicra::reliability
