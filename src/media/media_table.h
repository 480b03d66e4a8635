// The picture, flyer and SFTP work lives in a module, libdomicra-media.so, that the core loads on
// the first call of pictures::MakeWebPictures, flyer::MakeFlyer or publish::MakeSftpDestination:
// libvips, cairo, pango and libssh bring some hundred shared libraries whose loading would cost
// every start of either program (bench/media/run_media_load_bench.py measures how much). The module
// links libdomicra-core.so like the programs, so both work on one core: one file layer, one fault
// hook. This is the table of its entry points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "flyer/flyer.h"
#include "pictures/web_pictures.h"
#include "publish/sftp_destination.h"

namespace domicra {

// The work itself, defined only in the module (web_pictures.cpp, flyer.cpp, sftp_destination.cpp).
namespace pictures {
std::vector<WebPicture> RenderWebPictures(const std::vector<WebPictureJob>& jobs, const std::string& folder,
                                          const WebPictureOptions& options);
}
namespace flyer {
FlyerResult RenderFlyer(const Listing& listing, const FlyerOptions& options);
}
namespace publish {
std::unique_ptr<Destination> ConnectSftpDestination(const SftpAddress& address, SftpOptions options);
}

namespace media {

struct MediaFunctions {
  std::uint64_t layout;  // kMediaLayout of the build that made the table
  decltype(&pictures::RenderWebPictures) makeWebPictures;
  decltype(&flyer::RenderFlyer) makeFlyer;
  decltype(&publish::ConnectSftpDestination) makeSftpDestination;
};

namespace layout {

// The compiler's spelling of a type, as the name of this function's instance.
template <class T>
constexpr std::string_view Spelling() {
  return __PRETTY_FUNCTION__;
}

constexpr std::uint64_t Mix(std::uint64_t hash, std::string_view text) {
  for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;  // FNV-1a
  return hash;
}

constexpr std::uint64_t Mix(std::uint64_t hash, std::size_t number) {
  for (int shift = 0; shift < 64; shift += 8) hash = (hash ^ ((number >> shift) & 0xffu)) * 1099511628211ull;
  return hash;
}

// A type's spelling, size and alignment.
template <class T>
constexpr std::uint64_t Add(std::uint64_t hash) {
  using Plain = std::remove_cvref_t<T>;
  return Mix(Mix(Mix(hash, Spelling<Plain>()), sizeof(Plain)), alignof(Plain));
}

// A function's signature, its result and each argument with their sizes.
template <class R, class... A>
constexpr std::uint64_t AddSignature(std::uint64_t hash, R (*)(A...)) {
  hash = Add<R>(Mix(hash, Spelling<R(A...)>()));
  ((hash = Add<A>(hash)), ...);
  return hash;
}

}  // namespace layout

// The table's layout as a number: its size and the offset and signature of every entry, with the
// size of every type that crosses it. A module built from other headers has another number and is
// refused, so nothing needs raising by hand.
inline constexpr std::uint64_t kMediaLayout = [] {
  std::uint64_t hash = layout::Add<MediaFunctions>(14695981039346656037ull);
  hash = layout::AddSignature(layout::Mix(hash, offsetof(MediaFunctions, makeWebPictures)),
                              decltype(MediaFunctions::makeWebPictures){});
  hash = layout::AddSignature(layout::Mix(hash, offsetof(MediaFunctions, makeFlyer)),
                              decltype(MediaFunctions::makeFlyer){});
  hash = layout::AddSignature(layout::Mix(hash, offsetof(MediaFunctions, makeSftpDestination)),
                              decltype(MediaFunctions::makeSftpDestination){});
  return hash;
}();
// An entry added to the table must be added to kMediaLayout too.
static_assert(sizeof(MediaFunctions) == sizeof(std::uint64_t) + 3 * sizeof(void*));

// The module's one exported entry and its file name; the core looks for it beside itself.
inline constexpr char kMediaEntryName[] = "domicra_media_functions";
using MediaEntry = const MediaFunctions* (*)();
inline constexpr char kMediaModuleName[] = "libdomicra-media.so";

}  // namespace media
}  // namespace domicra
