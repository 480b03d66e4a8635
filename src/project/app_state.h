// Program-wide state besides the listing. One instance lives from start-up to exit.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "listing/listing.h"
#include "platform/form_window.h"
#include "platform/fs.h"
#include "platform/platform.h"

namespace domicra {

inline constexpr std::size_t kSettingsRecordSize = 1048;

struct AppState {
  int HtmlColorIndex = 0;                     // page background colour, 0..6
  std::string StartupFolder;                  // current folder at start-up, as the system reports it
  std::string ManualFolder;                   // StartupFolder without trailing separators, at most 255 characters
  std::string ProgramFolder;                  // remembered folder 1: data folder, ends with a separator
  std::string PictureFolder;                  // remembered folder 2: the image slot dialog's folder
  std::string SaveFolder;                     // remembered folder 3: where projects and sites are saved
  std::string OpenFolder;                     // remembered folder 4: where projects are opened from
  std::string ProjectPath;                    // current project file; empty when none is attached
  std::optional<fs::FileStamp> ProjectStamp;  // the attached file as last read or saved here
  bool ListingUnsaved = false;                // the last save failed: the listing holds values no file holds
  std::string HtmlOutputPath;                 // main page of the last site generation
  std::string HtmlOutputFolder;               // its folder, ending with a separator
  int CurrentImageSlot = 0;                   // slot the image slot dialog edits, 0..8
  std::array<std::string, 5> ImageComment;    // ImageComment1..5: current comments of additional pictures
  std::array<std::string, kExtensionCount> Extensions;     // current extension settings (no box shows them)
  std::array<char, kSettingsRecordSize> SettingsRecord{};  // kept as read, written back at the end
};

// The change check's copy of the window has the same shape as the listing.
using FormSnapshot = Listing;

// Everything the program's procedures work on. The program owns one; tests build their own.
struct Program {
  Listing listing;
  FormSnapshot snapshot;
  AppState state;
  Platform* platform = nullptr;  // messages, choosers, shell
  FormWindow* form = nullptr;    // the main window's boxes; null in the command-line tool
};

// The main window's caption while no project file is attached.
inline constexpr char kMainWindowTitle[] = "QV_Domicra Real Estate Domicra";

}  // namespace domicra
