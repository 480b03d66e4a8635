// Large inputs: writes each input once, then runs every case in a fresh process of its own and
// prints a Markdown table row per case: what the user sees, the operation's time, a full repaint
// and a key press afterwards (the window stays usable), and the process's peak memory, with the
// bare main window's for reference. Exits 1 when a case did not give its expected answer.
// Usage: domicra_reliability_large [--scratch DIR] [--only NAME] [--keep]
//        domicra_reliability_large --case NAME --inputs DIR   (one case, in this process)
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "listing/listing.h"
#include "platform/qt/dialog_units.h"
#include "window_cases.h"

// Passed to posix_spawn so that each case process gets this process's environment.
extern char** environ;

using namespace domicra::reliability;
namespace stdfs = std::filesystem;

namespace {

// 8660 x 5774 = 50,002,840 pixels, about 3:2.
constexpr int kMegapixelWidth = 8660, kMegapixelHeight = 5774;  // 50.0 megapixels
// 100 * kMB is 104,857,600 bytes.
constexpr std::size_t kMB = std::size_t{1} << 20;

// Picture key lines a site run needs before it writes pages.
std::string PictureHead(const std::string& dir, const std::string& title) {
  // Both lines end in CRLF, and the paths are absolute under dir. For example, title
  // "p50-JPG/big.jpg" gives "<dir>/p50-JPG/big.jpg". main copies small.jpg into the scratch folder
  // before any case is prepared.
  return "##RE_AGENT_PHOTO = " + dir + "/small.jpg\r\n##RE_OBJECT_TITLEIMAGE = " + dir + "/" + title + "\r\n";
}

// Writes an input only once; the cases that share it (window and command line) prepare it alike.
std::function<void(const std::string&)> Once(std::string file, std::function<void(const std::string& path)> write) {
  // Only the file's existence is checked, not its size or content. A file left in the scratch
  // folder by an earlier run (with --keep, or a given --scratch) is used as it is.
  return [file, write](const std::string& dir) {
    if (!stdfs::exists(dir + "/" + file)) write(dir + "/" + file);
  };
}

// prepare runs in the parent and run in the case process; main skips an empty prepare.
struct Case {
  const char* name;
  const char* input;  // for the table
  std::function<void(const std::string& dir)> prepare;
  std::function<CaseResult(const std::string& dir)> run;
};

// The key of each kFields entry, in order, for the cases that fill every box.
const std::vector<std::string> kAllKeys = [] {
  std::vector<std::string> keys;
  for (const auto& f : domicra::kFields) keys.push_back(f.key);
  return keys;
}();

// Built anew in the parent and in each case process. The child finds its case by name, so the
// names must stay unique and the list the same in both.
std::vector<Case> Cases() {
  const std::string tool = DOMICRA_SITE_TOOL;
  const std::string data = DOMICRA_DATA_DIR;
  // Each format gets its own folder; for example, picture("big.jpg", "JPG") writes
  // "<dir>/p50-JPG/big.jpg" once, and the JPEG cases share that file.
  auto picture = [](const char* file, const char* format) {
    return [file, format](const std::string& dir) {
      if (!stdfs::exists(dir + "/p50-" + std::string(format) + "/" + file)) {
        stdfs::create_directories(dir + "/p50-" + std::string(format));
        WritePicture(dir + "/p50-" + std::string(format) + "/" + file, format, kMegapixelWidth, kMegapixelHeight);
      }
    };
  };
  // These three are each shared by a window case and its command-line twin, so each big file is
  // written once per scratch folder.
  auto lines = [](const std::string& d) {
    Once("lines.qvt",
         [d](const std::string& f) { WriteProjectOfKeyLines(f, PictureHead(d, "small.jpg"), 100 * kMB); })(d);
  };
  auto comment = [](const std::string& d) {
    Once("comment.qvt", [d](const std::string& f) {
      WriteProjectWithValues(f, PictureHead(d, "small.jpg"), {"RE_OBJECT_COMMENTS"}, 10 * kMB);
    })(d);
  };
  auto noEnd = [](const std::string& d) {
    Once("noend.qvt",
         [d](const std::string& f) { WriteProjectWithoutLineEnd(f, PictureHead(d, "small.jpg"), 100 * kMB); })(d);
  };
  // Each entry holds a name, the table text, prepare and run. For example, project-100mb-values
  // writes 100 * kMB / 64 = 1,638,400 bytes per key, the 1.6 MB of its text.
  return {
      {"baseline", "a project of 7 key lines (the bare window, for reference)",
       [](const std::string& d) { WriteProjectOfKeyLines(d + "/small.qvt", "", 0, 7); },
       [](const std::string& d) { return OpenInWindow(d + "/small.qvt", Expect::Open); }},
      {"project-100mb-values", "project file of 100 MB: 64 key lines of 1.6 MB each",
       Once("values.qvt", [](const std::string& f) { WriteProjectWithValues(f, "", kAllKeys, 100 * kMB / 64); }),
       [](const std::string& d) { return OpenInWindow(d + "/values.qvt", Expect::Refuse); }},
      {"project-100mb-lines", "project file of 100 MB: 3.5 million short key lines", lines,
       [](const std::string& d) { return OpenInWindow(d + "/lines.qvt", Expect::Open); }},
      {"project-100mb-lines-cli", "the same file, domicra-site generate", lines,
       [tool, data](const std::string& d) { return GenerateWithTool(tool, d + "/lines.qvt", data); }},
      {"project-200mb", "project file of 200 MB (sparse, never read)",
       [](const std::string& d) {
         // One key line, then resize_file pads it with zero bytes up to 200 MB. This file is
         // rewritten on every run, not through Once.
         WriteProjectOfKeyLines(d + "/huge.qvt", "", 0, 1);
         stdfs::resize_file(d + "/huge.qvt", 200 * kMB);
       },
       [](const std::string& d) { return OpenInWindow(d + "/huge.qvt", Expect::Refuse); }},
      {"comment-10mb", "RE_OBJECT_COMMENTS of 10 MB", comment,
       [](const std::string& d) { return OpenInWindow(d + "/comment.qvt", Expect::Refuse); }},
      {"comment-10mb-cli", "the same file, domicra-site generate", comment,
       [tool, data](const std::string& d) { return GenerateWithTool(tool, d + "/comment.qvt", data); }},
      {"picture-comment-10mb", "RE_OBJECT_COM1 (an additional picture's comment) of 10 MB",
       [](const std::string& d) { WriteProjectWithValues(d + "/com1.qvt", "", {"RE_OBJECT_COM1"}, 10 * kMB); },
       [](const std::string& d) { return OpenInWindow(d + "/com1.qvt", Expect::Refuse); }},
      {"no-line-end-100mb", "a last line of 100 MB without a line end (RE_COMPANY)", noEnd,
       [](const std::string& d) { return OpenInWindow(d + "/noend.qvt", Expect::Refuse); }},
      {"no-line-end-100mb-cli", "the same file, domicra-site generate", noEnd,
       [tool, data](const std::string& d) { return GenerateWithTool(tool, d + "/noend.qvt", data); }},
      {"key-lines-100000", "100,000 key lines",
       [](const std::string& d) { WriteProjectOfKeyLines(d + "/keys.qvt", "", 0, 100000); },
       [](const std::string& d) { return OpenInWindow(d + "/keys.qvt", Expect::Open); }},
      {"value-32767", "a value of 32,767 characters in every box (the most a box holds)",
       [](const std::string& d) { WriteProjectWithValues(d + "/box.qvt", "", kAllKeys, 32767); },
       [](const std::string& d) { return OpenInWindow(d + "/box.qvt", Expect::Open); }},
      {"picture-50mp-jpeg", "JPEG of 50 megapixels (8660 x 5774), previewed", picture("big.jpg", "JPG"),
       [](const std::string& d) {
         // PreviewInDialog takes the folder and the file's name, while PreviewSlotPicture takes
         // the full path.
         return PreviewInDialog(d + "/p50-JPG", "big.jpg", kMegapixelWidth, kMegapixelHeight);
       }},
      {"picture-50mp-bmp", "BMP of 50 megapixels, the slot's picture when the dialog opens", picture("big.bmp", "BMP"),
       [](const std::string& d) {
         return PreviewSlotPicture(d + "/p50-BMP/big.bmp", kMegapixelWidth, kMegapixelHeight);
       }},
      {"picture-50mp-png", "PNG of 50 megapixels, the slot's picture when the dialog opens", picture("big.png", "PNG"),
       [](const std::string& d) {
         return PreviewSlotPicture(d + "/p50-PNG/big.png", kMegapixelWidth, kMegapixelHeight);
       }},
      {"picture-50mp-gif", "GIF of 50 megapixels, previewed", picture("big.gif", "GIF"),
       [](const std::string& d) {
         return PreviewInDialog(d + "/p50-GIF", "big.gif", kMegapixelWidth, kMegapixelHeight);
       }},
      {"picture-50mp-decode-whole", "the 50-megapixel JPEG through LoadPreview at full size",
       picture("big.jpg", "JPG"),
       [](const std::string& d) { return DecodeWhole(d + "/p50-JPG/big.jpg", kMegapixelWidth, kMegapixelHeight); }},
      {"picture-50mp-cli", "the 50-megapixel JPEG as title picture, domicra-site generate",
       [picture](const std::string& d) {
         // Reuses the JPEG of the other 50-megapixel cases and names it as the title picture.
         picture("big.jpg", "JPG")(d);
         WriteProjectOfKeyLines(d + "/bigpicture.qvt", PictureHead(d, "p50-JPG/big.jpg"), 0, 1);
       },
       [tool, data](const std::string& d) { return GenerateWithTool(tool, d + "/bigpicture.qvt", data); }},
      {"folder-20000", "picture folder of 20,000 files",
       [](const std::string& d) { WritePictureFolder(d + "/many", d + "/small.jpg", 20000); },
       [](const std::string& d) { return DialogOverFolder(d + "/many", 20000); }},
  };
}

// Runs one case in this process and prints one RESULT line of tab-separated fields. An unknown
// name prints nothing and returns 2, which the parent counts as a failure.
int RunCase(const std::string& name, const std::string& inputs, int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setFont(domicra::DialogFont());
  for (const Case& c : Cases()) {
    if (name != c.name) continue;
    CaseResult r = c.run(inputs);
    // The peak resident memory of this process (its own, unlike a spawned child's rusage, which
    // can carry the parent's peak over the exec).
    long peakKb = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmHWM:", 0) == 0) peakKb = std::atol(line.c_str() + 6);
    // A case that reports a child's peak (childPeakKb >= 0) has it replace this process's own.
    if (r.childPeakKb >= 0) peakKb = r.childPeakKb;
    // The outcome goes last because it may hold spaces; the parent reads it up to the line end.
    std::printf("RESULT\t%d\t%.2f\t%.2f\t%.2f\t%ld\t%s\n", r.ok ? 1 : 0, r.ms, r.grabMs, r.keyMs, peakKb,
                r.outcome.c_str());
    return 0;
  }
  return 2;
}

// A negative time means not measured and gives an empty cell. Under 10 ms the time gets one
// decimal (3.14 gives "3.1 ms"), otherwise none (42.6 gives "43 ms").
std::string Cell(double ms) {
  if (ms < 0) return "";
  char text[32];
  std::snprintf(text, sizeof text, ms < 10 ? "%.1f ms" : "%.0f ms", ms);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scratch = (stdfs::temp_directory_path() / "domicra-large-inputs").string();
  std::string only;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // The case form is recognized only as "--case NAME --inputs DIR". Any other argument outside
    // the three options below prints the usage and exits 2.
    if (a == "--case" && i + 3 < argc + 1 && std::string(argv[i + 2]) == "--inputs")
      return RunCase(argv[i + 1], argv[i + 3], argc, argv);
    if (a == "--scratch" && i + 1 < argc) {
      scratch = argv[++i];
    } else if (a == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (a == "--keep") {
      keep = true;
    } else {
      std::cerr << "usage: domicra_reliability_large [--scratch DIR] [--only NAME] [--keep]\n";
      return 2;
    }
  }
  stdfs::create_directories(scratch);
  // Copied on every run, overwriting, because PictureHead and the folder case refer to
  // <scratch>/small.jpg.
  stdfs::copy_file(std::string(DOMICRA_PICTURES_DIR) + "/small.jpg", scratch + "/small.jpg",
                   stdfs::copy_options::overwrite_existing);
  QCoreApplication app(argc, argv);

  std::cout << "| Input | What the user sees | Time | Repaint after | Key press after | Peak memory | Expected |\n"
            << "|---|---|---|---|---|---|---|\n";
  bool allOk = true;
  for (const Case& c : Cases()) {
    if (!only.empty() && only != c.name) continue;
    // Inputs are written here in the parent, so writing them counts toward neither the case's
    // times nor its peak memory.
    if (c.prepare) c.prepare(scratch);
    // The running binary's own path, whatever argv[0] says.
    std::string self = stdfs::canonical("/proc/self/exe").string();
    std::vector<std::string> args = {self, "--case", c.name, "--inputs", scratch};
    std::vector<char*> argvChild;
    for (auto& a : args) argvChild.push_back(a.data());
    argvChild.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) return 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout goes to the pipe's write end, and its copy of the read end is closed; its
    // stderr is left as it is.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argvChild.data(), environ) != 0) return 1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The write end was closed just above, so read returns 0 once the child exits. Everything is
    // read before waitpid, so the child cannot stay blocked on a full pipe.
    std::string output;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);

    // Without a RESULT line these defaults stand: not ok, empty time cells, 0 MB and "the case
    // process failed".
    int ok = 0;
    double ms = -1, grab = -1, key = -1;
    long peakKb = 0;
    char outcome[1024] = "the case process failed";
    size_t at = output.find("RESULT\t");
    // RESULT is searched for anywhere in the output, so lines the case printed before it do no
    // harm. %1023[^\n] keeps the outcome inside its 1024-byte buffer.
    if (at != std::string::npos)
      std::sscanf(output.c_str() + at, "RESULT\t%d\t%lf\t%lf\t%lf\t%ld\t%1023[^\n]", &ok, &ms, &grab, &key, &peakKb,
                  outcome);
    // A nonzero exit or a signal makes the case fail even after it printed ok.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = 0;
    allOk &= ok == 1;
    // Integer division gives whole MB, e.g. 153,600 kB is 150 MB. endl flushes each row as its
    // case finishes.
    std::cout << "| " << c.input << " | " << outcome << " | " << Cell(ms) << " | " << Cell(grab) << " | " << Cell(key)
              << " | " << peakKb / 1024 << " MB | " << (ok ? "yes" : "**no**") << " |" << std::endl;
  }
  // With an error code, a folder that cannot be removed raises no exception.
  if (!keep) {
    std::error_code ec;
    stdfs::remove_all(scratch, ec);
  }
  return allOk ? 0 : 1;
}
