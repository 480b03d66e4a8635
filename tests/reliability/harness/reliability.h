// Reliability harnesses: the project save and the site run under injected faults (a disk that
// fills up after N bytes, each file operation failing in turn, a file-size limit, a small file
// system, an unwritable folder, a vanished picture, a process killed mid-save). Each harness
// returns figures; the smoke tests run them with short sweeps, scripts/reliability_report.sh with
// full ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "listing/listing.h"

namespace domicra::reliability {

// What one harness tried and what went wrong. A run is one save or one site run under one fault.
struct Figures {
  std::string name;
  long faultPoints = 0;  // distinct fault points (bytes, operations, methods) tried
  long runs = 0;
  long lost = 0;                      // the project file (or the site) was neither the old nor the new one whole
  long unreported = 0;                // a failure without an "Error" message naming the file
  long falseSuccess = 0;              // success reported although a file was not written
  long other = 0;                     // any other broken expectation (see problems)
  long tempFilesLeft = 0;             // temporary files a run left beside the project
  long skipped = 0;                   // methods not available on this machine
  std::vector<std::string> problems;  // the first few, for the report
  std::vector<std::string> notes;     // what was skipped and why, measured extras

  bool Clean() const { return lost == 0 && unreported == 0 && falseSuccess == 0 && other == 0; }
  void Problem(long Figures::*counter, const std::string& what);
  void Add(const Figures& more);
};

// Where the harnesses find what they need.
struct Inputs {
  std::string scratch;     // an empty folder the harness may fill
  std::string dataFolder;  // holds Domicra_Images/ (ends with a separator)
  std::string pictures;    // small pictures to attach (small.jpg, small.gif, small24.bmp)
  std::string siteTool;    // domicra-site, for the command-line runs; empty to skip them
};

// Every N-th fault point (1 = every one).
struct Sweep {
  long stride = 1;
};

// Two listings that differ in every field, with line breaks and Windows-1252 letters.
Listing OldListing();
Listing NewListing();

// Project save with the disk full after N bytes, N = 0 .. the file's size.
Figures SaveFullDisk(const Inputs& in, Sweep sweep);
// Project save with the k-th file operation failing, for every k of a save.
Figures SaveEachOperationFails(const Inputs& in);
// Project save under a file-size limit of N bytes (RLIMIT_FSIZE, the kernel's own refusal).
Figures SaveFileSizeLimit(const Inputs& in, Sweep sweep);
// Project save and site run on a small tmpfs filled up to every page (skipped without mount rights).
Figures SmallFileSystem(const Inputs& in);
// A child process saving over and over is killed at random moments.
Figures SaveKilled(const Inputs& in, int runs, std::uint32_t seed);

// Create Html Web Page (save + site) with the disk full after N bytes of the whole run.
Figures SiteFullDisk(const Inputs& in, Sweep sweep);
// The same with the k-th file operation of the run failing.
Figures SiteEachOperationFails(const Inputs& in);
// domicra-site generate under a file-size limit of N bytes: exit status 1 and the failed files named.
Figures CliFileSizeLimit(const Inputs& in, Sweep sweep);

// Save, site run and command-line run into a folder that cannot be written, by every means this
// machine offers (immutable flag, read-only bind mount, permissions, a path through a file, the
// file layer's hook).
Figures UnwritableFolder(const Inputs& in);
// Pictures that vanish before the run, between its test and its copy, or are no ordinary file
// (a folder, a FIFO, a dangling link).
Figures VanishedPicture(const Inputs& in);

}  // namespace domicra::reliability
