/*
 * Builds large inputs and measures how the program copes with them. The inputs are project files
 * with huge values, many key lines or an unending last line, generated pictures, and folders of
 * hard-linked pictures. Each case drives real widgets against a fake platform and returns a
 * CaseResult: the elapsed time, a short outcome text, whether the expectation held, and, through
 * TimeUse, a repaint time and a key-press time. WindowProgram and DialogProgram wire a program's
 * session, platform and form to the fake before any widget uses them. GenerateWithTool instead
 * runs the site tool as a child process and records its peak memory.
 */
#include "window_cases.h"
#include "commands/project_commands.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/app_shell.h"
#include "app/main_window.h"
#include "images/image_slot_dialog.h"
#include "images/preview_image.h"
#include "project/form_sync.h"
#include "project/project_file.h"
#include "support/fakes.h"
#include "support/gif_writer.h"

namespace domicra::reliability {

namespace stdfs = std::filesystem;

namespace {

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// For example, KeyLine("RE_COMPANY", "x") gives "##RE_COMPANY = x\r\n".
std::string KeyLine(const std::string& key, const std::string& value) { return "##" + key + " = " + value + "\r\n"; }

// A repaint of the whole window and a key press into the given control, timed.
void TimeUse(QWidget* window, QWidget* keyTarget, CaseResult& r) {
  QElapsedTimer t;
  t.start();
  QImage shot = window->grab().toImage();
  r.grabMs = Ms(t);
  if (keyTarget) {
    keyTarget->setFocus();
    t.restart();
    QTest::keyClick(keyTarget, Qt::Key_End);
    QTest::keyClick(keyTarget, Qt::Key_A);
    QApplication::processEvents();
    r.keyMs = Ms(t) / 2;
  }
}

// Joins up to the given number of CRLF-separated lines with " / ". For example, "a\r\nb\r\nc\r\nd"
// with 3 gives "a / b / c". Text without a CRLF comes back whole, and empty text gives an empty
// string.
std::string FirstLines(const std::string& text, int lines) {
  std::string out;
  size_t pos = 0;
  for (int i = 0; i < lines && pos < text.size(); ++i) {
    size_t end = text.find("\r\n", pos);
    std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    out += (out.empty() ? "" : " / ") + line;
    if (end == std::string::npos) break;
    pos = end + 2;
  }
  return out;
}

// What the dialog's pane shows, in short.
std::string PreviewOutcome(const PreviewImage& preview) {
  // A width of zero or less means the pane shows nothing.
  if (preview.width <= 0) return "no preview";
  return "previewed " + std::to_string(preview.width) + " x " + std::to_string(preview.height) + " from " +
         std::to_string(preview.pixelWidth) + " x " + std::to_string(preview.pixelHeight) + " decoded pixels";
}

// Each 32-bit xorshift step updates state in place. A nonzero start never reaches zero, and a zero
// state would stay zero.
std::uint32_t Grain(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

}  // namespace

// Writes a comment line, the caller's head, then one key line per key, each with valueBytes copies
// of 'v'.
void WriteProjectWithValues(const std::string& path, const std::string& head, const std::vector<std::string>& keys,
                            std::size_t valueBytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << ";* a project with long values\r\n" << head;
  const std::string value(valueBytes, 'v');
  for (const auto& key : keys) out << KeyLine(key, value);
}

// A nonzero lines count decides the length and bytes is ignored. Otherwise lines are added until
// bytes is reached. written grows only when a block over 64 KiB is flushed, so the file can
// overshoot bytes by up to one block. Keys cycle through the five names.
void WriteProjectOfKeyLines(const std::string& path, const std::string& head, std::size_t bytes, std::size_t lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << ";* a project of many key lines\r\n" << head;
  const char* keys[] = {"RE_OBJECT_NAME", "RE_COMPANY", "RE_OBJECT_PRICE", "RE_OBJECT_ROOF", "RE_OBJECT_COMMENTS"};
  std::string block;
  std::size_t written = 0, count = 0;
  while ((lines ? count < lines : written < bytes)) {
    block += KeyLine(keys[count % 5], "value " + std::to_string(count));
    ++count;
    if (block.size() > 65536) {
      written += block.size();
      out << block;
      block.clear();
    }
  }
  out << block;
}

// After the head, one RE_COMPANY line receives bytes copies of 'y' in 1 MiB chunks and no line
// end.
void WriteProjectWithoutLineEnd(const std::string& path, const std::string& head, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << ";* the last line has no line end\r\n" << head << "##RE_COMPANY = ";
  const std::string chunk(1 << 20, 'y');
  for (std::size_t left = bytes; left > 0;) {
    std::size_t n = std::min(left, chunk.size());
    out.write(chunk.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
}

bool WritePicture(const std::string& path, const char* format, int width, int height) {
  // The fixed nonzero seed gives the same pixels on every call, so repeated runs measure the same
  // picture.
  std::uint32_t state = 2463534242u;
  if (std::string(format) == "GIF") {
    testing::GifPicture gif;
    gif.width = width;
    gif.height = height;
    for (int i = 0; i < 256; ++i)
      gif.palette.push_back(static_cast<std::uint32_t>((i << 16) | ((255 - i) << 8) | (i / 2)));
    gif.indices.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        gif.indices[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
            static_cast<std::uint8_t>((x / 20 + y / 30 + Grain(state) % 6) & 255);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << testing::GifBytes(gif);
    return true;
  }
  QImage image(width, height, QImage::Format_RGB32);
  // A null image means the pixels could not be allocated, for example at huge sizes, so the
  // picture is refused before any writing.
  if (image.isNull()) return false;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int n = static_cast<int>(Grain(state) % 24);
      row[x] = qRgb((x / 24 + n) & 255, (y / 16 + n) & 255, ((x + y) / 40 + n) & 255);
    }
  }
  // For non-GIF formats the result is whatever QImage::save reports, at quality 85.
  return image.save(QString::fromStdString(path), format, 85);
}

// Names the same picture count times as house-00000.jpg, house-00001.jpg and so on. Each name is a
// hard link, and a copy is made only when linking fails. The first failed copy returns false.
bool WritePictureFolder(const std::string& folder, const std::string& picture, int count) {
  stdfs::create_directories(folder);
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/house-%05d.jpg", i);
    if (::link(picture.c_str(), (folder + name).c_str()) != 0) {
      std::error_code ec;
      stdfs::copy_file(picture, folder + name, ec);
      if (ec) return false;
    }
  }
  return true;
}

CaseResult OpenInWindow(const std::string& project, Expect expect) {
  CaseResult r;
  WindowProgram run(stdfs::path(project).parent_path().string());
  MainWindow& window = *run.window;
  testing::FakePlatform& fake = run.fake;
  AppShell& shell = run.shell;
  // A window that never appears returns the result without timings or outcome.
  if (!QTest::qWaitForWindowExposed(&window)) return r;
  CheckUnsavedChanges(shell.program.document, *shell.program.platform,
                      shell.program.form);  // gives blank flags their "0", as Open's own check does
  // The snapshot is taken after the check, so flags it filled in do not count as changes by the
  // refused open.
  const Listing before = shell.program.document.listing;

  // The fake's file chooser answers the Open command's dialog with this path, so it must be queued
  // first.
  fake.fileChoices.push_back(project);
  QElapsedTimer t;
  t.start();
  window.RunCommand(ControlId::OpenProject);
  QApplication::processEvents();
  r.ms = Ms(t);

  const bool opened = shell.program.session.projectPath == project;
  if (opened) {
    r.outcome = "opened";
    r.ok = expect == Expect::Open && fake.messages.empty();
  } else {
    r.outcome = fake.messages.empty() ? "nothing shown" : "\"" + FirstLines(fake.messages[0].text, 3) + "\"";
    // A refusal passes only with exactly one message, titled Error, and with the listing
    // unchanged.
    r.ok = expect == Expect::Refuse && fake.messages.size() == 1 && fake.messages[0].title == "Error" &&
           shell.program.document.listing == before;
  }
  TimeUse(&window, window.Control(ControlId::Company), r);
  return r;
}

// The time covers building the dialog, which lists the folder, until it is on screen. The case
// passes when the list holds exactly the expected number of entries.
CaseResult DialogOverFolder(const std::string& folder, int expectedEntries) {
  CaseResult r;
  DialogProgram run(folder);
  QElapsedTimer t;
  t.start();
  ImageSlotDialog dialog(run.p, nullptr, "Load Title Image", run.preview);
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog)) return r;
  r.ms = Ms(t);
  const int entries = dialog.PictureList()->count();
  r.outcome = std::to_string(entries) + " pictures listed";
  r.ok = entries == expectedEntries;
  // Selecting the first row gives the key press in TimeUse an item to move from.
  if (entries > 0) dialog.PictureList()->setCurrentRow(0);
  TimeUse(&dialog, dialog.PictureList(), r);
  dialog.reject();
  return r;
}

CaseResult PreviewInDialog(const std::string& folder, const std::string& name, int width, int height) {
  CaseResult r;
  DialogProgram run(folder);
  const PreviewImage& preview = run.preview;
  ImageSlotDialog dialog(run.p, nullptr, "Load Title Image", run.preview);
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog)) return r;
  QElapsedTimer t;
  // The timer starts after the dialog is shown, so it covers only picking the picture and decoding
  // it.
  t.start();
  const bool picked = dialog.PickPicture(QString::fromStdString(name));
  // The picture is decoded on a worker thread; the time runs until the pane shows it.
  (void)QTest::qWaitFor([&] { return !dialog.PreviewPending(); }, 600000);  // r.ok tells the outcome
  QApplication::processEvents();
  r.ms = Ms(t);
  r.ok = picked && preview.width == width && preview.height == height;
  r.outcome = PreviewOutcome(preview);
  TimeUse(&dialog, dialog.PictureList(), r);
  dialog.reject();
  return r;
}

// Setting the title image before the dialog exists makes the dialog preview it as it opens, so the
// time includes construction.
CaseResult PreviewSlotPicture(const std::string& path, int width, int height) {
  CaseResult r;
  DialogProgram run(stdfs::path(path).parent_path().string());
  run.p.document.listing[RE_OBJECT_TITLEIMAGE] = path;
  const PreviewImage& preview = run.preview;
  QElapsedTimer t;
  t.start();
  ImageSlotDialog dialog(run.p, nullptr, "Load Title Image", run.preview);
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog)) return r;
  (void)QTest::qWaitFor([&] { return !dialog.PreviewPending(); }, 600000);  // r.ok tells the outcome
  r.ms = Ms(t);
  r.ok = preview.width == width && preview.height == height;
  r.outcome = PreviewOutcome(preview);
  TimeUse(&dialog, dialog.PictureList(), r);
  dialog.reject();
  return r;
}

DialogProgram::DialogProgram(const std::string& folder, int slot) {
  p.platform = &fake;
  p.form = &form;
  // The picture folder gets a trailing separator.
  p.session.pictureFolder = folder + "/";
  p.session.currentImageSlot = slot;
}

WindowProgram::WindowProgram(const std::string& folder) {
  shell.program.platform = &fake;
  Session& s = shell.program.session;
  s.startupFolder = s.manualFolder = folder;
  // The folders that end in a separator get one added; the startup and manual folders stay bare.
  s.programFolder = s.pictureFolder = s.saveFolder = s.openFolder = folder + "/";
  SetDefaultLabels(shell.program.document.listing);
  // Marking the default listing saved keeps the labels just set from counting as unsaved changes.
  shell.program.document.MarkSaved();
  window = std::make_unique<MainWindow>(shell);
  shell.mainWindow = window.get();
  shell.program.form = window.get();
  window->show();
}

// The shell's pointers to the window are cleared before the window member is destroyed, so the
// shell never holds a dangling form.
WindowProgram::~WindowProgram() {
  shell.program.form = nullptr;
  shell.mainWindow = nullptr;
}

// Decodes the picture with LoadPreview directly, with no dialog or worker thread, and times only
// the decode.
CaseResult DecodeWhole(const std::string& path, int width, int height) {
  CaseResult r;
  PreviewImage image;
  QElapsedTimer t;
  t.start();
  const bool decoded = LoadPreview(image, path);
  r.ms = Ms(t);
  const int w = image.width, h = image.height;
  r.ok = decoded && w == width && h == height;
  r.outcome = decoded ? "decoded " + std::to_string(w) + " x " + std::to_string(h) : "refused";
  return r;
}

CaseResult GenerateWithTool(const std::string& tool, const std::string& project, const std::string& dataFolder) {
  CaseResult r;
  const std::string out = stdfs::path(project).parent_path().string() + "/out";
  std::error_code ec;
  // The output folder beside the project is emptied before the run and removed after it, so sizes
  // count only this run.
  stdfs::remove_all(out, ec);
  const std::string mainPage = out + "/index.html";
  QElapsedTimer t;
  t.start();
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(tool.c_str(), tool.c_str(), "generate", project.c_str(), mainPage.c_str(), "--data-folder",
            dataFolder.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  r.ms = Ms(t);
  r.childPeakKb = usage.ru_maxrss;
  // A child ended by a signal gets code -1 and fails the case.
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::uintmax_t bytes = 0;
  for (const auto& e : stdfs::recursive_directory_iterator(out, ec))
    if (e.is_regular_file()) bytes += e.file_size();
  r.ok = code == 0;
  // The size is shown in whole MiB, for example 3,500,000 bytes shows as 3.
  r.outcome = "exit status " + std::to_string(code) + ", site of " + std::to_string(bytes >> 20) + " MB";
  stdfs::remove_all(out, ec);
  return r;
}

}  // namespace domicra::reliability
