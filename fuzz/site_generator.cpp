// The site generator on random listings: random bytes in every field (picture paths often name
// real pictures, so the copies run too), a random colour index and main page name. Each run saves
// the project and writes the site into a scratch folder. Whatever the listing, the run must not
// crash, must not write outside its folder, and must report success exactly when every file of
// the site was written.
#include <fuzzer/FuzzedDataProvider.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "commands/site_commands.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "site/generate_site.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace stdfs = std::filesystem;
using namespace domicra;

namespace {

std::string g_root;  // scratch folder: pics/ holds the pictures, out/ receives the site

const char* const kPictures[] = {"small.jpg", "small.gif", "small24.bmp", "progressive.jpg", "alpha.png"};
constexpr char kSuccessTitle[] = "Web cite is created successfully !";

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

std::string PicturePath(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: return g_root + "/pics/" + kPictures[in.ConsumeIntegralInRange<size_t>(0, 4)];
    case 1: return std::string("pics/") + kPictures[in.ConsumeIntegralInRange<size_t>(0, 4)];  // relative
    case 2: return std::string(" pics/") + kPictures[in.ConsumeIntegralInRange<size_t>(0, 4)] + " ";
    default: return in.ConsumeRandomLengthString(300);
  }
}

// The path is Windows-1252, as the program's paths are.
bool EndsWithLineEnd(const std::string& path) {
  const std::string bytes = testing::ReadBytes(path);
  return bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // One scratch folder per process, named by its id; those of ended runs are removed (a crash
  // leaves its folder behind).
  const std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : stdfs::temp_directory_path().string();
  const std::string prefix = "domicra-fuzz-site-";
  std::error_code ec;
  for (const auto& e : stdfs::directory_iterator(base, ec)) {
    std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    int pid = std::atoi(name.c_str() + prefix.size());
    if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) stdfs::remove_all(e.path(), ec);
  }
  g_root = base + "/" + prefix + std::to_string(::getpid());
  stdfs::remove_all(g_root, ec);
  stdfs::create_directories(g_root + "/pics");
  for (const char* name : kPictures)
    stdfs::copy_file(std::string(DOMICRA_PICTURES_DIR) + name, g_root + "/pics/" + name);
  if (::chdir(g_root.c_str()) != 0) std::abort();
  std::atexit([] {
    std::error_code ec;
    stdfs::remove_all(g_root, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string out = g_root + "/out";
  std::error_code ec;
  stdfs::remove_all(out, ec);
  stdfs::create_directory(out);

  testing::FakePlatform platform;
  platform.currentFolder = g_root;
  Program p;
  p.platform = &platform;
  p.session.startupFolder = g_root;
  p.session.programFolder = DOMICRA_DATA_DIR;
  p.session.projectPath = out + "/project.qvt";
  const int colour = in.ConsumeIntegralInRange<int>(-2, 8);

  std::string pageName = in.ConsumeRandomLengthString(40);
  for (char& c : pageName)
    if (c == '/' || c == '\0') c = '_';
  // ".." would name out/'s parent, which the chooser may rightly pick but this check forbids.
  if (pageName == "..") pageName = "_.";
  platform.fileChoices.push_back(out + "/" + pageName);

  for (int i = 0; i < kFieldCount; ++i) {
    auto id = static_cast<FieldId>(i);
    Info(id).kind == FieldKind::Picture ? p.document.listing[id] = PicturePath(in)
                                        : p.document.listing[id] = in.ConsumeRandomLengthString(2000);
  }
  p.document.listing[RE_HTML_COLOR] = DecimalForm(colour);

  GenerateSite(p.document, p.session, *p.platform, p.form);

  // Nothing outside out/ was touched.
  std::set<std::string> top;
  for (const auto& e : stdfs::directory_iterator(g_root)) top.insert(e.path().filename().string());
  if (top != std::set<std::string>({"out", "pics"})) {
    for (const auto& name : top) std::fprintf(stderr, "in the scratch folder: %s\n", name.c_str());
    __builtin_trap();
  }

  int successes = 0, incomplete = 0;
  for (const auto& m : platform.messages) {
    successes += m.title == kSuccessTitle;
    incomplete += m.text.find("could not be written") != std::string::npos;
  }
  Check(successes <= 1 && !(successes && incomplete));
  if (successes) {
    Check(platform.messages.back().title == kSuccessTitle);
    // A name that is a folder ("", ".", "..") stands for its index.html.
    const std::string main = p.session.htmlOutputPath;
    Check(main.rfind(out + "/", 0) == 0);
    for (const std::string& page : {main, out + "/_calculator.html", out + "/_realtor.html", out + "/_gallery.html"})
      Check(EndsWithLineEnd(page));
    for (const char* name : site::kFixedSiteImages)
      Check(testing::ReadBytes(out + "/ImagexOut/" + name) ==
            testing::ReadBytes(std::string(DOMICRA_DATA_DIR) + "Domicra_Images/" + name));
    Check(stdfs::file_size(out + "/ImagexOut/line.gif") == 50);
  }
  return 0;
}
