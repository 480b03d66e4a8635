#include "pictures/web_pictures.h"
#include "media/media_table.h"

#include <fcntl.h>
#include <glib.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vips/vips.h>
#include <webp/encode.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "pictures/gobject_ref.h"
#include "pictures/lanczos.h"
#include "pictures/vips_start.h"
#include "platform/fs.h"
#include "site/sha256.h"

namespace domicra::pictures {

namespace {

// Sources larger than this are refused; a camera's largest JPEG is well below.
constexpr std::uint64_t kMaxSourceBytes = 512ull << 20;
constexpr std::size_t kMaxManifestBytes = 1 << 20;
// Changes whenever the outputs of the same source would differ, so older caches are not trusted.
constexpr char kRecipe[] = "domicra web pictures 2: lanczos3 rows, webp q78, jpeg q82 optimized, srgb, stripped";
constexpr int kWebpQuality = 78;
constexpr int kJpegQuality = 82;

// What the manifest remembers of one source and its outputs.
struct CacheRecord {
  std::uint64_t size = 0;
  std::int64_t mtime = 0;  // nanoseconds
  std::string hash;        // SHA-256 of the content, hex
  int width = 0, height = 0, maxWidth = 0;
  std::vector<int> widths;
  bool operator==(const CacheRecord&) const = default;
};

// An opened source: the descriptor stays open until the job is done so the checks and the
// decoding see the same file.
struct Source {
  int fd = -1;
  std::uint64_t size = 0;
  std::int64_t mtime = 0;
  ~Source() {
    if (fd >= 0) close(fd);
  }
};

std::string JoinPath(const std::string& folder, const std::string& name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + name;
}

bool OpenSource(const std::string& path, Source& s, std::string& reason) {
  if (!fs::IsOrdinaryFile(path)) {
    reason = "not an ordinary file";
    return false;
  }
  s.fd = open(fs::ToNative(path).c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (s.fd < 0 || fstat(s.fd, &st) != 0) {
    reason = fs::ReasonText(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = "not an ordinary file";
    return false;
  }
  if (static_cast<std::uint64_t>(st.st_size) > kMaxSourceBytes) {
    reason = "larger than 512 MB";
    return false;
  }
  s.size = static_cast<std::uint64_t>(st.st_size);
  s.mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

// SHA-256 of the whole source, read through its descriptor in pieces (OpenSSL's, several times
// the speed of GLib's on a camera's photo).
bool HashSource(const Source& s, std::string& hex, std::string& reason) {
  Sha256 sum;
  std::vector<unsigned char> buffer(1 << 20);
  off_t offset = 0;
  std::uint64_t left = s.size;
  while (left > 0) {
    ssize_t n = pread(s.fd, buffer.data(), std::min<std::uint64_t>(buffer.size(), left), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      reason = n < 0 ? fs::ReasonText(errno) : "the file became shorter while it was read";
      return false;
    }
    sum.Add(buffer.data(), static_cast<std::size_t>(n));
    offset += n;
    left -= static_cast<std::uint64_t>(n);
  }
  hex = sum.FinishHex();
  return true;
}

std::string WidthsText(const std::vector<int>& widths) {
  std::string text;
  for (int w : widths) text += (text.empty() ? "" : ",") + std::to_string(w);
  return text;
}

// Manifest: the recipe line, then one line per stem: stem, size, mtime, hash, width, height,
// max width, widths, separated by tabs.
std::map<std::string, CacheRecord> ReadManifest(const std::string& folder) {
  std::map<std::string, CacheRecord> records;
  std::string bytes;
  const std::string path = JoinPath(folder, kWebPictureManifest);
  if (!fs::IsOrdinaryFile(path) || !fs::ReadFileHead(path, kMaxManifestBytes, bytes)) return records;
  std::istringstream in(bytes);
  std::string line;
  if (!std::getline(in, line) || line != kRecipe) return records;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string stem, widths;
    CacheRecord r;
    if (!std::getline(fields, stem, '\t')) continue;
    fields >> r.size >> r.mtime >> r.hash >> r.width >> r.height >> r.maxWidth >> widths;
    if (!fields || stem.empty()) continue;
    // A width that does not read whole spoils the record: its pictures are made again.
    std::istringstream list(widths);
    std::string w;
    bool whole = true;
    while (whole && std::getline(list, w, ',')) {
      int width = 0;
      auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), width);
      whole = ec == std::errc() && end == w.data() + w.size() && width > 0;
      r.widths.push_back(width);
    }
    if (whole) records[stem] = r;
  }
  return records;
}

// Writes one file of the folder: through the caller's writer when it gave one.
bool Put(const WebPictureOptions& options, const std::string& path, std::string_view bytes, std::string* reason) {
  return options.write ? options.write(path, bytes, reason) : fs::ReplaceFileSafely(path, bytes, reason);
}

bool WriteManifest(const std::string& folder, const std::map<std::string, CacheRecord>& records,
                   const WebPictureOptions& options) {
  std::string text = std::string(kRecipe) + "\n";
  for (const auto& [stem, r] : records) {
    text += stem + "\t" + std::to_string(r.size) + "\t" + std::to_string(r.mtime) + "\t" + r.hash + "\t" +
            std::to_string(r.width) + "\t" + std::to_string(r.height) + "\t" + std::to_string(r.maxWidth) + "\t" +
            WidthsText(r.widths) + "\n";
  }
  return Put(options, JoinPath(folder, kWebPictureManifest), text, nullptr);
}

bool OutputsPresent(const std::string& folder, const std::string& stem, const std::vector<int>& widths) {
  if (widths.empty()) return false;
  for (int w : widths)
    for (bool webp : {true, false})
      if (!fs::IsOrdinaryFile(JoinPath(folder, WebPictureName(stem, w, webp)))) return false;
  return true;
}

using ImageRef = GObjectRef<VipsImage>;

bool Fail(std::string& reason, const char* what) {
  std::string text = TakeVipsError();
  reason = text.empty() ? what : std::string(what) + ": " + text;
  return false;
}

bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// A side of `side` pixels when its neighbour goes from `from` to `to`, as WebPicture::HeightAt
// rounds it, so the files have the sizes the page gives them.
int Scaled(int side, int to, int from) {
  WebPicture picture;
  picture.width = from;
  picture.height = side;
  return picture.HeightAt(to);
}

// A JPEG source on the descriptor from its start, or null.
VipsSource* JpegSource(int fd) {
  lseek(fd, 0, SEEK_SET);
  VipsSource* source = vips_source_new_from_descriptor(fd);
  if (!source) return nullptr;
  const char* loader = vips_foreign_find_load_source(source);
  if (!loader || std::string_view(loader) != "VipsForeignLoadJpegSource") {
    g_object_unref(source);
    vips_error_clear();
    return nullptr;
  }
  return source;
}

// The usual camera photo, an 8-bit colour or grey JPEG larger than maxWidth, made the quick way:
// shrunk on load as vips_thumbnail would (a factor of 2, 4 or 8 that leaves at least twice the
// rest to the Lanczos kernel), reduced down the columns by libvips as the rows are decoded, and
// across the rows by RowReducer a strip at a time, then turned upright. `taken` stays false for
// every other picture, which goes through vips_thumbnail.
bool ReduceJpegOnLoad(const Source& s, int maxWidth, ImageRef& img, bool& taken, std::string& reason) {
  taken = false;
  VipsSource* source = JpegSource(s.fd);
  if (!source) return true;
  ImageRef header;
  const int headerFailed = vips_jpegload_source(source, header.Out(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
  g_object_unref(source);
  if (headerFailed) {
    vips_error_clear();
    return true;
  }
  const int orientation = vips_image_get_orientation(header.get());
  const bool colour = header->Bands == 3 && header->Type == VIPS_INTERPRETATION_sRGB;
  const bool grey = header->Bands == 1 && header->Type == VIPS_INTERPRETATION_B_W;
  const int uprightWidth = SwapsSides(orientation) ? header->Ysize : header->Xsize;
  if (header->BandFmt != VIPS_FORMAT_UCHAR || !(colour || grey) || uprightWidth <= maxWidth) return true;
  const double shrink = static_cast<double>(uprightWidth) / maxWidth;
  const int onLoad = shrink >= 16 ? 8 : shrink >= 8 ? 4 : shrink >= 4 ? 2 : 1;
  taken = true;

  // Without shrinking on load the header's image decodes as it is; otherwise the file is opened
  // again with the factor.
  ImageRef shrunk;
  if (onLoad > 1) {
    source = JpegSource(s.fd);
    if (!source) return Fail(reason, "cannot decode the picture");
    const int loadFailed =
        vips_jpegload_source(source, shrunk.Out(), "access", VIPS_ACCESS_SEQUENTIAL, "shrink", onLoad, nullptr);
    g_object_unref(source);
    if (loadFailed) return Fail(reason, "cannot decode the picture");
  }
  VipsImage* loaded = onLoad > 1 ? shrunk.get() : header.get();
  const int width = loaded->Xsize, height = loaded->Ysize, bands = loaded->Bands;
  // The stored picture's sides for an upright width of maxWidth, rounded as the page's sizes are.
  int outWidth = maxWidth, outHeight = Scaled(height, maxWidth, width);
  if (SwapsSides(orientation)) {
    outHeight = maxWidth;
    outWidth = Scaled(width, maxWidth, height);
  }
  VipsImage* rowsFrom = loaded;
  ImageRef tall;
  if (outHeight != height) {
    if (vips_reducev(loaded, tall.Out(), static_cast<double>(height) / outHeight, "kernel",
                     VIPS_KERNEL_LANCZOS3, nullptr))
      return Fail(reason, "resizing");
    if (tall->Ysize != outHeight) return Fail(reason, "resizing");
    rowsFrom = tall.get();
  }
  // Rows as they are decoded, top to bottom, each strip reduced across into the picture.
  const std::size_t outRow = static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(bands);
  const std::size_t outBytes = outRow * static_cast<std::size_t>(outHeight);
  auto* pixels = static_cast<std::uint8_t*>(g_try_malloc(outBytes));
  if (!pixels) {
    reason = "out of memory";
    return false;
  }
  ImageRef reduced(vips_image_new_from_memory(pixels, outBytes, outWidth, outHeight, bands, VIPS_FORMAT_UCHAR));
  if (!reduced.get()) {
    g_free(pixels);
    return Fail(reason, "out of memory");
  }
  g_signal_connect(reduced.get(), "postclose", G_CALLBACK(+[](VipsImage*, gpointer data) { g_free(data); }), pixels);
  RowReducer across(width, outWidth, bands);
  GObjectRef<VipsRegion> region(vips_region_new(rowsFrom));
  constexpr int kStrip = 64;
  for (int y = 0; y < outHeight; y += kStrip) {
    VipsRect rows{0, y, width, std::min(kStrip, outHeight - y)};
    if (vips_region_prepare(region.get(), &rows)) return Fail(reason, "cannot decode the picture");
    // The strip's first row; the region starts at the left edge and may begin above it.
    const auto inStride = static_cast<std::size_t>(region->bpl);
    const std::uint8_t* in = region->data + static_cast<std::size_t>(y - region->valid.top) * inStride;
    // Only a picture wider than maxWidth comes here, so there is always a reduction across.
    across.Reduce(in, inStride, rows.height, pixels + static_cast<std::size_t>(y) * outRow, outRow);
  }
  // What follows needs the colour profile; the orientation turns it upright.
  const void* profile = nullptr;
  std::size_t profileLength = 0;
  if (vips_image_get_typeof(loaded, VIPS_META_ICC_NAME) &&
      vips_image_get_blob(loaded, VIPS_META_ICC_NAME, &profile, &profileLength) == 0)
    vips_image_set_blob_copy(reduced.get(), VIPS_META_ICC_NAME, profile, profileLength);
  reduced->Type = grey ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB;
  vips_image_set_int(reduced.get(), VIPS_META_ORIENTATION, orientation);
  if (vips_autorot(reduced.get(), img.Out(), nullptr)) return Fail(reason, "turning the picture upright");
  return true;
}

// Upright, 8-bit sRGB without alpha, at most maxWidth wide, held in memory.
bool DecodeUpright(const Source& s, int maxWidth, ImageRef& memory, std::string& reason) {
  ImageRef img;
  bool quick = false;
  if (!ReduceJpegOnLoad(s, maxWidth, img, quick, reason)) return false;
  // Shrink-on-load to the largest width; the upright orientation comes from the EXIF tag.
  if (!quick) {
    lseek(s.fd, 0, SEEK_SET);
    if (ThumbnailOfFile(s.fd, img.Out(), maxWidth, "height", VIPS_MAX_COORD, "size", VIPS_SIZE_DOWN, nullptr))
      return Fail(reason, "cannot decode the picture");
  }
  // A picture with its own colour profile (Adobe RGB, Display P3, CMYK) is turned into sRGB through it;
  // one without is taken as sRGB already, so its pixels stay exactly as they are.
  if (vips_image_get_typeof(img.get(), VIPS_META_ICC_NAME)) {
    VipsImage* out = nullptr;
    if (vips_icc_transform(img.get(), &out, "srgb", "embedded", TRUE, "intent", VIPS_INTENT_PERCEPTUAL, nullptr))
      return Fail(reason, "colour conversion");
    img.Reset(out);
  }
  if (img->Type != VIPS_INTERPRETATION_sRGB || img->BandFmt != VIPS_FORMAT_UCHAR) {
    VipsImage* out = nullptr;
    if (vips_colourspace(img.get(), &out, VIPS_INTERPRETATION_sRGB, nullptr)) return Fail(reason, "colour conversion");
    img.Reset(out);
    if (img->BandFmt != VIPS_FORMAT_UCHAR) {
      if (vips_cast_uchar(img.get(), &out, nullptr)) return Fail(reason, "colour conversion");
      img.Reset(out);
    }
  }
  if (vips_image_hasalpha(img.get())) {
    VipsImage* out = nullptr;
    VipsArrayDouble* white = vips_array_double_newv(3, 255.0, 255.0, 255.0);
    int flattenFailed = vips_flatten(img.get(), &out, "background", white, nullptr);
    vips_area_unref(VIPS_AREA(white));
    if (flattenFailed) return Fail(reason, "removing transparency");
    img.Reset(out);
  }
  // libwebp takes three bands: a grey picture still labelled sRGB gets its first band three times.
  if (img->Bands != 3) {
    VipsImage* out = nullptr;
    if (img->Bands > 3) {
      if (vips_extract_band(img.get(), &out, 0, "n", 3, nullptr)) return Fail(reason, "colour conversion");
    } else {
      ImageRef grey;
      if (vips_extract_band(img.get(), grey.Out(), 0, nullptr)) return Fail(reason, "colour conversion");
      VipsImage* three[] = {grey.get(), grey.get(), grey.get()};
      if (vips_bandjoin(three, &out, 3, nullptr)) return Fail(reason, "colour conversion");
    }
    img.Reset(out);
  }
  VipsImage* mem = vips_image_copy_memory(img.get());
  if (!mem) return Fail(reason, "out of memory");
  memory.Reset(mem);
  return true;
}

// The WebP straight from the memory image with libwebp, set as libvips's saver sets it (quality 78,
// method 4, no smart subsampling): the same picture without the saver's copy of the pixels, and
// without the EXIF block this libvips writes into every WebP even when told to strip.
bool EncodeWebp(VipsImage* image, std::string& out) {
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) return false;
  config.quality = kWebpQuality;
  config.method = 4;
  picture.width = image->Xsize;
  picture.height = image->Ysize;
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  const bool ok =
      WebPPictureImportRGB(&picture, image->data, image->Xsize * image->Bands) &&
      WebPEncode(&config, &picture);
  WebPPictureFree(&picture);
  if (ok) out.assign(reinterpret_cast<const char*>(writer.mem), writer.size);
  WebPMemoryWriterClear(&writer);
  return ok;
}

// Both formats of one width; input is in memory, 8-bit RGB.
bool SaveBoth(VipsImage* input, const std::string& folder, const std::string& stem, int width, std::string& reason,
              const WebPictureOptions& options) {
  std::string webp;
  if (!EncodeWebp(input, webp)) {
    reason = "WebP encoding";
    return false;
  }
  if (!Put(options, JoinPath(folder, WebPictureName(stem, width, true)), webp, &reason)) return false;
  // Nothing of the source's metadata goes out: besides the saver's strip option, the fields are
  // removed from a copy first.
  ImageRef bare;
  if (vips_copy(input, bare.Out(), nullptr)) return Fail(reason, "copy");
  gchar** fields = vips_image_get_fields(bare.get());
  for (int i = 0; fields[i]; ++i) vips_image_remove(bare.get(), fields[i]);
  g_strfreev(fields);
  void* buffer = nullptr;
  size_t length = 0;
  if (vips_jpegsave_buffer(bare.get(), &buffer, &length, "Q", kJpegQuality, "strip", TRUE, "optimize_coding", TRUE,
                           nullptr))
    return Fail(reason, "JPEG encoding");
  const bool ok = Put(options, JoinPath(folder, WebPictureName(stem, width, false)),
                      std::string_view(static_cast<const char*>(buffer), length), &reason);
  g_free(buffer);
  return ok;
}

// Decodes once and writes every width; fills the record's size and widths.
bool Encode(const Source& s, const WebPictureJob& job, const std::string& folder, CacheRecord& r, std::string& reason,
            const WebPictureOptions& options, bool& cancelled) {
  const std::atomic<bool>* cancel = options.cancel;
  ImageRef memory;
  if (std::string refusal = CheckPictureSize(s.fd, fs::PathForMessage(job.source)); !refusal.empty()) {
    reason = std::move(refusal);
    return false;
  }
  if (!DecodeUpright(s, job.maxWidth, memory, reason)) return false;
  const int largest = memory->Xsize;
  r.width = largest;
  r.height = memory->Ysize;
  r.maxWidth = job.maxWidth;
  r.widths = WebWidthsFor(largest, job.maxWidth);
  // One thread a width: the encoders work on one thread each, so the smaller widths are made beside
  // the largest one's WebP, which alone takes about half of a photo's time.
  struct Outcome {
    bool ok = false, cancelled = false;
    std::string reason;
  };
  if (r.widths.empty()) return true;
  std::vector<Outcome> outcomes(r.widths.size());
  auto make = [&](std::size_t i) {
    Outcome& o = outcomes[i];
    const int w = r.widths[i];
    if (cancel && cancel->load()) {
      o.reason = "cancelled";
      o.cancelled = true;
      return;
    }
    if (w == largest) {
      o.ok = SaveBoth(memory.get(), folder, job.stem, w, o.reason, options);
      return;
    }
    // Lanczos 3 from the largest width, held in memory so the WebP and the JPEG are encoded from
    // one reduction.
    const int h = Scaled(memory->Ysize, w, largest);
    std::vector<std::uint8_t> pixels = ReducePicture(memory->data, largest, memory->Ysize, memory->Bands, w, h);
    ImageRef smaller(vips_image_new_from_memory(pixels.data(), pixels.size(), w, h, memory->Bands, VIPS_FORMAT_UCHAR));
    if (!smaller.get()) {
      Fail(o.reason, "out of memory");
      return;
    }
    smaller->Type = VIPS_INTERPRETATION_sRGB;
    o.ok = SaveBoth(smaller.get(), folder, job.stem, w, o.reason, options);
  };
  std::vector<std::thread> helpers;
  for (std::size_t i = 0; i + 1 < r.widths.size(); ++i)
    helpers.emplace_back([&make, i] {
      make(i);
      vips_thread_shutdown();
    });
  make(r.widths.size() - 1);
  for (auto& t : helpers) t.join();
  for (const Outcome& o : outcomes) {
    if (!o.ok) {
      reason = o.reason;
      cancelled = o.cancelled;
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<WebPicture> RenderWebPictures(const std::vector<WebPictureJob>& jobs, const std::string& folder,
                                          const WebPictureOptions& options) {
  std::vector<WebPicture> results(jobs.size());
  std::string startFailure;
  if (!StartVips(&startFailure)) {
    for (auto& r : results) r.reason = "libvips cannot start: " + startFailure;
    return results;
  }
  // libvips's worker threads would each get a malloc arena of their own, and every arena keeps
  // the large buffers its threads freed: with nine camera photos that grows the peak by a third.
  // A few shared arenas are enough for two pictures at a time (set once, before the threads start).
  static std::once_flag arenas;
  std::call_once(arenas, [] { mallopt(M_ARENA_MAX, 4); });
  const std::map<std::string, CacheRecord> cached = ReadManifest(folder);
  std::vector<CacheRecord> made(jobs.size());
  std::atomic<size_t> next{0};
  std::mutex progressMutex;
  int done = 0;
  const int total = static_cast<int>(jobs.size());

  auto work = [&] {
    for (size_t k; (k = next.fetch_add(1)) < jobs.size();) {
      const WebPictureJob& job = jobs[k];
      WebPicture& result = results[k];
      CacheRecord& record = made[k];
      if (options.cancel && options.cancel->load()) {
        result.reason = "cancelled";
        result.cancelled = true;
      } else {
        Source s;
        if (OpenSource(job.source, s, result.reason)) {
          record.size = s.size;
          record.mtime = s.mtime;
          auto hit = cached.find(job.stem);
          bool same = false;
          if (hit != cached.end() && hit->second.size == s.size && hit->second.maxWidth == job.maxWidth &&
              OutputsPresent(folder, job.stem, hit->second.widths)) {
            // The same size and time are taken as the same content; otherwise the content decides.
            if (hit->second.mtime == s.mtime) {
              same = true;
              record.hash = hit->second.hash;
            } else if (HashSource(s, record.hash, result.reason)) {
              same = record.hash == hit->second.hash;
            }
          }
          if (same) {
            record.width = hit->second.width;
            record.height = hit->second.height;
            record.maxWidth = hit->second.maxWidth;
            record.widths = hit->second.widths;
            result.ok = result.fromCache = true;
          } else if (record.hash.empty() && !HashSource(s, record.hash, result.reason)) {
            result.ok = false;
          } else {
            result.ok = Encode(s, job, folder, record, result.reason, options, result.cancelled);
          }
          if (result.ok) {
            result.width = record.width;
            result.height = record.height;
            result.widths = record.widths;
            result.reason.clear();
          }
        }
      }
      if (options.progress) {
        std::lock_guard<std::mutex> lock(progressMutex);
        options.progress(++done, total);
      }
    }
    vips_thread_shutdown();
  };

  const int threads = std::max(1, std::min<int>(options.threads, total));
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();

  // Records of stems this run did not touch stay, so a failed picture keeps its old entry out.
  std::map<std::string, CacheRecord> records = cached;
  for (size_t k = 0; k < jobs.size(); ++k) {
    if (results[k].ok)
      records[jobs[k].stem] = made[k];
    else
      records.erase(jobs[k].stem);
  }
  if (records != cached) WriteManifest(folder, records, options);
  return results;
}

}  // namespace domicra::pictures
