// Runs the fault-injection harnesses in full and prints one Markdown table row per harness:
// fault points, runs, and the runs that lost the project, failed unreported, reported a false
// success or broke another expectation. Exits 1 when any run went wrong.
// Usage: domicra_reliability [--quick] [--kills N] [--scratch DIR] [--disk-scratch DIR] [--site-tool PATH]
// The sweeps run in --scratch (default /dev/shm, where a run takes a millisecond); the kills, the
// unwritable folders and the small file system in --disk-scratch (default the temporary folder),
// on a real disk with real flushes and the flags a disk file system offers.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "reliability.h"

using namespace domicra::reliability;

namespace {

std::string Row(const Figures& f) {
  std::string notes;
  for (const auto& n : f.notes) notes += (notes.empty() ? "" : "; ") + n;
  char line[512];
  std::snprintf(line, sizeof line, "| %s | %ld | %ld | %ld | %ld | %ld | %ld | ", f.name.c_str(), f.faultPoints, f.runs,
                f.lost, f.unreported, f.falseSuccess, f.other);
  return line + notes + " |";
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  int kills = 500;
  std::string disk = (std::filesystem::temp_directory_path() / "domicra-reliability").string();
  std::string scratch = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/domicra-reliability" : disk;
  std::string siteTool = DOMICRA_SITE_TOOL;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--quick") {
      quick = true;
      kills = 40;
    } else if (a == "--kills" && i + 1 < argc) {
      kills = std::atoi(argv[++i]);
    } else if (a == "--scratch" && i + 1 < argc) {
      scratch = argv[++i];
    } else if (a == "--disk-scratch" && i + 1 < argc) {
      disk = argv[++i];
    } else if (a == "--site-tool" && i + 1 < argc) {
      siteTool = argv[++i];
    } else {
      std::cerr << "usage: domicra_reliability [--quick] [--kills N] [--scratch DIR] [--disk-scratch DIR]"
                   " [--site-tool PATH]\n";
      return 2;
    }
  }
  scratch += "-" + std::to_string(::getpid());
  disk += "-" + std::to_string(::getpid());
  Inputs in{scratch, DOMICRA_DATA_DIR, DOMICRA_PICTURES_DIR, siteTool};
  Inputs onDisk{disk, DOMICRA_DATA_DIR, DOMICRA_PICTURES_DIR, siteTool};

  const long every = quick ? 97 : 1;
  std::vector<std::function<Figures()>> harnesses = {
      [&] { return SaveFullDisk(in, {every}); },
      [&] { return SaveEachOperationFails(in); },
      [&] { return SaveFileSizeLimit(in, {every}); },
      [&] { return SmallFileSystem(onDisk); },
      [&] { return SaveKilled(onDisk, kills, 20261213); },
      [&] { return SiteFullDisk(in, {quick ? 1009 : 1}); },
      [&] { return SiteEachOperationFails(in); },
      [&] { return CliFileSizeLimit(in, {quick ? 4096 : 256}); },
      [&] { return UnwritableFolder(onDisk); },
      [&] { return VanishedPicture(in); },
  };
  bool clean = true;
  std::cout << "| Harness | Fault points | Runs | Project lost | Unreported | False success | Other | Notes |\n"
            << "|---|---|---|---|---|---|---|---|\n";
  for (auto& run : harnesses) {
    Figures f = run();
    std::cout << Row(f) << std::endl;
    for (const auto& p : f.problems) std::cerr << f.name << ": " << p << '\n';
    clean &= f.Clean();
  }
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  std::filesystem::remove_all(disk, ec);
  return clean ? 0 : 1;
}
