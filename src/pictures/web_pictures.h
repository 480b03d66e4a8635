// Web versions of the listing's pictures: upright, without metadata, sRGB, in a few widths, WebP and JPEG.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace domicra::pictures {

// The widths a picture is offered in; a narrower source is never enlarged (see WebWidthsFor).
inline constexpr std::array<int, 4> kWebWidths = {480, 960, 1600, 2400};

// The widths made for a source of this (upright) width, at most maxWidth: every web width the source
// reaches, and the source's own width when it lies between two of them or below the smallest.
std::vector<int> WebWidthsFor(int sourceWidth, int maxWidth = kWebWidths.back());

// One picture to make: its source file (a path of the file system) and the stem of its outputs,
// "title" giving title-480.webp, title-480.jpg and so on in the target folder.
struct WebPictureJob {
  std::string source;
  std::string stem;
  int maxWidth = kWebWidths.back();
};

// What was made for a job: the upright size of the largest output and the widths written.
struct WebPicture {
  bool ok = false;
  bool fromCache = false;
  bool cancelled = false;  // left undone because the run was cancelled
  std::string reason;  // why it failed
  int width = 0;
  int height = 0;
  std::vector<int> widths;
  // Height of the output of a given width.
  int HeightAt(int w) const;
};

struct WebPictureOptions {
  int threads = 2;
  // Called after each picture with the pictures done and the total; from the worker threads, one
  // call at a time.
  std::function<void(int done, int total)> progress;
  // Set from another thread to stop; pictures not yet begun are left undone (ok false).
  const std::atomic<bool>* cancel = nullptr;
  // Writes an output or the manifest (a path in the target folder) in place of replacing the file
  // at once: the site run stages them all and renames them together. Empty: each file is
  // replaced as it is made.
  std::function<bool(const std::string& path, std::string_view bytes, std::string* reason)> write;
};

// The file name of one output: stem-WIDTH.webp or .jpg.
std::string WebPictureName(const std::string& stem, int width, bool webp);

// The cache manifest's name inside the target folder.
inline constexpr char kWebPictureManifest[] = "pictures.cache";

// Makes the web versions of every job in the target folder (which must exist). A source whose size,
// time and content match the manifest's record, with its outputs present, is not decoded again. Each
// source is decoded once, shrunk on load to the largest width; the smaller widths come from that copy.
// Outputs are written to temporary names and renamed into place. Returns one result per job.
std::vector<WebPicture> MakeWebPictures(const std::vector<WebPictureJob>& jobs, const std::string& folder,
                                        const WebPictureOptions& options = {});

}  // namespace domicra::pictures
