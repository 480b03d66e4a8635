// The picture, flyer and SFTP work as one module the programs load when it is first needed:
// libvips, cairo, pango and libssh bring some hundred shared libraries whose loading costs a
// run of domicra-site about 30 ms, more than a whole classic site run of camera photos.
// Tests and tools link the same work directly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "flyer/flyer.h"
#include "pictures/web_pictures.h"
#include "publish/sftp_destination.h"

namespace domicra::media {

// Raised whenever a function is added or its signature changes (or a class it returns, such as
// publish::Destination, changes, or an options struct it takes, such as flyer::FlyerOptions), so
// that a stale module is refused.
inline constexpr int kMediaFunctionsVersion = 4;

struct MediaFunctions {
  int version = kMediaFunctionsVersion;
  std::vector<pictures::WebPicture> (*makeWebPictures)(const std::vector<pictures::WebPictureJob>& jobs,
                                                       const std::string& folder,
                                                       const pictures::WebPictureOptions& options) = nullptr;
  flyer::FlyerResult (*makeFlyer)(const Listing& listing, const flyer::FlyerOptions& options) = nullptr;
  std::unique_ptr<publish::Destination> (*makeSftpDestination)(const publish::SftpAddress& address,
                                                               publish::SftpOptions options) = nullptr;
};

// The module's one exported entry.
inline constexpr char kMediaEntryName[] = "domicra_media_functions";
using MediaEntry = const MediaFunctions* (*)();

// The module's file name; the programs look for it beside themselves, then in the installed folder.
inline constexpr char kMediaModuleName[] = "libdomicra-media.so";

}  // namespace domicra::media
