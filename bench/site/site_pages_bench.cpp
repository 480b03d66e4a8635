// Writing the six pages of one listing into a new, empty folder, as a real run writes new files,
// against writing the same bytes into new files of a new folder with one write per file. Each
// iteration gets a folder of its own; the folders are made before the timing and removed after.
// bench/site/run_benchmarks.py runs the two alternately and prints the ratio.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/text.h"
#include "project/program.h"
#include "site/generate_site.h"
#include "site/pages.h"
#include "site/site_rules.h"
#include "site/site_writer.h"
#include "support/picture_bytes.h"
#include "support/temp_dir.h"

namespace {

using namespace domicra;

struct Folder {
  std::string path;
  Folder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "domicra-bench-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~Folder() { std::filesystem::remove_all(path); }
};

// A listing with every field filled and the area and plan pictures present, so all six pages go out.
Program MakeProgram(const Folder& f) {
  Program p;
  for (int i = 0; i < kFieldCount; ++i) p.document.listing.values[i] = std::string("Value of field ") + kFields[i].key;
  SetDefaultLabels(p.document.listing);
  p.document.listing[RE_OBJECT_COMMENTS] = std::string(600, 'c');
  p.document.listing[RE_AGENT_INFORMATION] = std::string(800, 'r');
  for (FieldId picture : kImageSlotFields) {
    std::string path = f.path + "/" + Info(picture).key + ".jpg";
    testing::WriteBytes(path, testing::PictureBytes(path, "jpeg"));
    p.document.listing[picture] = path;
  }
  p.document.listing[RE_HTML_COLOR] = "2";
  p.session.htmlOutputFolder = f.path + "/";
  p.session.htmlOutputPath = f.path + "/index.html";
  return p;
}

// Empty folders, one per iteration, made outside the timing.
class FreshFolders {
 public:
  explicit FreshFolders(const Folder& f) : base_(f.path + "/runs") {}
  std::string Next(benchmark::State& state) {
    if (next_ == made_.size()) {
      state.PauseTiming();
      std::filesystem::remove_all(base_);
      made_.clear();
      next_ = 0;
      for (int i = 0; i < 256; ++i) {
        made_.push_back(base_ + "/" + std::to_string(round_) + "_" + std::to_string(i) + "/");
        std::filesystem::create_directories(made_.back());
      }
      ++round_;
      state.ResumeTiming();
    }
    return made_[next_++];
  }

 private:
  std::string base_;
  std::vector<std::string> made_;
  size_t next_ = 0;
  int round_ = 0;
};

// The classic pages alone, replaced only when all were written, as a run writes them.
void WritePages(Program& p, site::SiteRunResult& result) {
  site::SiteTarget target;
  target.mainPage = p.session.htmlOutputPath;
  target.folder = p.session.htmlOutputFolder;
  site::SiteWriter run(result);
  site::StageClassicPages(p.document.listing, target, site::OptionsOf(p.document.listing, nullptr), run);
  run.Finish();
}

void BM_WriteSitePages(benchmark::State& state) {
  Folder f;
  Program p = MakeProgram(f);
  FreshFolders folders(f);
  std::int64_t bytes = 0;
  for (auto _ : state) {
    const std::string folder = folders.Next(state);
    p.session.htmlOutputFolder = folder;
    p.session.htmlOutputPath = folder + "index.html";
    site::SiteRunResult result;
    WritePages(p, result);
    if (!result.failures.empty() || result.pagesWritten != 6) state.SkipWithError("pages not written");
  }
  for (auto& e : std::filesystem::directory_iterator(p.session.htmlOutputFolder))
    if (e.path().extension() == ".html") bytes += static_cast<std::int64_t>(e.file_size());
  state.SetBytesProcessed(bytes * state.iterations());
}
BENCHMARK(BM_WriteSitePages);

// The reference: the finished pages' bytes, each written to a new file with one write.
void BM_WriteSameBytes(benchmark::State& state) {
  Folder f;
  Program p = MakeProgram(f);
  site::SiteRunResult result;
  WritePages(p, result);
  std::vector<std::pair<std::string, std::string>> pages;
  for (auto& e : std::filesystem::directory_iterator(f.path)) {
    if (e.path().extension() != ".html") continue;
    pages.emplace_back(e.path().filename().string(), testing::ReadBytes(e.path().string()));
  }
  std::int64_t total = 0;
  for (auto& pg : pages) total += static_cast<std::int64_t>(pg.second.size());
  FreshFolders folders(f);
  for (auto _ : state) {
    const std::string folder = folders.Next(state);
    for (auto& [name, bytes] : pages) {
      const std::string path = folder + name;
      int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        state.SkipWithError("write failed");
      if (fd >= 0) ::close(fd);
    }
  }
  state.SetBytesProcessed(total * state.iterations());
}
BENCHMARK(BM_WriteSameBytes);

// Making the pages' text alone, without writing: where the page time goes.
void BM_PageTextOnly(benchmark::State& state) {
  Folder f;
  Program p = MakeProgram(f);
  site::PageValues values;
  values.pageBgColor = site::PageBgColor(PageColourIndex(p.document.listing));
  values.mainPageName = "index.html";
  std::string out;
  for (auto _ : state) {
    out.clear();
    site::MainPageText(out, p.document.listing, values);
    site::CalculatorPageText(out, p.document.listing, values);
    site::RealtorPageText(out, p.document.listing, values);
    site::GalleryPageText(out, p.document.listing, values);
    site::PicturePageText(out, p.document.listing, values, site::PicturePage::Area);
    site::PicturePageText(out, p.document.listing, values, site::PicturePage::Plan);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(out.size()) * state.iterations());
}
BENCHMARK(BM_PageTextOnly);

}  // namespace

BENCHMARK_MAIN();
