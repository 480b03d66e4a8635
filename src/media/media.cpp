// The core's side of the media module (media_table.h): pictures::MakeWebPictures, flyer::MakeFlyer
// and publish::MakeSftpDestination load the module on their first call and hand the work to it.
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "media/media_table.h"

namespace domicra::media {

namespace {

// The result of the single load attempt: the module's function table, or the text explaining why
// it is missing. Each forwarding function passes that text on to its caller.
struct Loaded {
  const MediaFunctions* functions = nullptr;
  std::string reason;  // why not, when functions is null
};

// The module lies beside libdomicra-core.so: in stage/ of a build, in lib/domicra/ when installed.
std::filesystem::path ModulePath() {
  // dladdr on a function of this file gives the path of the shared object that holds it. If that
  // lookup fails, only the bare file name is returned, and Load's regular-file check then resolves
  // it against the working directory.
  Dl_info info{};
  if (::dladdr(reinterpret_cast<const void*>(&ModulePath), &info) == 0 || !info.dli_fname) return kMediaModuleName;
  return std::filesystem::path(info.dli_fname).parent_path() / kMediaModuleName;
}

Loaded Load() {
  Loaded loaded;
  const std::filesystem::path path = ModulePath();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    loaded.reason = "the module " + path.string() + " is missing";
    return loaded;
  }
  // RTLD_NOW binds all of the module's symbols here, so a missing dependency shows up as this
  // failure rather than in the middle of a later call. RTLD_LOCAL keeps the module's symbols out
  // of the global namespace.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = ::dlerror();
    loaded.reason = "the module " + path.string() + " cannot be loaded: " + (error ? error : "unknown error");
    return loaded;
  }
  // The table comes from the module's exported entry. A null symbol or a null table both lead to
  // the refusal below.
  auto entry = reinterpret_cast<MediaEntry>(::dlsym(handle, kMediaEntryName));
  const MediaFunctions* functions = entry ? entry() : nullptr;
  // A table whose layout number differs from the one compiled here is unloaded and refused.
  // Calling through a table of another shape would reach the wrong functions.
  if (!functions || functions->layout != kMediaLayout) {
    ::dlclose(handle);
    loaded.reason = "the module " + path.string() + " belongs to another version of the program";
    return loaded;
  }
  // The handle is never closed on success, so the table's function pointers stay valid for the
  // rest of the process.
  loaded.functions = functions;
  return loaded;
}

// A function-local static is initialised once even when several threads call at the same time. The
// module is therefore loaded at most once, and a failure is never retried.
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
  // Without the module, each job still gets its own result, all of them carrying the load failure
  // as their reason.
  std::vector<WebPicture> failed(jobs.size());
  for (auto& picture : failed) picture.reason = module.reason;
  return failed;
}

}  // namespace domicra::pictures

namespace domicra::flyer {

FlyerResult MakeFlyer(const Listing& listing, const FlyerOptions& options) {
  const auto& module = media::Module();
  if (module.functions) return module.functions->makeFlyer(listing, options);
  // The flyer result carries the load failure behind a fixed prefix.
  FlyerResult result;
  result.Fail("No flyer can be made: " + module.reason);
  return result;
}

}  // namespace domicra::flyer

namespace domicra::publish {

namespace {

// Stands for the server when the module is missing: it names the address and fails to connect.
class UnavailableDestination : public Destination {
 public:
  // The address is kept only for Describe, so messages can still name the server.
  UnavailableDestination(std::string address, std::string reason)
      : address_(std::move(address)), reason_(std::move(reason)) {}
  std::string Describe() const override { return address_; }
  bool Open(std::string* reason) override { return Fail(reason); }
  std::optional<Entry> Inspect(const std::string&, std::string* reason) override {
    Fail(reason);
    return std::nullopt;
  }
  ReadResult OpenRead(const std::string&, std::unique_ptr<FileReader>*, std::uint64_t*, std::string* reason) override {
    Fail(reason);
    return ReadResult::Failed;
  }
  bool MakeFolders(const std::string&, std::string* reason) override { return Fail(reason); }
  std::unique_ptr<FileWriter> CreateExclusive(const std::string&, std::string* reason) override {
    Fail(reason);
    return nullptr;
  }
  bool Rename(const std::string&, const std::string&, std::string* reason) override { return Fail(reason); }
  bool Remove(const std::string&, std::string* reason) override { return Fail(reason); }
  // No reason parameter here, so nothing explains the empty result.
  std::optional<std::uint64_t> FreeBytes() override { return std::nullopt; }

 private:
  // Copies the stored reason when a reason pointer is given, and always returns false. Every
  // operation of this destination therefore fails with the same text.
  bool Fail(std::string* reason) const {
    if (reason) *reason = reason_;
    return false;
  }
  std::string address_;
  std::string reason_;
};

}  // namespace

// The caller still gets a Destination, whose operations fail with the load reason instead of
// connecting.
std::unique_ptr<Destination> MakeSftpDestination(const SftpAddress& address, SftpOptions options) {
  const auto& module = media::Module();
  if (module.functions) return module.functions->makeSftpDestination(address, std::move(options));
  return std::make_unique<UnavailableDestination>(SftpAddressText(address), module.reason);
}

}  // namespace domicra::publish
