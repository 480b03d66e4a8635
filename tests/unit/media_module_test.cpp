// The media module works on the program's one core: a fault hook set here sees the files the
// module writes, and the work runs in libdomicra-media.so, loaded from beside libdomicra-core.so.
// This program does not link the picture work itself.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "media/media_table.h"
#include "pictures/web_pictures.h"
#include "platform/fs.h"
#include "platform/fs_faults.h"
#include "support/gif_writer.h"
#include "support/temp_dir.h"

namespace domicra {
namespace {

namespace faults = fs::faults;

// A 600 x 400 picture of two colours, readable by libvips.
std::string SourcePicture(const std::string& folder) {
  testing::GifPicture gif;
  gif.width = 600;
  gif.height = 400;
  gif.palette = {0x3366cc, 0xeeeeee};
  gif.indices.resize(600 * 400);
  for (std::size_t i = 0; i < gif.indices.size(); ++i) gif.indices[i] = static_cast<std::uint8_t>((i / 600) % 40 < 20);
  const std::string path = folder + "/house.gif";
  testing::WriteBytes(path, testing::GifBytes(gif));
  return path;
}

bool ModuleLoaded() {
  Dl_info info{};
  EXPECT_NE(::dladdr(reinterpret_cast<const void*>(&fs::faults::SetHook), &info), 0);
  const auto path = std::filesystem::path(info.dli_fname).parent_path() / media::kMediaModuleName;
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) ::dlclose(handle);
  return handle != nullptr;
}

struct HookCase {
  const char* name;
  int error;  // what the hook makes every write of the module's outputs fail with; 0: none
};

class MediaModuleFaults : public ::testing::TestWithParam<HookCase> {
 protected:
  void TearDown() override { faults::SetHook({}); }
  testing::TempDir dir;
};

TEST_P(MediaModuleFaults, TheProgramsHookSeesTheModulesWrites) {
  const HookCase& c = GetParam();
  const std::string source = SourcePicture(dir.path());
  const std::string out = dir.path() + "/web";
  std::filesystem::create_directory(out);

  std::mutex mutex;
  std::vector<std::string> written;  // paths the module opened for writing
  faults::SetHook([&](faults::Op op, std::string_view path, std::size_t*) {
    if (op != faults::Op::OpenWrite || path.find("/web/") == std::string_view::npos) return 0;
    std::lock_guard lock(mutex);
    written.emplace_back(path);
    return c.error;
  });
  const auto results = pictures::MakeWebPictures({{source, "house", 2400}}, out, {});
  faults::SetHook({});

  ASSERT_TRUE(ModuleLoaded()) << "the pictures were not made by " << media::kMediaModuleName;
  ASSERT_EQ(results.size(), 1u);
  ASSERT_FALSE(written.empty()) << "the hook saw none of the module's writes";
  // The outputs' temporaries, written by the module through the core's file layer.
  const bool webp = std::any_of(written.begin(), written.end(),
                                [](const std::string& p) { return p.find("/web/house-480.webp") != std::string::npos; });
  EXPECT_TRUE(webp) << written.front();
  if (c.error == 0) {
    EXPECT_TRUE(results[0].ok) << results[0].reason;
    EXPECT_TRUE(fs::IsOrdinaryFile(out + "/" + pictures::WebPictureName("house", 600, true)));
    EXPECT_TRUE(fs::IsOrdinaryFile(out + "/" + pictures::WebPictureName("house", 600, false)));
  } else {
    // The injected failure reaches the caller, and nothing half-made is left.
    EXPECT_FALSE(results[0].ok);
    EXPECT_NE(results[0].reason.find(std::strerror(c.error)), std::string::npos) << results[0].reason;
    EXPECT_FALSE(fs::Exists(out + "/" + pictures::WebPictureName("house", 600, true)));
    for (const auto& entry : std::filesystem::directory_iterator(out))
      ADD_FAILURE() << "left behind: " << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Hooks, MediaModuleFaults,
                         ::testing::Values(HookCase{"Watched", 0}, HookCase{"DiskFull", ENOSPC},
                                           HookCase{"ReadOnly", EROFS}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace domicra
