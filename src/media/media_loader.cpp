// The programs' side of the media module: the same functions as the libraries they stand for, each
// loading the module on its first call and handing the work to it.
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "domicra_config.h"
#include "media/media_functions.h"
#include "platform/fs.h"

namespace domicra::media {

namespace {

// The result of the single load attempt: the function table, or the reason text that each
// forwarding function hands back.
struct Loaded {
  const MediaFunctions* functions = nullptr;
  std::string reason;  // why not, when functions is null
};

// One path per folder that fs::ProgramFolders gives for the relative module folder, in that order.
// The installed path comes last, and is added only when it differs from the final candidate
// already listed.
std::vector<std::filesystem::path> Candidates() {
  std::vector<std::filesystem::path> out;
  for (const auto& folder : fs::ProgramFolders(DOMICRA_MODULE_RELATIVE_FOLDER))
    out.push_back(folder / kMediaModuleName);
  std::filesystem::path installed = std::filesystem::path(DOMICRA_INSTALLED_MODULE_FOLDER) / kMediaModuleName;
  if (out.empty() || out.back() != installed) out.push_back(installed);
  return out;
}

// The first candidate that exists as a regular file decides the outcome. A load or version failure
// there is reported at once, without trying later candidates. Paths that do not exist are only
// noted and skipped.
Loaded Load() {
  Loaded loaded;
  std::string looked;
  for (const auto& path : Candidates()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      // Collects the missing paths, comma-separated, for the final message. Two missing candidates
      // a and b give "looked for a, b".
      looked += (looked.empty() ? "" : ", ") + path.string();
      continue;
    }
    // RTLD_NOW binds every symbol now, so a missing dependency fails here instead of during a
    // later call. RTLD_LOCAL keeps the module's symbols private.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* error = ::dlerror();
      loaded.reason = "the module " + path.string() + " cannot be loaded: " + (error ? error : "unknown error");
      return loaded;
    }
    auto entry = reinterpret_cast<MediaEntry>(::dlsym(handle, kMediaEntryName));
    const MediaFunctions* functions = entry ? entry() : nullptr;
    // The module fills version with its own build's kMediaFunctionsVersion. A table with another
    // value, or no table at all, closes the handle and is refused.
    if (!functions || functions->version != kMediaFunctionsVersion) {
      ::dlclose(handle);
      loaded.reason = "the module " + path.string() + " belongs to another version of the program";
      return loaded;
    }
    // The handle stays open for the life of the process, which keeps the returned function
    // pointers valid.
    loaded.functions = functions;
    return loaded;
  }
  // Reached only when no candidate exists as a regular file.
  loaded.reason = std::string("the module ") + kMediaModuleName + " is missing (looked for " + looked + ")";
  return loaded;
}

// Initialised once even under concurrent first calls, so later calls reuse the same table or the
// same failure.
const Loaded& Module() {
  static const Loaded loaded = Load();  // once per process, thread-safe
  return loaded;
}

}  // namespace

}  // namespace domicra::media

namespace domicra::pictures {

std::vector<WebPicture> MakeWebPictures(const std::vector<WebPictureJob>& jobs, const std::string& folder,
                                        const WebPictureOptions& options) {
  const auto& module = media::Module();
  if (module.functions) return module.functions->makeWebPictures(jobs, folder, options);
  // One failed result per job, each carrying the load failure as its reason.
  std::vector<WebPicture> failed(jobs.size());
  for (auto& picture : failed) picture.reason = module.reason;
  return failed;
}

}  // namespace domicra::pictures

namespace domicra::flyer {

FlyerResult MakeFlyer(const Listing& listing, const FlyerOptions& options) {
  const auto& module = media::Module();
  if (module.functions) return module.functions->makeFlyer(listing, options);
  FlyerResult result;
  // The load reason follows a fixed prefix that tells the user no flyer was made.
  result.Fail("No flyer can be made: " + module.reason);
  return result;
}

}  // namespace domicra::flyer

namespace domicra::publish {

namespace {

// Stands for the server when the module is missing: it names the address and fails to connect.
class UnavailableDestination : public Destination {
 public:
  // Each operation writes the stored reason through the given pointer and reports failure in its
  // own way: false, nullopt, nullptr or ReadResult::Failed.
  UnavailableDestination(std::string address, std::string reason)
      : address_(std::move(address)), reason_(std::move(reason)) {}
  std::string Describe() const override { return address_; }
  bool Open(std::string* reason) override {
    *reason = reason_;
    return false;
  }
  std::optional<Entry> Inspect(const std::string&, std::string* reason) override {
    *reason = reason_;
    return std::nullopt;
  }
  ReadResult OpenRead(const std::string&, std::unique_ptr<FileReader>*, std::uint64_t*, std::string* reason) override {
    *reason = reason_;
    return ReadResult::Failed;
  }
  bool MakeFolders(const std::string&, std::string* reason) override {
    *reason = reason_;
    return false;
  }
  std::unique_ptr<FileWriter> CreateExclusive(const std::string&, std::string* reason) override {
    *reason = reason_;
    return nullptr;
  }
  bool Rename(const std::string&, const std::string&, std::string* reason) override {
    *reason = reason_;
    return false;
  }
  bool Remove(const std::string&, std::string* reason) override {
    *reason = reason_;
    return false;
  }
  // No reason parameter here, so nothing explains the empty result.
  std::optional<std::uint64_t> FreeBytes() override { return std::nullopt; }

 private:
  std::string address_;
  std::string reason_;
};

}  // namespace

// SftpAddressText gives Describe a readable address even though no connection can ever be opened.
std::unique_ptr<Destination> MakeSftpDestination(const SftpAddress& address, SftpOptions options) {
  const auto& module = media::Module();
  if (module.functions) return module.functions->makeSftpDestination(address, std::move(options));
  return std::make_unique<UnavailableDestination>(SftpAddressText(address), module.reason);
}

}  // namespace domicra::publish
