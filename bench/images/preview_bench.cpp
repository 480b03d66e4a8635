// Preview speed of big pictures inside the image slot dialog (from the selection change to the
// painted pane), the memory a 24-megapixel preview adds, and filling the list for a folder of
// 5,000 pictures. Absolute times only: the ratios against djpeg and vipsthumbnail, whole process
// against whole process and alternating, come from bench/images/run_preview_bench.py.
//
//   domicra_images_bench [benchmark flags]
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "images/image_slot_dialog.h"
#include "images/picture_list.h"
#include "images/preview_image.h"
#include "images/preview_pane.h"
#include "platform/qt/dialog_units.h"
#include "support/photo_like.h"
#include "support/temp_dir.h"

namespace {

using namespace domicra;

using testing::PhotoLike;
using testing::PhotoLikeGif;

// Shared through g_fixture; files maps a bare name such as "mid4000.bmp" to its full path and
// holds only the four big pictures, which BM_PreviewPane reads with at().
struct Fixture {
  testing::TempDir dir;
  std::string pictures;  // folder of the big pictures
  std::string many;      // folder of 5,000 pictures
  std::map<std::string, std::string> files;
};
Fixture* g_fixture = nullptr;

// Both folder paths end in '/', so names are appended to them directly. Every file in the many
// folder holds the single byte "x": only its name and extension are real.
void MakeFixture(Fixture& f) {
  f.pictures = f.dir.path() + "/pictures/";
  f.many = f.dir.path() + "/many/";
  std::filesystem::create_directories(f.pictures);
  std::filesystem::create_directories(f.many);
  std::fprintf(stderr, "Making the test pictures...\n");
  PhotoLike(6000, 4000).save(QString::fromStdString(f.pictures + "big6000.jpg"), "JPG", 90);
  const QImage medium = PhotoLike(4000, 3000);
  medium.save(QString::fromStdString(f.pictures + "mid4000.jpg"), "JPG", 90);
  medium.save(QString::fromStdString(f.pictures + "mid4000.bmp"), "BMP");
  testing::WriteBytes(f.pictures + "mid4000.gif", PhotoLikeGif(4000, 3000));
  for (const char* name : {"big6000.jpg", "mid4000.jpg", "mid4000.gif", "mid4000.bmp"}) {
    f.files[name] = f.pictures + name;
    std::fprintf(stderr, "  %-12s %6.1f MB\n", name, std::filesystem::file_size(f.files[name]) / 1e6);
  }
  // Extensions cycle with i % 3: 0 gives ".JPG", 1 ".jpeg" and 2 ".gif". Numbering from 100000
  // keeps six digits, from "Photo 100000.JPG" to "Photo 104999.jpeg".
  for (int i = 0; i < 5000; ++i) {
    const char* ext = i % 3 == 0 ? ".JPG" : i % 3 == 1 ? ".jpeg" : ".gif";
    testing::WriteBytes(f.many + "Photo " + std::to_string(100000 + i) + ext, "x");
  }
  // These 500 bitmaps, with the 5,000 pictures, make the 5,500 files of main's summary line.
  for (int i = 0; i < 500; ++i) testing::WriteBytes(f.many + "scan " + std::to_string(i) + ".bmp", "x");
}

// Answers every platform call without a window. Only BM_BrowseTo5000 sets folderChoice, which
// comes back as an engaged optional even while it is empty.
class BenchPlatform : public Platform {
 public:
  std::string folderChoice;
  MessageAnswer ShowMessage(const std::string&, const std::string&, MessageIcon, MessageButtons) override {
    return MessageAnswer::Ok;
  }
  std::optional<std::string> ChooseFileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> ChooseFolderDialog(const std::string&) override { return folderChoice; }
  bool OpenWithShell(const std::string&) override { return false; }
  std::string CurrentFolder() override { return "/"; }
  bool SetCurrentFolder(const std::string&) override { return true; }
  LocalDate Today() override { return {}; }
};

// From the selection change in the picture list to the painted pane.
void BM_Preview(benchmark::State& state, const char* name) {
  BenchPlatform platform;
  Program p;
  p.platform = &platform;
  p.session.pictureFolder = g_fixture->pictures;
  p.session.currentImageSlot = 5;
  ImageSlotDialog dialog(p, nullptr, "Load Kitchen");
  dialog.show();
  QListWidget* list = dialog.PictureList();
  int row = -1;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == QLatin1String(name)) row = i;
  if (row < 0) {
    state.SkipWithError("picture not listed");
    return;
  }
  for (auto _ : state) {
    {
      // With the list's signals blocked, the deselection starts no preview, and the
      // setCurrentRow(row) below is then a real change. Setting the row that is already current
      // would emit nothing and time no decode.
      QSignalBlocker quiet(list);
      list->clearSelection();
      list->setCurrentRow(-1);
    }
    list->setCurrentRow(row);  // the dialog decodes on a worker thread
    while (dialog.PreviewPending()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Waiting for the preview above and then repainting synchronously keep the worker's decode and
    // the pane's paint inside each timed iteration.
    dialog.Pane()->repaint();
  }
  // Both checks read ProgramPreview() once after the loop, so they describe the last selection.
  // The cast comes before the multiplication, so the pixel count is computed in double.
  if (ProgramPreview().width == 0) state.SkipWithError("nothing was decoded");
  state.counters["decodedPixels"] = static_cast<double>(ProgramPreview().pixelWidth) * ProgramPreview().pixelHeight;
  dialog.close();
}

void BM_FillPictureList5000(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FillPictureList(g_fixture->many));
}

// Bitmaps are never listed (only a slot's stored path shows one), so this decodes and paints
// the way the dialog does, without the list.
void BM_PreviewPane(benchmark::State& state, const char* name) {
  // at() throws for a name that MakeFixture did not put in files.
  const std::string file = g_fixture->files.at(name);
  PreviewImage image;
  PreviewPane pane(image);
  pane.resize(DluRect(155, 20, 182, 156).size());
  pane.show();
  for (auto _ : state) {
    // Decodes and paints without the list or its selection, once per iteration, into the same
    // image.
    LoadPreview(image, file, pane.FillSize());
    pane.repaint();
  }
  if (image.width == 0) state.SkipWithError("nothing was decoded");
}

// Browse to the folder of 5,000 pictures: list, sort and show them in the dialog.
void BM_BrowseTo5000(benchmark::State& state) {
  BenchPlatform platform;
  // Every Browse click gets the many folder back from the platform, so each iteration lists, sorts
  // and shows the same folder. The "listed" counter is the list's count after the last click.
  platform.folderChoice = g_fixture->many;
  Program p;
  p.platform = &platform;
  p.session.pictureFolder = g_fixture->pictures;
  ImageSlotDialog dialog(p, nullptr, "Load Area Image");
  dialog.show();
  for (auto _ : state) dialog.BrowseButton()->click();
  state.counters["listed"] = dialog.PictureList()->count();
  dialog.close();
}

// "preview/big6000.jpg/min_time:2.000/real_time" -> "preview/big6000.jpg"
std::string ShortName(const std::string& name) {
  // Each tail is cut at its first occurrence. So "FillPictureList/5000/real_time", which has no
  // min_time part, also comes back as the name main looks up.
  std::string out = name;
  for (const char* tail : {"/min_time:", "/real_time"}) {
    const size_t at = out.find(tail);
    if (at != std::string::npos) out.erase(at);
  }
  return out;
}

// Keeps each successful run's adjusted real time under its short name, in the benchmark's unit
// (milliseconds for all registered here). It then passes the runs on, so the console table still
// prints. A missing key means the run failed or was filtered out.
class Collector : public benchmark::ConsoleReporter {
 public:
  Collector() : ConsoleReporter(OO_Tabular) {}
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred) ms[ShortName(run.benchmark_name())] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

// rfind(key, 0) matches key only at the start of a line; atol skips the spaces after it and stops
// at " kB". Returns -1 when the key is absent or the file cannot be read.
long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
  return -1;
}

// Child mode: the peak memory that one preview of the file adds to a fresh process.
int MemoryProbe(int argc, char** argv, const std::string& file, bool whole) {
  // Runs in the child that RunProbe starts. VmHWM is the resident peak, so after minus before is
  // how far this one preview raised it, and 0 when it stayed under the peak already reached. whole
  // passes an empty QSize in place of the pane's fill size.
  QApplication app(argc, argv);
  PreviewImage image;
  PreviewPane pane(image);
  pane.resize(DluRect(155, 20, 182, 156).size());
  pane.show();
  // Warm up: load the decoders and paint once, so only the picture itself is counted.
  QImage small = PhotoLike(64, 48);
  const std::string warm = file + ".warm.jpg";
  small.save(QString::fromStdString(warm), "JPG", 90);
  LoadPreview(image, warm, whole ? QSize() : pane.FillSize());
  pane.repaint();
  std::filesystem::remove(warm);
  const long before = StatusKb("VmHWM:");
  LoadPreview(image, file, whole ? QSize() : pane.FillSize());
  pane.repaint();
  const long after = StatusKb("VmHWM:");
  // RunProbe reads these back as the rise in kB, then the buffer's width and height.
  std::printf("%ld %d %d\n", after - before, image.pixelWidth, image.pixelHeight);
  return 0;
}

struct ProbeResult {
  long riseKb = -1;
  std::string buffer;
};

ProbeResult RunProbe(const char* self, const std::string& file, bool whole) {
  std::string out = g_fixture->dir.path() + "/probe.txt";
  // Both paths are single-quoted for the shell, e.g. '<self>' --memory-probe-whole
  // '<dir>/pictures/big6000.jpg' > '<dir>/probe.txt'. The two probes overwrite the same file in
  // turn.
  std::string command =
      std::string("'") + self + "' --memory-probe" + (whole ? "-whole" : "") + " '" + file + "' > '" + out + "'";
  ProbeResult result;
  // A nonzero status leaves riseKb at -1 and the buffer empty.
  if (std::system(command.c_str()) != 0) return result;
  std::ifstream in(out);
  int w = 0, h = 0;
  in >> result.riseKb >> w >> h;
  result.buffer = std::to_string(w) + " x " + std::to_string(h);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Checked before QApplication and the fixture, so a probe process writes none of the 5,500 files
  // and its peak holds only its own work.
  if (argc == 3 && (std::strcmp(argv[1], "--memory-probe") == 0 || std::strcmp(argv[1], "--memory-probe-whole") == 0)) {
    return MemoryProbe(argc, argv, argv[2], std::strcmp(argv[1], "--memory-probe-whole") == 0);
  }
  QApplication app(argc, argv);
  Fixture fixture;
  g_fixture = &fixture;
  MakeFixture(fixture);

  // Real time includes the decode that the dialog runs on a worker thread. MinTime(2.0) gives each
  // benchmark at least two seconds of iterations.
  for (const char* name : {"big6000.jpg", "mid4000.jpg", "mid4000.gif"}) {
    benchmark::RegisterBenchmark((std::string("preview/") + name).c_str(), BM_Preview, name)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2.0);
  }
  for (const char* name : {"big6000.jpg", "mid4000.bmp"}) {
    benchmark::RegisterBenchmark((std::string("pane/") + name).c_str(), BM_PreviewPane, name)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2.0);
  }
  benchmark::RegisterBenchmark("FillPictureList/5000", BM_FillPictureList5000)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("browse/5000", BM_BrowseTo5000)->Unit(benchmark::kMillisecond)->UseRealTime();

  // Initialize follows registration and takes the library's own flags, such as a filter, out of
  // argv.
  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  if (collector.ms.count("FillPictureList/5000"))
    std::printf("FillPictureList, 5,000 pictures among 5,500 files: %.1f ms; Browse to them: %.1f ms\n",
                collector.ms["FillPictureList/5000"], collector.ms["browse/5000"]);

  // riseKb / 1024.0 turns kB into MB, so a failed probe prints -0.0 MB with an empty buffer.
  const ProbeResult preview = RunProbe(argv[0], fixture.files["big6000.jpg"], false);
  const ProbeResult whole = RunProbe(argv[0], fixture.files["big6000.jpg"], true);
  std::printf(
      "Peak memory added by previewing the 6000 x 4000 JPEG: %.1f MB (buffer %s); "
      "decoded whole for comparison: %.1f MB (buffer %s)\n",
      preview.riseKb / 1024.0, preview.buffer.c_str(), whole.riseKb / 1024.0, whole.buffer.c_str());
  benchmark::Shutdown();
  return 0;
}
