// Large inputs in the desktop program's windows (offscreen) and in domicra-site: each case runs
// one operation, times it, and then times a full repaint and a key press to show whether the
// window stays usable. Needs a QApplication.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/app_shell.h"
#include "app/main_window.h"
#include "images/preview_image.h"
#include "support/fakes.h"

namespace domicra::reliability {

struct CaseResult {
  bool ok = false;        // the expected answer (opened, refused, previewed, exit status)
  std::string outcome;    // what the user sees, in short
  double ms = 0;          // the operation itself
  double grabMs = -1;     // a full repaint of the window afterwards
  double keyMs = -1;      // a key press afterwards, until its events are handled
  long childPeakKb = -1;  // the peak memory of a command-line run (at least its parent's at the fork)
};

enum class Expect { Open, Refuse };

// The main window as the program builds it, over the scripted platform, with every folder at
// folder; shown, and the program's form while it lives.
struct WindowProgram {
  explicit WindowProgram(const std::string& folder);
  ~WindowProgram();
  WindowProgram(const WindowProgram&) = delete;
  WindowProgram& operator=(const WindowProgram&) = delete;

  testing::FakePlatform fake;
  AppShell shell;
  std::unique_ptr<MainWindow> window;
};

// A program for the image slot dialog over a picture folder, on a slot (the title picture's
// unless told).
struct DialogProgram {
  explicit DialogProgram(const std::string& folder, int slot = 2);
  DialogProgram(const DialogProgram&) = delete;
  DialogProgram& operator=(const DialogProgram&) = delete;

  testing::FakePlatform fake;
  testing::FakeForm form;
  Program p;
  PreviewImage preview;
};

// Inputs, written fast and without Qt. Each project begins with `head` (extra key lines, such as
// the pictures a site run needs).
// A project whose listed keys each hold a value of valueBytes bytes (one key line each).
void WriteProjectWithValues(const std::string& path, const std::string& head, const std::vector<std::string>& keys,
                            std::size_t valueBytes);
// A project of about `bytes` bytes made of `lines` short key lines (as many as fit when 0).
void WriteProjectOfKeyLines(const std::string& path, const std::string& head, std::size_t bytes, std::size_t lines = 0);
// A project whose last line, a key line of `bytes` bytes, has no line end.
void WriteProjectWithoutLineEnd(const std::string& path, const std::string& head, std::size_t bytes);
// A photo-like picture of width x height in a format Qt writes ("JPG", "PNG", "BMP") or "GIF".
bool WritePicture(const std::string& path, const char* format, int width, int height);
// A folder of `count` .jpg names (hard links of one small picture, so it costs no space).
bool WritePictureFolder(const std::string& folder, const std::string& picture, int count);

// Open Project of the file in the main window.
CaseResult OpenInWindow(const std::string& project, Expect expect);
// The image slot dialog over a folder: building it fills the list; a picture is then picked.
CaseResult DialogOverFolder(const std::string& folder, int expectedEntries);
CaseResult PreviewInDialog(const std::string& folder, const std::string& name, int width, int height);
// The image slot dialog opened on a slot that already holds the picture (how a .bmp, which the
// list leaves out, reaches the preview).
CaseResult PreviewSlotPicture(const std::string& path, int width, int height);
// The picture dialog's decoder (LoadPreview) on a file, at full size.
CaseResult DecodeWhole(const std::string& path, int width, int height);
// domicra-site generate of the project into out/ beside it.
CaseResult GenerateWithTool(const std::string& tool, const std::string& project, const std::string& dataFolder);

}  // namespace domicra::reliability
