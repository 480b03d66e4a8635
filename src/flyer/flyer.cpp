#include "flyer/flyer.h"
#include "media/media_table.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <qrencode.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "address/address.h"
#include "flyer/accent.h"
#include "pictures/print_photo.h"
#include "platform/cp1252.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "site/modern/extras.h"
#include "site/modern/page_words.h"

namespace domicra::flyer {

namespace {

// ---- Page geometry, in points ------------------------------------------------------------------

constexpr double kMargin = 36;  // half an inch: inside what office printers reach
constexpr double kGap = 10;     // between the page's parts
constexpr double kHeaderH = 64;
constexpr double kTilesH = 42;
constexpr double kTileGap = 6;
constexpr double kStripPhotoH = 86;
constexpr double kStripGap = 8;
constexpr double kStripMaxPhotoW = 1.6 * kStripPhotoH;
constexpr double kCaptionH = 13;
constexpr double kFooterH = 96;
constexpr double kAgentPhotoW = 66;
constexpr double kAgentPhotoH = 86;  // the site's 100 × 130 proportions
constexpr double kQrBlockW = 160;
constexpr double kQrSize = 70;
// The smallest module of the QR code: 3.6 pixels at 150 dpi, which a phone and zbar read from a
// print or a page rendered at that resolution. A longer address makes more modules and a larger code.
constexpr double kQrMinModule = 1.75;
constexpr double kQrTextH = 25;  // the address under the code
constexpr int kMaxStripPhotos = 4;

const char* const kFontFamily = "DejaVu Sans";
constexpr Rgb kInk{0.12, 0.12, 0.12};
constexpr Rgb kSubtle{0.30, 0.30, 0.30};

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
};

// ---- Texts ---------------------------------------------------------------------------------------

// One line of UTF-8 from a Windows-1252 field: trimmed, line breaks and other controls as spaces.
std::string LineText(std::string_view cp1252) {
  std::string flat(cp1252);
  for (char& c : flat)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return Cp1252ToUtf8(Trim(flat));
}

// Paragraphs of UTF-8 from a multi-line field. Line breaks become line separators (U+2028) so that
// pango treats the whole text as one paragraph and its height limit holds for all of it.
std::string ParagraphText(std::string_view cp1252) {
  std::string flat;
  flat.reserve(cp1252.size());
  for (size_t i = 0; i < cp1252.size(); ++i) {
    char c = cp1252[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < cp1252.size() && cp1252[i + 1] == '\n') ++i;
      flat += '\n';
    } else if (static_cast<unsigned char>(c) < 0x20) {
      flat += ' ';
    } else {
      flat += c;
    }
  }
  // Trim spaces and empty lines at both ends, keep the inner lines as typed.
  size_t b = flat.find_first_not_of(" \n"), e = flat.find_last_not_of(" \n");
  if (b == std::string::npos) return {};
  std::string utf8 = Cp1252ToUtf8(std::string_view(flat).substr(b, e - b + 1));
  std::string out;
  out.reserve(utf8.size() + 16);
  for (char c : utf8) {
    if (c == '\n')
      out += "\xE2\x80\xA8";
    else
      out += c;
  }
  return out;
}

std::string Escaped(const std::string& utf8) {
  char* e = g_markup_escape_text(utf8.c_str(), static_cast<gssize>(utf8.size()));
  std::string out(e);
  g_free(e);
  return out;
}

// A label field's text, or its default when the field is blank.
std::string LabelText(const Listing& listing, FieldId label) {
  std::string text = LineText(listing[label]);
  if (text.empty() && Info(label).defaultLabel) text = LineText(Info(label).defaultLabel);
  return text;
}

struct Fact {
  std::string label;  // UTF-8
  std::string value;
};

// The five facts a buyer looks at first, in their order, when filled.
std::vector<Fact> KeyFacts(const Listing& l) {
  std::vector<Fact> facts;
  auto add = [&](FieldId value, std::string label) {
    std::string v = LineText(l[value]);
    if (!v.empty()) facts.push_back({std::move(label), std::move(v)});
  };
  add(RE_OBJECT_BEDROOMS, LabelText(l, RE_OBJECT_BEDROOMS_NAME));
  add(RE_OBJECT_BATHROOMS, LabelText(l, RE_OBJECT_BATHROOMS_NAME));
  add(RE_OBJECT_SQFT, LabelText(l, RE_OBJECT_SQFT_NAME));
  add(RE_OBJECT_LOTSIZE, LabelText(l, RE_OBJECT_LOTSIZE_NAME));
  add(RE_OBJECT_YEAR_BUILD, "Year built");
  return facts;
}

// The other filled facts, with the listing's labels where it has them.
std::vector<Fact> OtherFacts(const Listing& l) {
  std::vector<Fact> facts;
  auto add = [&](FieldId value, std::string label) {
    std::string v = LineText(l[value]);
    if (!v.empty()) facts.push_back({std::move(label), std::move(v)});
  };
  // The open houses first: the flyer is what visitors take home from one.
  const site::modern::Words& words = site::modern::WordsFor(site::modern::Language::En);
  for (const site::modern::OpenHouse& h : site::modern::OpenHousesOf(l))
    facts.push_back({"Open house", site::modern::DayText(words, h) + ", " + site::modern::TimeText(words, h)});
  add(RE_OBJECT_TYPE, "Type");
  add(RE_OBJECT_MLS, LabelText(l, RE_OBJECT_MLS_NAME));
  add(RE_OBJECT_FLOORS, LabelText(l, RE_OBJECT_FLOORS_NAME));
  add(RE_OBJECT_INTERIOR, "Interior");
  add(RE_OBJECT_EXTERIOR, LabelText(l, RE_OBJECT_EXTERIOR_NAME));
  add(RE_OBJECT_SITE, "Site");
  add(RE_OBJECT_FIREPLACE, LabelText(l, RE_OBJECT_FIREPLACE_NAME));
  add(RE_OBJECT_GARAGE, LabelText(l, RE_OBJECT_GARAGE_NAME));
  add(RE_OBJECT_ROOF, LabelText(l, RE_OBJECT_ROOF_NAME));
  add(RE_OBJECT_HEAT, LabelText(l, RE_OBJECT_HEAT_NAME));
  add(RE_OBJECT_TAXES, "Taxes");
  add(RE_OBJECT_VIEWS, "Views");
  return facts;
}

// ---- Pictures ------------------------------------------------------------------------------------

struct PhotoSlot {
  FieldId field;
  std::string what;     // how the problem message names it
  std::string caption;  // UTF-8, may be empty
  std::optional<pictures::PrintPhoto> photo;
  double loadedW = 0, loadedH = 0;  // the place the photo was made for
};

std::string MissingMessage(const PhotoSlot& s, const std::string& path, const std::string& reason) {
  return "The " + s.what + " " + path + " cannot be used (" + reason + "); the flyer leaves its place out.";
}

// ---- Text setting --------------------------------------------------------------------------------

// Sets text with pango at 72 dots per inch, so sizes are in points like the page.
class Typesetter {
 public:
  explicit Typesetter(cairo_t* cr) : cr_(cr) {
    map_ = pango_cairo_font_map_new();
    context_ = pango_font_map_create_context(map_);
    pango_cairo_context_set_resolution(context_, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    // Unhinted outlines: the PDF is scaled by every viewer and printer.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_cairo_update_context(cr_, context_);
  }
  ~Typesetter() {
    g_object_unref(context_);
    g_object_unref(map_);
  }
  Typesetter(const Typesetter&) = delete;
  Typesetter& operator=(const Typesetter&) = delete;

  struct Style {
    double size = 10;
    bool bold = false;
    PangoAlignment align = PANGO_ALIGN_LEFT;
    int maxLines = 1;       // lines at most; 0: as many as the height takes
    bool charWrap = false;  // break anywhere (addresses), not only between words
    bool markup = false;
  };

  // A layout no wider than width; text beyond maxLines or height ends in an ellipsis.
  PangoLayout* Make(const std::string& text, const Style& s, double width, double height) {
    PangoLayout* layout = pango_layout_new(context_);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, kFontFamily);
    pango_font_description_set_weight(font, s.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_size(font, static_cast<int>(std::lround(s.size * PANGO_SCALE)));
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_width(layout, static_cast<int>(std::floor(width * PANGO_SCALE)));
    pango_layout_set_wrap(layout, s.charWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_alignment(layout, s.align);
    if (s.maxLines > 0) {
      pango_layout_set_single_paragraph_mode(layout, TRUE);
      pango_layout_set_height(layout, -s.maxLines);
    } else {
      pango_layout_set_height(layout, static_cast<int>(std::floor(height * PANGO_SCALE)));
    }
    if (s.markup)
      pango_layout_set_markup(layout, text.c_str(), static_cast<int>(text.size()));
    else
      pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    return layout;
  }

  static double Height(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return static_cast<double>(logical.y + logical.height) / PANGO_SCALE;
  }

  // Draws text into the box and returns the height used; 0 when nothing fits. What the layout
  // still holds beyond the box (pango keeps one line per paragraph) is cut off at the box.
  double Draw(const std::string& text, const Style& s, Box box, Rgb colour) {
    if (text.empty() || box.w <= 0 || box.h <= 0) return 0;
    PangoLayout* layout = Make(text, s, box.w, box.h);
    double used = Height(layout);
    PangoLayoutLine* first = pango_layout_get_line_readonly(layout, 0);
    PangoRectangle firstExtents{};
    if (first) pango_layout_line_get_extents(first, nullptr, &firstExtents);
    if (!first || static_cast<double>(firstExtents.height) / PANGO_SCALE > box.h + 0.01) {
      g_object_unref(layout);
      return 0;
    }
    cairo_save(cr_);
    cairo_rectangle(cr_, box.x, box.y, box.w, box.h);
    cairo_clip(cr_);
    cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
    cairo_move_to(cr_, box.x, box.y);
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
    g_object_unref(layout);
    return std::min(used, box.h);
  }

  // The width the text takes on one line.
  double Width(const std::string& text, const Style& s) {
    PangoLayout* layout = Make(text, s, 1e6, 0);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return static_cast<double>(logical.width) / PANGO_SCALE;
  }

 private:
  cairo_t* cr_;
  PangoFontMap* map_ = nullptr;
  PangoContext* context_ = nullptr;
};

// ---- Drawing -------------------------------------------------------------------------------------

void Fill(cairo_t* cr, Box b, Rgb c) {
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  cairo_fill(cr);
}

// Paints a photo to cover the box. The PDF carries the photo's JPEG bytes as they are
// (cairo embeds JPEG mime data undecoded); the pixels serve any other kind of surface.
void DrawPhoto(cairo_t* cr, const pictures::PrintPhoto& p, Box b) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height);
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < p.height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(stride) * static_cast<size_t>(y));
      const std::uint8_t* src = p.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(p.width) * 3;
      for (int x = 0; x < p.width; ++x, src += 3)
        row[x] = 0xff000000u | (std::uint32_t{src[0]} << 16) | (std::uint32_t{src[1]} << 8) | src[2];
    }
    cairo_surface_mark_dirty(s);
    // The bytes stay alive in the photo until the document is finished.
    cairo_surface_set_mime_data(s, CAIRO_MIME_TYPE_JPEG, reinterpret_cast<const unsigned char*>(p.jpeg.data()),
                                p.jpeg.size(), nullptr, nullptr);
  }
  cairo_save(cr);
  cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  cairo_clip(cr);
  double scale = std::max(b.w / p.width, b.h / p.height);
  cairo_translate(cr, b.x + (b.w - p.width * scale) / 2, b.y + (b.h - p.height * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

struct QrDeleter {
  void operator()(QRcode* q) const { QRcode_free(q); }
};
using QrCode = std::unique_ptr<QRcode, QrDeleter>;

// Dark modules as one path, so viewers show no seams between neighbouring squares.
void DrawQr(cairo_t* cr, const QRcode& q, Box square) {
  double module = square.w / q.width;
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  for (int y = 0; y < q.width; ++y) {
    int x = 0;
    while (x < q.width) {
      if (!(q.data[y * q.width + x] & 1)) {
        ++x;
        continue;
      }
      int run = x;
      while (run < q.width && (q.data[y * q.width + run] & 1)) ++run;
      cairo_rectangle(cr, square.x + x * module, square.y + y * module, (run - x) * module, module);
      x = run;
    }
  }
  cairo_fill(cr);
}

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

FlyerResult RenderFlyer(const Listing& listing, const FlyerOptions& options) {
  FlyerResult result;

  // The QR code first: a bad address stops the run before any work.
  std::string address = FlyerSiteAddress(listing, options);
  QrCode qr;
  if (!address.empty()) {
    // The code holds the address as the parser writes it: ASCII, an international host in IDNA form.
    std::string why;
    auto parsed = address::ParseWebAddress(Cp1252ToUtf8(address), address::WebUse::Site, &why);
    if (!parsed) {
      result.Fail(Utf8ToCp1252("The site address " + address::ShownAddress(Cp1252ToUtf8(address)) +
                                  " is not a web address: " + why + ".")
                         .value_or("The site address is not a web address."));
      return result;
    }
    qr.reset(QRcode_encodeString8bit(parsed->text.c_str(), 0, QR_ECLEVEL_M));
    // A code wider than its place would need modules too small to read.
    if (!qr || qr->width * kQrMinModule > kQrBlockW) {
      result.Fail(!qr && errno != ERANGE ? "The QR code of the site address cannot be made."
                                         : "The site address " + address + " is too long for a QR code.");
      return result;
    }
  }
  const bool branded = !FlyerUnbranded(listing, options);

  const PaperSize paper = SizeOf(options.paper);
  const Palette palette = PaletteFor([&] {
    std::int64_t index = DecimalValue(listing[RE_HTML_COLOR]);
    return index < 0 || index > 6 ? -1 : static_cast<int>(index);
  }());
  const double W = paper.width - 2 * kMargin;
  const double bottom = paper.height - kMargin;

  // Pictures the flyer wants, in the order they are looked for.
  PhotoSlot title{RE_OBJECT_TITLEIMAGE, "title picture", {}, {}};
  PhotoSlot agent{RE_AGENT_PHOTO, "agent's photo", {}, {}};
  std::vector<PhotoSlot> extra;
  for (int n = 1; n <= 5; ++n) {
    std::string caption = LineText(listing[AdditionalName(n)]);
    // The untouched default name is a placeholder, not a caption.
    if (caption == LineText(Info(AdditionalName(n)).defaultLabel)) caption.clear();
    extra.push_back({AdditionalPicture(n), "additional picture " + std::to_string(n), caption, {}});
  }
  auto report = [&](const PhotoSlot& s, const std::string& reason) {
    result.Note(MissingMessage(s, listing[s.field], reason));
    result.missingPictures.push_back(listing[s.field]);
  };
  auto named = [&](const PhotoSlot& s) { return !Trim(listing[s.field]).empty(); };
  // A file that is not there is known before any decoding.
  auto present = [&](const PhotoSlot& s) {
    if (!named(s)) return false;
    const std::string path = fs::PathOfProjectText(listing[s.field]);
    if (fs::IsOrdinaryFile(path)) return true;
    report(s, fs::Exists(path) ? "not an ordinary file" : "missing");
    return false;
  };
  bool wantTitle = present(title);
  bool wantAgent = branded && present(agent);
  std::vector<PhotoSlot*> strip;
  for (auto& s : extra) {
    if (strip.size() == kMaxStripPhotos) break;
    if (present(s)) strip.push_back(&s);
  }

  std::vector<Fact> keyFacts = KeyFacts(listing);
  std::vector<Fact> otherFacts = OtherFacts(listing);
  std::string comments = ParagraphText(listing[RE_OBJECT_COMMENTS]);
  std::string price = LineText(listing[RE_OBJECT_PRICE]);
  std::string name = LineText(listing[RE_OBJECT_NAME]);
  std::string place = LineText(listing[RE_OBJECT_ADDRESS]);

  // The parts from top to bottom; the middle (facts and comments) takes what the others leave.
  Box header, titleBox, tiles, middle, footer;
  std::vector<Box> stripBoxes;
  bool hasHeader = !price.empty() || !name.empty() || !place.empty();
  bool hasCaptions = false;
  bool cardText = false;
  for (FieldId f : {RE_AGENT_NAME, RE_COMPANY, RE_AGENT_OFFICE_PHONE, RE_AGENT_DIRECT_PHONE, RE_AGENT_FAX,
                    RE_AGENT_EMAIL, RE_AGENT_WEBPAGE})
    cardText = cardText || !LineText(listing[f]).empty();
  bool hasCard = false, hasFooter = false;
  // The code's side: at least the usual size, more when its modules would be too small to read.
  const double qrSize = qr ? std::min(kQrBlockW, std::max(kQrSize, qr->width * kQrMinModule)) : 0.0;
  const double footerH = std::max(kFooterH, 4 + qrSize + 3 + kQrTextH);
  auto plan = [&] {
    hasCard = branded && (cardText || wantAgent);
    hasFooter = hasCard || qr;
    double y = kMargin;
    auto take = [&](double h) {
      Box b{kMargin, y, W, h};
      y += h + kGap;
      return b;
    };
    if (hasHeader) header = take(kHeaderH);
    // Taller paper (A4) gives part of its extra height to the title photo.
    if (wantTitle) titleBox = take(std::round(W * 0.42 + std::max(0.0, paper.height - 792) * 0.6));
    if (!keyFacts.empty()) tiles = take(kTilesH);
    double below = 0;
    hasCaptions = false;
    for (auto* s : strip) hasCaptions = hasCaptions || !s->caption.empty();
    double stripH = strip.empty() ? 0 : kStripPhotoH + (hasCaptions ? kCaptionH : 0) + kGap;
    below += stripH;
    if (hasFooter) below += footerH + kGap;
    middle = Box{kMargin, y, W, std::max(0.0, bottom - below - y)};
    double sy = middle.y + middle.h + kGap;
    stripBoxes.clear();
    if (!strip.empty()) {
      double n = static_cast<double>(strip.size());
      double pw = std::min((W - (n - 1) * kStripGap) / n, kStripMaxPhotoW);
      double x = kMargin + (W - (n * pw + (n - 1) * kStripGap)) / 2;
      for (size_t i = 0; i < strip.size(); ++i)
        stripBoxes.push_back({x + static_cast<double>(i) * (pw + kStripGap), sy, pw, kStripPhotoH});
      sy += stripH;
    }
    if (hasFooter) footer = Box{kMargin, sy, W, footerH};
  };

  // Load the photos at their printed sizes, in parallel; one that cannot be read leaves its place
  // out, and the others are laid out again without it.
  auto cancelled = [&] { return options.cancel && options.cancel->load(); };
  std::mutex progressLock;
  int done = 0, total = 0;
  for (;;) {
    plan();
    struct Job {
      PhotoSlot* slot;
      Box box;
    };
    std::vector<Job> jobs;
    if (wantTitle && !title.photo) jobs.push_back({&title, titleBox});
    if (wantAgent && !agent.photo) jobs.push_back({&agent, Box{0, 0, kAgentPhotoW, kAgentPhotoH}});
    for (size_t i = 0; i < strip.size(); ++i) {
      // A photo made for a place of other proportions is made again.
      PhotoSlot& s = *strip[i];
      if (s.photo && (s.loadedW != stripBoxes[i].w || s.loadedH != stripBoxes[i].h)) s.photo.reset();
      if (!s.photo) jobs.push_back({strip[i], stripBoxes[i]});
    }
    // A few threads take the photos in turn; a cancel stops each before its next photo.
    std::vector<std::pair<std::optional<pictures::PrintPhoto>, std::string>> loads(jobs.size());
    std::atomic<size_t> next{0};
    total += static_cast<int>(jobs.size());
    auto load = [&] {
      for (size_t i = next++; i < jobs.size(); i = next++) {
        if (cancelled()) return;
        loads[i].first =
            pictures::MakePrintPhoto(fs::PathOfProjectText(listing[jobs[i].slot->field]), jobs[i].box.w, jobs[i].box.h, &loads[i].second);
        if (options.progress) {
          std::lock_guard<std::mutex> guard(progressLock);
          options.progress(++done, total);
        }
      }
    };
    const size_t threads = std::min<size_t>(jobs.size(), std::max(2u, std::thread::hardware_concurrency()));
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(load);
    load();
    for (std::thread& t : helpers) t.join();
    if (cancelled()) {
      result.cancelled = true;
      result.Fail("The flyer was cancelled.");
      return result;
    }
    bool lost = false;
    for (size_t i = 0; i < jobs.size(); ++i) {
      auto& [photo, reason] = loads[i];
      if (photo) {
        jobs[i].slot->photo = std::move(photo);
        jobs[i].slot->loadedW = jobs[i].box.w;
        jobs[i].slot->loadedH = jobs[i].box.h;
        continue;
      }
      report(*jobs[i].slot, reason);
      lost = true;
      if (jobs[i].slot == &title) wantTitle = false;
      if (jobs[i].slot == &agent) wantAgent = false;
      std::erase(strip, jobs[i].slot);
    }
    if (!lost) break;
  }

  std::string pdf;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendToString, &pdf, paper.width, paper.height);
  cairo_pdf_surface_restrict_to_version(surface, CAIRO_PDF_VERSION_1_5);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, (name.empty() ? "Flyer" : name).c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Domicra");
  cairo_t* cr = cairo_create(surface);
  {
    Typesetter text(cr);
    const Rgb accent = palette.accent;

    if (hasHeader) {
      Fill(cr, header, accent);
      const double pad = 12;
      Typesetter::Style priceStyle{22, true, PANGO_ALIGN_RIGHT};
      // One point to spare, so rounding never shortens a price that fits.
      double priceW = price.empty() ? 0 : std::min(text.Width(price, priceStyle) + 1, W * 0.45);
      if (!price.empty()) {
        const double h = 28;
        text.Draw(price, priceStyle, Box{header.x + header.w - pad - priceW, header.y + (header.h - h) / 2, priceW, h},
                  kWhite);
      }
      double textW = header.w - 2 * pad - (priceW > 0 ? priceW + 14 : 0);
      Typesetter::Style nameStyle{17, true};
      Typesetter::Style placeStyle{10.5, false};
      double nameH = name.empty() ? 0 : 22, placeH = place.empty() ? 0 : 15;
      double y = header.y + (header.h - nameH - placeH) / 2;
      y += text.Draw(name, nameStyle, Box{header.x + pad, y, textW, nameH}, kWhite);
      text.Draw(place, placeStyle, Box{header.x + pad, y, textW, placeH}, kWhite);
    }

    if (wantTitle && title.photo) DrawPhoto(cr, *title.photo, titleBox);

    if (!keyFacts.empty()) {
      double n = static_cast<double>(keyFacts.size());
      double tw = (W - (n - 1) * kTileGap) / n;
      for (size_t i = 0; i < keyFacts.size(); ++i) {
        Box t{tiles.x + static_cast<double>(i) * (tw + kTileGap), tiles.y, tw, tiles.h};
        Fill(cr, t, palette.tint);
        Typesetter::Style value{13, true, PANGO_ALIGN_CENTER};
        Typesetter::Style label{7.5, false, PANGO_ALIGN_CENTER};
        text.Draw(keyFacts[i].value, value, Box{t.x + 4, t.y + 5, t.w - 8, 18}, accent);
        text.Draw(keyFacts[i].label, label, Box{t.x + 4, t.y + 25, t.w - 8, 11}, kSubtle);
      }
    }

    // Facts on the left, comments on the right; either takes the whole width alone.
    if (middle.h > 0) {
      double factsW = comments.empty() ? W : otherFacts.empty() ? 0 : std::round(W * 0.46);
      double commentsX = middle.x + (factsW > 0 ? factsW + 14 : 0);
      double commentsW = middle.x + W - commentsX;
      Typesetter::Style factStyle{8.5, false, PANGO_ALIGN_LEFT, 1, false, true};
      const double lineH = 11.4;
      size_t fits = static_cast<size_t>(std::max(0.0, std::floor((middle.h + 1.4) / lineH)));
      std::string labelColour = site::HexText(accent);
      for (size_t i = 0; i < otherFacts.size() && i < fits; ++i) {
        Box line{middle.x, middle.y + static_cast<double>(i) * lineH, factsW, lineH};
        // The last line that fits says that more facts follow.
        if (i + 1 == fits && otherFacts.size() > fits) {
          text.Draw("\xE2\x80\xA6", factStyle, line, kInk);
          break;
        }
        std::string markup = "<span foreground=\"" + labelColour + "\" weight=\"bold\">" +
                             Escaped(otherFacts[i].label) + "</span>  " + Escaped(otherFacts[i].value);
        text.Draw(markup, factStyle, line, kInk);
      }
      if (!comments.empty() && commentsW > 0) {
        Typesetter::Style commentStyle{9, false, PANGO_ALIGN_LEFT, 0};
        text.Draw(comments, commentStyle, Box{commentsX, middle.y, commentsW, middle.h}, kInk);
      }
    }

    for (size_t i = 0; i < strip.size() && i < stripBoxes.size(); ++i) {
      if (strip[i]->photo) DrawPhoto(cr, *strip[i]->photo, stripBoxes[i]);
      if (!strip[i]->caption.empty()) {
        const Box& b = stripBoxes[i];
        Typesetter::Style caption{8, true, PANGO_ALIGN_CENTER};
        text.Draw(strip[i]->caption, caption, Box{b.x, b.y + b.h + 2, b.w, kCaptionH - 2}, kInk);
      }
    }

    if (hasFooter) {
      // A thin rule in the accent colour sets the contact part apart.
      Fill(cr, Box{footer.x, footer.y - kGap / 2 - 0.4, footer.w, 0.8}, accent);
      double cardRight = footer.x + footer.w;
      if (qr) {
        Box block{footer.x + footer.w - kQrBlockW, footer.y + 4, kQrBlockW, footer.h - 4};
        cardRight = block.x - 12;
        DrawQr(cr, *qr, Box{block.x + (block.w - qrSize) / 2, block.y, qrSize, qrSize});
        // The address on one line when a slightly smaller size allows it, else broken anywhere.
        Typesetter::Style under{7.5, false, PANGO_ALIGN_CENTER, 2, true};
        std::string shown = Cp1252ToUtf8(address);
        double natural = text.Width(shown, under);
        if (natural > block.w) under.size = std::max(6.0, under.size * block.w / natural * 0.98);
        text.Draw(shown, under, Box{block.x, block.y + qrSize + 3, block.w, block.h - qrSize - 3}, kInk);
      }
      if (hasCard) {
        double x = footer.x;
        double top = footer.y + 4;
        if (wantAgent && agent.photo) {
          DrawPhoto(cr, *agent.photo, Box{x, top, kAgentPhotoW, kAgentPhotoH});
          x += kAgentPhotoW + 12;
        }
        double w = cardRight - x;
        double y = top;
        double end = footer.y + footer.h;
        y += text.Draw(LineText(listing[RE_AGENT_NAME]), Typesetter::Style{12, true}, Box{x, y, w, 17}, accent);
        y += text.Draw(LineText(listing[RE_COMPANY]), Typesetter::Style{9, true}, Box{x, y, w, std::min(13.0, end - y)},
                       kInk);
        y += 2;
        std::string labelColour = site::HexText(accent);
        auto line = [&](const char* label, FieldId field) {
          std::string value = LineText(listing[field]);
          if (value.empty() || y >= end) return;
          std::string markup =
              "<span foreground=\"" + labelColour + "\" weight=\"bold\">" + label + "</span>  " + Escaped(value);
          y += text.Draw(markup, Typesetter::Style{8.5, false, PANGO_ALIGN_LEFT, 1, false, true},
                         Box{x, y, w, std::min(11.4, end - y)}, kInk);
        };
        line("Office", RE_AGENT_OFFICE_PHONE);
        line("Direct", RE_AGENT_DIRECT_PHONE);
        line("Fax", RE_AGENT_FAX);
        line("E-mail", RE_AGENT_EMAIL);
        line("Web", RE_AGENT_WEBPAGE);
      }
    }
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    result.Fail(std::string("The PDF cannot be made: ") + cairo_status_to_string(status));
    return result;
  }
  result.pdf = std::move(pdf);
  result.ok = true;
  return result;
}

}  // namespace domicra::flyer
