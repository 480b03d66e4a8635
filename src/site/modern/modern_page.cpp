/*
 * Builds the modern-style HTML page for one listing as a single UTF-8 string, from a Windows-1252
 * Listing and the run's PageInput. PageText is the entry point. It works out the title,
 * description, palette, site folder and contact targets once, then appends in order: the head
 * metadata, a JSON-LD block from JsonLd, the hero, a nav, the sections, a footer, a call bar and
 * the picture viewer dialog. Single-line field text passes through CleanCp1252, then OneLine, then
 * Cp1252ToUtf8, and is escaped where it is written. Multi-line text goes through HtmlText. Picture
 * markup comes from a PagePicture's stem and its width list, which these helpers read as narrowest
 * first.
 */
#include "site/modern/modern_page.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "address/address.h"
#include "platform/cp1252.h"
#include "platform/text.h"
#include "site/colour.h"
#include "site/modern/extras.h"
#include "site/modern/page_words.h"
#include "site/modern/qr_svg.h"
#include "site/page_text.h"
#include "site/site_rules.h"

namespace domicra::site::modern {

namespace {

using nlohmann::json;

// Escapes UTF-8 text for element content and attribute values.
std::string Escape(std::string_view utf8) {
  // Replaces the five characters that are special in HTML, so one result fits both between tags
  // and inside a quoted attribute. Every other byte, UTF-8 sequences included, is copied
  // unchanged. For example, `Tom & "Jo"` becomes `Tom &amp; &quot;Jo&quot;`. The 16 extra reserved
  // bytes leave room for a few entities.
  std::string out;
  out.reserve(utf8.size() + 16);
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Windows-1252 text without control characters, CR LF and CR made LF.
std::string CleanCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // A lone CR or a CR LF pair becomes one LF, while LF and tab stay. Other bytes below 0x20 and
  // DEL are dropped. In the high range only 0x81, 0x8D, 0x8F, 0x90 and 0x9D go, the bytes
  // Windows-1252 leaves unassigned. For example, "a\r\nb\rc" gives "a\nb\nc".
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      out += '\n';
      // Skipping the LF that follows a CR keeps a CR LF pair from turning into two line breaks.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n' || c == '\t' ||
               (c >= 0x20 && c != 0x7f && c != 0x81 && c != 0x8d && c != 0x8f && c != 0x90 && c != 0x9d)) {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// UTF-8 of a Windows-1252 text with its spaces and line breaks collapsed to single spaces, trimmed.
std::string OneLine(std::string_view cp1252) {
  std::string clean = CleanCp1252(cp1252), out;
  // Each run of space, LF or tab becomes one space, and none is added while out is empty, so
  // leading whitespace disappears. Trailing space is removed after the loop. For example, "  3\n\n
  // bed " gives "3 bed". Conversion to UTF-8 comes last, so these byte tests see only single-byte
  // Windows-1252 text.
  for (char c : clean) {
    bool space = c == ' ' || c == '\n' || c == '\t';
    if (space) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return Cp1252ToUtf8(out);
}

// The field as one trimmed UTF-8 line; empty when the field is blank or holds only whitespace and
// control bytes.
std::string Field(const Listing& l, FieldId id) { return OneLine(l[id]); }

// A label field's text for the page: trimmed, its default when blank.
std::string Label(const Listing& l, FieldId id) {
  std::string text = OneLine(l[id]);
  // The default is used only when the field has one; otherwise the result may stay empty, and
  // Facts still shows the value under an empty label.
  if (text.empty() && Info(id).defaultLabel) text = OneLine(Info(id).defaultLabel);
  if (text == "Fareplace") text = "Fireplace";  // the default label's old spelling
  return text;
}

// Caps passed to WholeCount in JsonLd, so a room count or floor area beyond them is left out of
// the structured data; the bathroom total is held to kMaxRooms too.
constexpr long long kMaxRooms = 1000;
constexpr long long kMaxArea = 100'000'000;

// The single parse of the price field. PriceShown, JsonLd's offer and the calculator all use it,
// so the number and currency agree across the page.
Price ListingPrice(const Listing& l, const PageInput& input) {
  return ParsePrice(l[RE_OBJECT_PRICE], input.currency, input.defaultCurrency);
}

// Darkens a colour step by step until it reaches the contrast on both backgrounds.
std::string DarkEnough(std::string_view colour, std::string_view accent, double ratio) {
  // A colour that does not parse starts from a default Rgb{}. Each step scales every channel by
  // 0.9, moving toward black and raising contrast against light backgrounds. The loop stops only
  // when the ratio against the accent and against white both reach the target. PaletteFor asks for
  // 7.0 for text and 4.5 for links.
  Rgb c = ParseHexColour(colour).value_or(Rgb{});
  std::string text = HexText(c);
  while (ContrastRatio(text, accent) < ratio || ContrastRatio(text, "#ffffff") < ratio) {
    c = {c.r * 0.9, c.g * 0.9, c.b * 0.9};
    text = HexText(c);
  }
  return text;
}

// The srcset of one format, narrowest first.
std::string SrcSet(const PagePicture& p, bool webp) {
  // Each width adds "<kPictureFolder>/<stem>-<width>.webp <width>w" (or .jpg), comma separated.
  // The names must match PictureFile's for the same stem and width, since both point to the same
  // files.
  std::string set;
  for (int w : p.widths) {
    if (!set.empty()) set += ", ";
    set += std::string(kPictureFolder) + "/" + p.stem + "-" + std::to_string(w) + (webp ? ".webp" : ".jpg") + " " +
           std::to_string(w) + "w";
  }
  return set;
}

std::string PictureFile(const PagePicture& p, int width, bool webp) {
  // The one-width file name, built the same way as each SrcSet entry.
  return std::string(kPictureFolder) + "/" + p.stem + "-" + std::to_string(width) + (webp ? ".webp" : ".jpg");
}

// The width nearest above the wanted one, else the largest.
int WidthFor(const PagePicture& p, int wanted) {
  // Returns the first width at least as large as wanted, which is the nearest one above only when
  // widths ascend. For example, widths {480, 960, 1600} give 1600 for 1000, 1600 (the last) for
  // 2000, and 0 when there are no widths.
  for (int w : p.widths)
    if (w >= wanted) return w;
  return p.widths.empty() ? 0 : p.widths.back();
}

int HeightAt(const PagePicture& p, int w) {
  // Keeps the picture's aspect ratio, rounds, and never returns less than 1. It returns 0 when the
  // original width is not positive. For example, a 4000×3000 picture at 960 wide gives 720.
  return p.width > 0 ? std::max(1, static_cast<int>(std::lround(static_cast<double>(p.height) * w / p.width))) : 0;
}

// Eager is used for the hero picture, which also gets a high fetch priority; Lazy is used for
// everything further down the page.
enum class Loading { Eager, Lazy };

// <picture> with a WebP and a JPEG srcset; the img falls back to a middle JPEG.
void AppendPicture(std::string& out, const PagePicture& p, std::string_view altUtf8, std::string_view sizes,
                   Loading loading, std::string_view className = {}) {
  // The fallback JPEG width feeds src, width and height together, so the browser can reserve the
  // right box before any file loads. The sizes text and the class name are written as given, and
  // every caller passes a fixed string for them.
  const int fallback = WidthFor(p, 960);
  out +=
      "<picture><source type=\"image/webp\" srcset=\"" + SrcSet(p, true) + "\" sizes=\"" + std::string(sizes) + "\">";
  out += "<img src=\"" + PictureFile(p, fallback, false) + "\" srcset=\"" + SrcSet(p, false) + "\" sizes=\"" +
         std::string(sizes) + "\" width=\"" + std::to_string(fallback) + "\" height=\"" +
         std::to_string(HeightAt(p, fallback)) + "\" alt=\"" + Escape(altUtf8) + "\"";
  if (!className.empty()) out += " class=\"" + std::string(className) + "\"";
  out +=
      loading == Loading::Eager ? " fetchpriority=\"high\" decoding=\"async\"" : " loading=\"lazy\" decoding=\"async\"";
  out += "></picture>";
}

// A gallery item: a button that opens the enlarged view, its caption and comment.
// Its button's label names the picture: "Enlarge photo 2: Kitchen", or for a picture outside the
// numbered photos the label given.
void AppendThumb(std::string& out, const PagePicture& p, const std::string& altUtf8, const std::string& captionUtf8,
                 const std::string& commentHtml, std::string_view sizes, const std::string& labelUtf8 = {}) {
  // Every call in PageText passes a label, so the built "Enlarge photo" text is only the default.
  const std::string label =
      labelUtf8.empty() ? "Enlarge photo " + std::to_string(p.number) + ": " + altUtf8 : labelUtf8;
  // The data attributes carry the WebP set and alt text that the enlarged view shows for this
  // item.
  out += "<li><figure><button type=\"button\" class=\"thumb\" data-srcset=\"" + SrcSet(p, true) + "\" data-alt=\"" +
         Escape(altUtf8) + "\" aria-label=\"" + Escape(label) + "\">";
  AppendPicture(out, p, altUtf8, sizes, Loading::Lazy);
  out += "</button>";
  // The caption is escaped here, but commentHtml is inserted as it is, so callers pass text
  // already made into HTML (PageText uses HtmlText). The figcaption is left out when both are
  // empty.
  if (!captionUtf8.empty() || !commentHtml.empty()) {
    out += "<figcaption>";
    if (!captionUtf8.empty()) out += "<strong>" + Escape(captionUtf8) + "</strong>";
    if (!commentHtml.empty()) out += "<span class=\"ml\">" + commentHtml + "</span>";
    out += "</figcaption>";
  }
  out += "</figure></li>\n";
}

// Keeps the digits, and a plus sign only when nothing has been kept yet. For example, "+1 (555)
// 010-2030" gives "+15550102030", and "(555) +1" gives "5551". The result is empty when no digit
// is present, and PageText then writes the number without a tel: link.
std::string TelTarget(std::string_view cp1252) {
  std::string target;
  for (char c : cp1252)
    if ((c >= '0' && c <= '9') || (c == '+' && target.empty())) target += c;
  return target;
}

// The agent's web address as a link target: as typed when it has a scheme, else with https://.
std::string WebTarget(std::string_view cp1252) {
  std::string t = OneLine(cp1252);
  std::string lower = AsciiLower(t);
  if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0) return t;
  return t.empty() ? t : "https://" + t;
}

// The page's fixed wording, chosen by the listing's language.
const Words& WordsOf(const Listing& l) { return WordsFor(LanguageOf(l)); }

std::string PageTitle(const Listing& l) {
  // Joins name, address and price with a spaced dash and skips blank ones. For example: "Elm
  // Cottage – 12 Elm St – 250,000". When all three are blank the result is the propertyForSale
  // wording.
  std::string title;
  for (FieldId id : {RE_OBJECT_NAME, RE_OBJECT_ADDRESS, RE_OBJECT_PRICE}) {
    std::string part = Field(l, id);
    if (part.empty()) continue;
    if (!title.empty()) title += " \xE2\x80\x93 ";
    title += part;
  }
  return title.empty() ? std::string(WordsOf(l).propertyForSale) : title;
}

// Up to about 160 characters of the comments, cut at a word; a line of facts when there are none.
std::string Description(const Listing& l) {
  // With no comments, the description is type, address and price joined by ", ", and the page
  // title when those are blank too. Such a line is not shortened.
  std::string text = Field(l, RE_OBJECT_COMMENTS);
  if (text.empty()) {
    for (FieldId id : {RE_OBJECT_TYPE, RE_OBJECT_ADDRESS, RE_OBJECT_PRICE}) {
      std::string part = Field(l, id);
      if (part.empty()) continue;
      if (!text.empty()) text += ", ";
      text += part;
    }
    if (text.empty()) text = PageTitle(l);
    return text;
  }
  // Lengths here are bytes of UTF-8, not characters.
  if (text.size() <= 160) return text;
  // The cut goes at the last space at or before byte 157, unless there is none or it lies before
  // byte 80; then it is a hard cut at 157. After the three-byte ellipsis the result is at most 160
  // bytes. For example, a 300-byte comment whose last early space is at 150 keeps 150 bytes.
  size_t cut = text.rfind(' ', 157);
  if (cut == std::string::npos || cut < 80) cut = 157;
  // Never cut inside a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "\xE2\x80\xA6";
}

// SiteFolderAddress's folder ends with a slash, so plain joining works. Without a site address the
// relative name is used as it is.
std::string AbsoluteOrRelative(const std::string& folder, const std::string& relative) {
  return folder.empty() ? relative : folder + relative;
}

std::string PageAddress(const std::string& folder, const std::string& mainPageName) {
  if (folder.empty()) return {};
  return mainPageName == "index.html" ? folder : folder + mainPageName;
}

// Used in alt texts, open house names and section labels; falls back to the language's theProperty
// wording.
std::string ObjectName(const Listing& l) {
  std::string name = Field(l, RE_OBJECT_NAME);
  return name.empty() ? std::string(WordsOf(l).theProperty) : name;
}

// Facts in page order: label and value, only those with a value.
std::vector<std::pair<std::string, std::string>> Facts(const Listing& l, const std::string& priceShown) {
  // The price row uses the text already built by PriceShown. Every other row is added only when
  // its value field has one-line text. Labels come from Label, so a renamed field in the listing
  // shows its own label.
  std::vector<std::pair<std::string, std::string>> facts;
  auto add = [&](std::string label, FieldId value) {
    std::string v = Field(l, value);
    if (!v.empty()) facts.emplace_back(std::move(label), std::move(v));
  };
  const Words& w = WordsOf(l);
  if (!priceShown.empty()) facts.emplace_back(std::string(w.price), priceShown);
  add(std::string(w.type), RE_OBJECT_TYPE);
  add(Label(l, RE_OBJECT_BEDROOMS_NAME), RE_OBJECT_BEDROOMS);
  add(Label(l, RE_OBJECT_BATHROOMS_NAME), RE_OBJECT_BATHROOMS);
  add(Label(l, RE_OBJECT_SQFT_NAME), RE_OBJECT_SQFT);
  add(Label(l, RE_OBJECT_LOTSIZE_NAME), RE_OBJECT_LOTSIZE);
  add(std::string(w.yearBuilt), RE_OBJECT_YEAR_BUILD);
  add(Label(l, RE_OBJECT_MLS_NAME), RE_OBJECT_MLS);
  add(Label(l, RE_OBJECT_FLOORS_NAME), RE_OBJECT_FLOORS);
  add(std::string(w.interior), RE_OBJECT_INTERIOR);
  add(Label(l, RE_OBJECT_EXTERIOR_NAME), RE_OBJECT_EXTERIOR);
  add(std::string(w.site), RE_OBJECT_SITE);
  add(Label(l, RE_OBJECT_FIREPLACE_NAME), RE_OBJECT_FIREPLACE);
  add(Label(l, RE_OBJECT_GARAGE_NAME), RE_OBJECT_GARAGE);
  add(Label(l, RE_OBJECT_ROOF_NAME), RE_OBJECT_ROOF);
  add(Label(l, RE_OBJECT_HEAT_NAME), RE_OBJECT_HEAT);
  return facts;
}

// The price as typed, UTF-8, with its currency's code after it when the text names none.
std::string PriceShown(const Listing& l, const PageInput& input) {
  // The currency code is appended only when the typed text is non-blank, a number was parsed, and
  // NamesCurrency finds no mention of that currency in the raw text. For example, "250,000" with
  // currency EUR shows "250,000 EUR".
  std::string text = Field(l, RE_OBJECT_PRICE);
  const Price price = ListingPrice(l, input);
  if (!text.empty() && !price.number.empty() && !NamesCurrency(l[RE_OBJECT_PRICE], price.currency))
    text += " " + price.currency;
  return text;
}

// A nonzero tour flag adds the link to _virtual_tour.html and the tour section and nav entry.
bool VirtualTour(const Listing& l) { return DecimalValue(l[RE_VIRTUAL_TOUR]) != 0; }

// The alt text for additional picture n, numbered as shown on the page.
std::string AdditionalAlt(const Listing& l, int n, int number) {
  return AltText(l[AdditionalName(n)], l[AdditionalComment(n)], number, l[RE_OBJECT_NAME], LanguageOf(l));
}

// A name still at its default for that slot, e.g. "Add.3" for picture 3, gives no caption.
std::string AdditionalCaption(const Listing& l, int n) {
  std::string name = Field(l, AdditionalName(n));
  return name == "Add." + std::to_string(n) ? std::string() : name;
}

// The favicon: a small house drawn in SVG, as a data address so no request can fail.
// Spaces are written %20: an address may hold none.
constexpr char kFavicon[] =
    "data:image/svg+xml,%3Csvg%20xmlns='http://www.w3.org/2000/svg'%20viewBox='0%200%2016%2016'%3E%3Cpath%20"
    "d='M8%201%201%207h2v8h4v-5h2v5h4V7h2z'%20fill='%23234'/%3E%3C/svg%3E";

}  // namespace

// Keeps line breaks as LF characters; PageText uses it for multi-line text inside elements of
// class "ml".
std::string HtmlText(std::string_view cp1252) { return Escape(Cp1252ToUtf8(CleanCp1252(cp1252))); }

std::string AltText(std::string_view name, std::string_view comment, int number, std::string_view objectName,
                    Language language) {
  // Both parts are reduced to one trimmed line first. The default-name test matches only "Add.1"
  // to "Add.5" exactly, so a longer name like "Add.10" or a typed name stays.
  std::string n = OneLine(name), c = OneLine(comment);
  // A picture name still at its default ("Add.1" ... "Add.5") says nothing.
  if (n.size() == 5 && n.rfind("Add.", 0) == 0 && n[4] >= '1' && n[4] <= '5') n.clear();
  std::string alt = n;
  // Name and comment are joined by ": ". For example, "Kitchen" and "new cabinets" give "Kitchen:
  // new cabinets".
  if (!c.empty()) alt += (alt.empty() ? "" : ": ") + c;
  if (!alt.empty()) return alt;
  std::string object = OneLine(objectName);
  const Words& w = WordsFor(language);
  // With neither part, photoOf is filled with the number and the object name, or theProperty when
  // the name is blank. For example, number 4 and "Elm Cottage".
  return Fill(w.photoOf, {std::to_string(number), object.empty() ? std::string(w.theProperty) : object});
}

double ContrastRatio(std::string_view a, std::string_view b) {
  // A colour that does not parse counts as a default Rgb{} before the site-wide ratio is taken.
  return site::ContrastRatio(ParseHexColour(a).value_or(Rgb{}), ParseHexColour(b).value_or(Rgb{}));
}

Palette PaletteFor(int htmlColorIndex) {
  // The accent is the page background colour for the chosen index, with a fixed light colour when
  // that gives nothing. Text and link colours are darkened until they reach 7:1 and 4.5:1 against
  // both the accent and white.
  std::string accent(PageBgColor(htmlColorIndex));
  if (accent.empty()) accent = "#ffffe0";
  Palette p;
  p.accent = accent;
  p.text = DarkEnough("#1d2530", accent, 7.0);
  p.link = DarkEnough("#0b5cad", accent, 4.5);
  return p;
}

std::string SiteFolderAddress(std::string_view address) {
  // An address that does not parse gives an empty folder, and the page then writes only relative
  // addresses and omits canonical, og:url and og:image.
  auto parsed = address::ParseWebAddress(Cp1252ToUtf8(address), address::WebUse::Site, nullptr);
  if (!parsed) return {};
  // An address of the page itself names its folder up to the last slash.
  std::string folder = parsed->text;
  const std::string& path = parsed->path;
  // A path ending in a slash is already a folder. Otherwise the last segment counts as a file name
  // when it holds a dot and is cut off, so ".../homes/index.html" gives ".../homes/". Without a
  // dot it counts as a folder, so ".../homes" gives ".../homes/".
  if (path.back() != '/') {
    const std::string last = path.substr(path.rfind('/') + 1);
    if (last.find('.') != std::string::npos)
      folder.resize(folder.size() - last.size());
    else
      folder += '/';
  }
  return folder;
}

std::optional<std::string> SiteAddressSetting(std::string_view utf8, std::string* reason) {
  // The parser fills reason when the text is refused, and the caller gets nullopt.
  auto parsed = address::ParseWebAddress(utf8, address::WebUse::Site, reason);
  if (!parsed) return std::nullopt;
  // As typed when the project can hold it; else the ASCII form (an international host as IDNA).
  return Utf8ToCp1252(Trim(utf8)).value_or(parsed->text);
}

std::string JsonLd(const Listing& l, const PageInput& input) {
  // The schema.org RealEstateListing object. Its name and description are the same as the page's
  // title and meta description.
  const std::string folder = SiteFolderAddress(input.siteAddress);
  json listing = {{"@context", "https://schema.org"},
                  {"@type", "RealEstateListing"},
                  {"name", PageTitle(l)},
                  {"description", Description(l)}};
  std::string url = PageAddress(folder, input.mainPageName);
  if (!url.empty()) listing["url"] = url;

  // Pictures are listed title first, then the additional ones, each at the width nearest 1600.
  // They are absolute when the site folder is known and relative otherwise; a picture without
  // widths is skipped.
  json images = json::array();
  auto addImage = [&](const std::optional<PagePicture>& p) {
    if (p && !p->widths.empty())
      images.push_back(AbsoluteOrRelative(folder, PictureFile(*p, WidthFor(*p, 1600), false)));
  };
  addImage(input.title);
  for (const auto& [n, p] : input.additional) addImage(p);
  if (!images.empty()) listing["image"] = images;

  // The entity type comes from substrings of the lowercased type. Apartment words are tested
  // first, so "condo house" gives Apartment. House words give House, and anything else gives
  // Accommodation.
  std::string type = AsciiLower(l[RE_OBJECT_TYPE]);
  std::string entityType = "Accommodation";
  if (type.find("apartment") != std::string::npos || type.find("condo") != std::string::npos)
    entityType = "Apartment";
  else if (type.find("house") != std::string::npos || type.find("home") != std::string::npos ||
           type.find("craftsman") != std::string::npos || type.find("bungalow") != std::string::npos)
    entityType = "House";
  json place = {{"@type", entityType}, {"name", ObjectName(l)}};
  std::string address = Field(l, RE_OBJECT_ADDRESS);
  if (!address.empty()) place["address"] = {{"@type", "PostalAddress"}, {"streetAddress", address}};
  // Only sensible values: a count of rooms a house can have, an area a house can cover.
  if (auto bedrooms = WholeCount(l[RE_OBJECT_BEDROOMS], kMaxRooms)) place["numberOfBedrooms"] = *bedrooms;
  if (auto bathrooms = LeadingNumber(l[RE_OBJECT_BATHROOMS])) {
    // Every bathroom counts, a half bath too: 2.5 is 3 rooms.
    const double rooms = std::ceil(bathrooms->Value());
    // A total that rounds up below zero or above kMaxRooms is left out.
    if (rooms >= 0 && rooms <= static_cast<double>(kMaxRooms))
      place["numberOfBathroomsTotal"] = static_cast<long long>(rooms);
  }
  // The area is written only when WholeCount accepts it within kMaxArea.
  if (auto area = WholeCount(l[RE_OBJECT_SQFT], kMaxArea)) {
    std::string label = AsciiLower(l[RE_OBJECT_SQFT_NAME]);
    // The unit comes from the area's label. "m2", "sqm", "sq m" or the Windows-1252
    // superscript-two byte give square metres (MTK); anything else gives square feet (FTK).
    bool metres = label.find("m2") != std::string::npos || label.find("sqm") != std::string::npos ||
                  label.find("sq m") != std::string::npos || label.find('\xB2') != std::string::npos;
    place["floorSize"] = {{"@type", "QuantitativeValue"}, {"value", *area}, {"unitCode", metres ? "MTK" : "FTK"}};
  }
  // The year is kept only when it has four digits, from 1000 to 9999.
  if (auto year = WholeCount(l[RE_OBJECT_YEAR_BUILD], 9999); year && *year >= 1000)
    place["yearBuilt"] = *year;
  // Coordinates are written only when ParseGeo accepts the field.
  if (auto geo = ParseGeo(l[Extension::Geo], nullptr))
    place["geo"] = {{"@type", "GeoCoordinates"}, {"latitude", geo->latitude}, {"longitude", geo->longitude}};
  // Open houses as events at the place, in its local time.
  json events = json::array();
  // Each open house becomes an Event named "<openHouse>: <object name>". Its start and end come
  // from StartText and EndText, the location repeats the street address, and the page url is added
  // when known.
  for (const OpenHouse& h : OpenHousesOf(l)) {
    json event = {{"@type", "Event"},
                  {"name", std::string(WordsOf(l).openHouse) + ": " + ObjectName(l)},
                  {"startDate", StartText(h)},
                  {"endDate", EndText(h)},
                  {"eventStatus", "https://schema.org/EventScheduled"},
                  {"eventAttendanceMode", "https://schema.org/OfflineEventAttendanceMode"}};
    json location = {{"@type", "Place"}, {"name", ObjectName(l)}};
    if (!address.empty()) location["address"] = {{"@type", "PostalAddress"}, {"streetAddress", address}};
    event["location"] = location;
    if (!url.empty()) event["url"] = url;
    events.push_back(std::move(event));
  }
  if (!events.empty()) place["event"] = events;
  listing["mainEntity"] = place;

  // An offer is written only when a price number was parsed, so a listing with no price publishes
  // no Offer.
  Price price = ListingPrice(l, input);
  if (!price.number.empty()) {
    json offer = {{"@type", "Offer"},
                  {"price", price.number},
                  {"priceCurrency", price.currency},
                  {"availability", "https://schema.org/InStock"}};
    // Unbranded runs leave out the agent. Otherwise the agent's name is the company, then the
    // agent's own name, then a fixed English text. The person is added as employee only when both
    // names exist. The phone is the direct line first, then the office line.
    if (!input.unbranded) {
      json agent = {{"@type", "RealEstateAgent"}};
      std::string company = Field(l, RE_COMPANY), name = Field(l, RE_AGENT_NAME);
      agent["name"] = !company.empty() ? company : (!name.empty() ? name : std::string("Real estate agent"));
      if (!company.empty() && !name.empty()) agent["employee"] = {{"@type", "Person"}, {"name", name}};
      std::string phone = Field(l, RE_AGENT_DIRECT_PHONE);
      if (phone.empty()) phone = Field(l, RE_AGENT_OFFICE_PHONE);
      if (!phone.empty()) agent["telephone"] = phone;
      std::string email = Field(l, RE_AGENT_EMAIL);
      if (!email.empty()) agent["email"] = email;
      std::string web = WebTarget(l[RE_AGENT_WEBPAGE]);
      if (!web.empty()) agent["url"] = web;
      if (input.agent && !input.agent->widths.empty())
        agent["image"] = AbsoluteOrRelative(folder, PictureFile(*input.agent, input.agent->widths.front(), false));
      offer["offeredBy"] = agent;
    }
    listing["offers"] = offer;
  }

  // The JSON is indented by one space and keeps non-ASCII as UTF-8. The replace handler turns
  // invalid UTF-8 into U+FFFD instead of throwing.
  std::string text = listing.dump(1, ' ', false, json::error_handler_t::replace);
  // Inside a script element no "<" may appear ("</script>", "<!--"); \u003c is the same JSON text.
  std::string safe;
  safe.reserve(text.size());
  for (char c : text) {
    if (c == '<')
      safe += "\\u003c";
    else if (c == '>')
      safe += "\\u003e";
    else if (c == '&')
      safe += "\\u0026";
    else
      safe += c;
  }
  return safe;
}

namespace {

// A URL component: unreserved characters as they are, every other byte %XX.
std::string UrlComponent(std::string_view utf8) {
  // Letters, digits and "-._~" are kept, and every other byte is encoded, including each byte of a
  // UTF-8 sequence. For example, "12 Elm St" gives "12%20Elm%20St", and "&" gives "%26".
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The OpenStreetMap address of the listing: at its coordinates when given, else a search for its
// address; empty when it has neither.
std::string MapAddress(const Listing& l) {
  if (auto geo = ParseGeo(l[Extension::Geo], nullptr)) {
    // Latitude and longitude are the two sides of the first comma in the parsed text, so the map
    // address uses the coordinates as written. It places a marker and opens at zoom 17.
    const std::string lat = geo->text.substr(0, geo->text.find(',')), lon = geo->text.substr(geo->text.find(',') + 1);
    return "https://www.openstreetmap.org/?mlat=" + lat + "&mlon=" + lon + "#map=17/" + lat + "/" + lon;
  }
  const std::string address = Field(l, RE_OBJECT_ADDRESS);
  // Without coordinates the map address is a search for the encoded street address.
  return address.empty() ? std::string() : "https://www.openstreetmap.org/search?query=" + UrlComponent(address);
}

// The share links: the script fills in the page's address ({u}) and title ({t}) where the run
// knew no address, and offers the system's share sheet instead where the browser has one.
struct ShareTarget {
  // The name is shown as the link text and filled into the shareOn label.
  const char* name;
  const char* href;  // with {u} and {t}
};
// Each template is written twice on the page. It goes into data-share as it is, for the script,
// and filled by ShareHref into href when the page address is known.
constexpr ShareTarget kShareTargets[] = {
    {"WhatsApp", "https://wa.me/?text={t}%20{u}"},
    {"Facebook", "https://www.facebook.com/sharer/sharer.php?u={u}"},
    {"X", "https://x.com/intent/post?url={u}&text={t}"},
};

std::string ShareHref(std::string_view tmpl, const std::string& url, const std::string& text) {
  std::string out;
  for (size_t i = 0; i < tmpl.size(); ++i) {
    if (tmpl[i] == '{' && i + 2 < tmpl.size() && tmpl[i + 2] == '}') {
      out += tmpl[i + 1] == 'u' ? UrlComponent(url) : UrlComponent(text);
      i += 2;
    } else {
      out += tmpl[i];
    }
  }
  return out;
}

}  // namespace

std::string PageText(const Listing& l, const PageInput& input) {
  // Values the sections share are computed once here, so the nav and the sections below test the
  // same conditions.
  const Words& w = WordsOf(l);
  const std::string folder = SiteFolderAddress(input.siteAddress);
  const std::string title = PageTitle(l);
  const std::string description = Description(l);
  const std::string name = ObjectName(l);
  const Palette palette = PaletteFor(input.htmlColorIndex);
  const bool agentShown = !input.unbranded;
  const bool areaShown = input.area.has_value() || input.plan.has_value();
  const bool tour = VirtualTour(l);
  const std::optional<std::string> tourUrl = TourAddress(l[Extension::TourUrl], nullptr);
  const std::vector<OpenHouse> openHouses = OpenHousesOf(l);
  const std::string mapUrl = MapAddress(l);
  const Language language = LanguageOf(l);

  // The contact bar's targets: a phone to call and text (the direct line first) and the e-mail.
  std::string callTarget = TelTarget(l[RE_AGENT_DIRECT_PHONE]);
  if (callTarget.empty()) callTarget = TelTarget(l[RE_AGENT_OFFICE_PHONE]);
  const std::string mailTarget = Field(l, RE_AGENT_EMAIL);
  // The call bar appears only with the agent shown and a phone number or e-mail address; the body
  // then gets the has-callbar class.
  const bool callBar = agentShown && (!callTarget.empty() || !mailTarget.empty());

  std::string out;
  out.reserve(32 * 1024);
  // The lang attribute comes from the listing's language words.
  out += "<!DOCTYPE html>\n<html lang=\"" + std::string(w.lang) + "\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  out += "<title>" + Escape(title) + "</title>\n";
  out += "<meta name=\"description\" content=\"" + Escape(description) + "\">\n";
  out += "<meta name=\"robots\" content=\"index, follow\">\n";
  out += "<meta name=\"color-scheme\" content=\"light dark\">\n";
  out += "<meta name=\"theme-color\" content=\"" + palette.accent + "\">\n";
  const std::string pageUrl = PageAddress(folder, input.mainPageName);
  if (!pageUrl.empty()) out += "<link rel=\"canonical\" href=\"" + Escape(pageUrl) + "\">\n";
  out += "<link rel=\"icon\" href=\"" + std::string(kFavicon) + "\">\n";
  out += "<link rel=\"stylesheet\" href=\"" + std::string(kStyleSheetName) + "\">\n";
  // The palette is set as the custom properties --accent, --text and --link in an inline style
  // after the shared stylesheet.
  out +=
      "<style>:root{--accent:" + palette.accent + ";--text:" + palette.text + ";--link:" + palette.link + "}</style>\n";
  out += "<script src=\"" + std::string(kScriptName) + "\" defer></script>\n";
  out += "<meta property=\"og:type\" content=\"website\">\n";
  out += "<meta property=\"og:title\" content=\"" + Escape(title) + "\">\n";
  out += "<meta property=\"og:description\" content=\"" + Escape(description) + "\">\n";
  if (!pageUrl.empty()) out += "<meta property=\"og:url\" content=\"" + Escape(pageUrl) + "\">\n";
  out += "<meta name=\"twitter:card\" content=\"summary_large_image\">\n";
  out += "<meta name=\"twitter:title\" content=\"" + Escape(title) + "\">\n";
  out += "<meta name=\"twitter:description\" content=\"" + Escape(description) + "\">\n";
  // Sites that show a shared link's picture fetch it by its full address: without the site's
  // address there is none to give, and a relative one would name nothing.
  if (!folder.empty() && input.title && !input.title->widths.empty()) {
    const int width = WidthFor(*input.title, 1600);
    const std::string image = Escape(AbsoluteOrRelative(folder, PictureFile(*input.title, width, false)));
    out += "<meta property=\"og:image\" content=\"" + image + "\">\n";
    out += "<meta property=\"og:image:width\" content=\"" + std::to_string(width) + "\">\n";
    out += "<meta property=\"og:image:height\" content=\"" + std::to_string(HeightAt(*input.title, width)) + "\">\n";
    out += "<meta property=\"og:image:alt\" content=\"" + Escape(AltText("", "", 1, l[RE_OBJECT_NAME], language)) +
           "\">\n";
    out += "<meta name=\"twitter:image\" content=\"" + image + "\">\n";
  }
  out += "<script type=\"application/ld+json\">\n" + JsonLd(l, input) + "\n</script>\n";
  // The body class depends on callBar, which is computed before any markup is written.
  out += std::string("</head>\n<body") + (callBar ? " class=\"has-callbar\"" : "") + ">\n";
  out += "<a class=\"skip\" href=\"#main\">" + Escape(w.skip) + "</a>\n";

  // Header: the title photo first, loaded before everything else.
  out += "<header class=\"hero\">\n";
  // The title photo opens the enlarged view too, as the first of the photos.
  if (input.title && !input.title->widths.empty()) {
    // The hero is labelled as photo 1, and the additional pictures carry their own numbers.
    const std::string alt = AltText("", "", 1, l[RE_OBJECT_NAME], language);
    out += "<button type=\"button\" class=\"thumb hero-open\" data-srcset=\"" + SrcSet(*input.title, true) +
           "\" data-alt=\"" + Escape(alt) + "\" aria-label=\"" + Escape(Fill(w.enlargePhoto, {"1", alt})) + "\">";
    AppendPicture(out, *input.title, alt, "(min-width: 1200px) 800px, (min-width: 900px) 67vw, 100vw", Loading::Eager,
                  "hero-img");
    out += "</button>";
  }
  // The heading uses the trimmed raw name through HtmlText, which keeps the name's line breaks; a
  // blank name shows propertyForSale.
  out += "\n<div class=\"intro\">\n<h1>" +
         (Trim(l[RE_OBJECT_NAME]).empty() ? Escape(w.propertyForSale) : HtmlText(Trim(l[RE_OBJECT_NAME]))) + "</h1>\n";
  if (!Field(l, RE_OBJECT_ADDRESS).empty())
    out += "<p class=\"address\">" + HtmlText(Trim(l[RE_OBJECT_ADDRESS])) + "</p>\n";
  // PriceShown's text is already UTF-8, so it takes Escape rather than HtmlText.
  const std::string priceShown = PriceShown(l, input);
  if (!priceShown.empty()) out += "<p class=\"price\">" + Escape(priceShown) + "</p>\n";
  if (!Field(l, RE_OBJECT_TYPE).empty()) out += "<p class=\"type\">" + HtmlText(Trim(l[RE_OBJECT_TYPE])) + "</p>\n";

  // Map, flyer and sharing: plain links that ask nothing of anyone until followed.
  out += "<ul class=\"actions\">\n";
  // The map link appears only when MapAddress found coordinates or an address.
  if (!mapUrl.empty())
    out += "<li><a id=\"map-link\" class=\"chip\" href=\"" + Escape(mapUrl) + "\" rel=\"noopener\">" +
           Escape(w.viewOnMap) + "</a></li>\n";
  // The flyer link points to kFlyerName and appears only when the run made a flyer.
  if (input.flyer)
    out += "<li><a class=\"chip\" href=\"" + std::string(kFlyerName) + "\" type=\"application/pdf\">" + Escape(w.flyer) +
           "</a></li>\n";
  // The share item carries the page address, share text and "copied" message as data attributes.
  // The native share button starts hidden.
  const std::string shareText = Fill(w.shareMessage, {title});
  out += "<li id=\"share\" class=\"share\" data-url=\"" + Escape(pageUrl) + "\" data-text=\"" + Escape(shareText) +
         "\" data-copied=\"" + Escape(w.linkCopied) + "\"><button type=\"button\" id=\"share-native\" class=\"chip\" hidden>" +
         Escape(w.shareButton) + "</button>";
  // Without the site's address the links wait for the script to know the page's.
  out += std::string("<details id=\"share-more\"") + (pageUrl.empty() ? " hidden" : "") + "><summary class=\"chip\">" +
         Escape(w.share) + "</summary>\n<div class=\"share-box\"><button type=\"button\" id=\"share-copy\" "
         "class=\"chip\" hidden>" + Escape(w.copyLink) + "</button>\n";
  out += "<ul id=\"share-links\" class=\"share-links\">\n";
  // Without a page address the mail link's href is a bare "mailto:". Otherwise its subject is the
  // title and its body is the page address, both encoded. The data-share template is escaped here
  // as &amp;.
  out += "<li><a class=\"chip\" data-share=\"mailto:?subject={t}&amp;body={u}\" href=\"" +
         Escape(pageUrl.empty() ? std::string("mailto:") : "mailto:?subject=" + UrlComponent(title) + "&body=" +
                                                              UrlComponent(pageUrl)) +
         "\">" + Escape(w.shareByEmail) + "</a></li>\n";
  // Without a page address every service link points to "#share" until its template is filled in.
  for (const ShareTarget& t : kShareTargets) {
    out += "<li><a class=\"chip\" data-share=\"" + Escape(t.href) + "\" href=\"" +
           Escape(pageUrl.empty() ? std::string("#share") : ShareHref(t.href, pageUrl, shareText)) +
           "\" rel=\"noopener\" aria-label=\"" + Escape(Fill(w.shareOn, {t.name})) + "\">" + t.name + "</a></li>\n";
  }
  out += "</ul>\n<p id=\"share-status\" class=\"share-status\" role=\"status\"></p></div>\n</details></li>\n</ul>\n";
  out += "</div>\n</header>\n";

  // Each nav entry is written under the same condition as its section below, so no link points to
  // a missing anchor.
  out += "<nav aria-label=\"" + Escape(w.sections) + "\"><ul>\n";
  if (!openHouses.empty()) out += "<li><a href=\"#open-house\">" + Escape(w.openHouse) + "</a></li>\n";
  out += "<li><a href=\"#photos\">" + Escape(w.photos) + "</a></li>\n<li><a href=\"#facts\">" + Escape(w.facts) +
         "</a></li>\n";
  out += "<li><a href=\"#description\">" + Escape(w.description) + "</a></li>\n<li><a href=\"#calculator\">" +
         Escape(w.calculator) + "</a></li>\n";
  if (areaShown) out += "<li><a href=\"#area\">" + Escape(w.areaAndPlan) + "</a></li>\n";
  if (tour || tourUrl) out += "<li><a href=\"#tour\">" + Escape(w.virtualTour) + "</a></li>\n";
  if (agentShown) out += "<li><a href=\"#agent\">" + Escape(w.agent) + "</a></li>\n";
  out += "</ul></nav>\n<main id=\"main\">\n";

  // Open houses first: the dates buyers come for, each with its calendar file.
  if (!openHouses.empty()) {
    out += "<section id=\"open-house\" aria-labelledby=\"open-house-h\">\n<h2 id=\"open-house-h\">" +
           Escape(w.openHouse) + "</h2>\n<ul class=\"open-houses\">\n";
    // n counts from 1 in list order, so each link names the calendar file CalendarFileName gives
    // for that open house's position.
    int n = 0;
    for (const OpenHouse& h : openHouses) {
      ++n;
      const std::string day = DayText(w, h);
      out += "<li><time datetime=\"" + StartText(h) + "\">" + Escape(day) + ", " + Escape(TimeText(w, h)) +
             "</time> <a class=\"chip\" href=\"" + CalendarFileName(n) + "\" download type=\"text/calendar\" "
             "aria-label=\"" + Escape(std::string(w.addToCalendar) + ": " + day) + "\">" + Escape(w.addToCalendar) +
             "</a></li>\n";
    }
    out += "</ul>\n</section>\n";
  }

  // Photos: the additional pictures, each opening the enlarged view (the title photo is above).
  // On phones two to a row: the 480 px versions are sharp there.
  constexpr std::string_view kThumbSizes =
      "(min-width: 1200px) 380px, (min-width: 600px) 50vw, calc(50vw - 1.5rem)";
  out += "<section id=\"photos\" aria-labelledby=\"photos-h\">\n<h2 id=\"photos-h\">" + Escape(w.photos) + "</h2>\n";
  // Items are gathered in a separate string so an empty set can be told apart before any gallery
  // markup is written. Pictures without widths are skipped, and if none remain the selectTop text
  // replaces the gallery.
  std::string items;
  for (const auto& [n, p] : input.additional) {
    if (p.widths.empty()) continue;
    std::string comment = Trim(l[AdditionalComment(n)]);
    const std::string alt = AdditionalAlt(l, n, p.number);
    AppendThumb(items, p, alt, AdditionalCaption(l, n), HtmlText(comment), kThumbSizes,
                Fill(w.enlargePhoto, {std::to_string(p.number), alt}));
  }
  if (items.empty())
    out += "<p>" + Escape(w.selectTop) + "</p>\n";
  else
    out += "<p>" + Escape(w.selectPhoto) + "</p>\n<ul class=\"gallery\">\n" + items + "</ul>\n";
  out += "</section>\n";

  out += "<section id=\"facts\" aria-labelledby=\"facts-h\">\n<h2 id=\"facts-h\">" + Escape(w.facts) +
         "</h2>\n<dl class=\"facts\">\n";
  // Facts writes only rows with a value, in its fixed order, with price first when shown.
  for (const auto& [label, value] : Facts(l, priceShown))
    out += "<div><dt>" + Escape(label) + "</dt><dd>" + Escape(value) + "</dd></div>\n";
  out += "</dl>\n</section>\n";

  out += "<section id=\"description\" aria-labelledby=\"description-h\">\n<h2 id=\"description-h\">" +
         Escape(w.description) + "</h2>\n";
  // The description shows the full comments with their line breaks, unlike the meta description's
  // cut line.
  std::string comments = Trim(l[RE_OBJECT_COMMENTS]);
  out += "<p class=\"ml\">" + (comments.empty() ? Escape(w.noDescription) : HtmlText(comments)) + "</p>\n";
  out += "</section>\n";

  // The calculator: price, rate, down payment and term in, the monthly payment out as the text changes.
  const Price price = ListingPrice(l, input);
  // The price box starts with the integer part of the parsed number. For example, "250000.00"
  // gives "250000"; with no dot the whole number is kept, and with no number the box is empty.
  std::string priceValue = price.number.substr(0, price.number.find('.'));
  out += "<section id=\"calculator\" aria-labelledby=\"calculator-h\">\n<h2 id=\"calculator-h\">" +
         Escape(w.mortgage) + "</h2>\n";
  // The script reads the price box with the marks of the listing's currency, as the page did.
  const CurrencyInfo* money = FindCurrency(price.currency);
  // An unknown currency gets default marks: "." or "," as decimal, ".,' " for grouping and 2 minor
  // digits. data-lakh is written only for currencies marked with lakh grouping.
  out += "<form id=\"calc\" class=\"calc\" data-currency=\"" + Escape(price.symbol) + "\" data-code=\"" +
         Escape(price.currency) + "\" data-decimal=\"" + Escape(money ? money->decimal : ".,") +
         "\" data-grouping=\"" + Escape(money ? money->grouping : ".,' ") + "\" data-minor=\"" +
         std::to_string(money ? money->minorDigits : 2) + "\"" + (money && money->lakh ? " data-lakh=\"1\"" : "");
  // Translated messages are added only for languages other than English.
  if (language != Language::En) {
    // The script's messages in the page's language (English is its own).
    out += " data-t-enter=\"" + Escape(w.enterAll) + "\" data-t-rate=\"" + Escape(w.rateTooHigh) + "\" data-t-term=\"" +
           Escape(w.termRange) + "\" data-t-down=\"" + Escape(w.downTooHigh) + "\" data-t-monthly=\"" +
           Escape(w.monthly) + "\"";
  }
  out += ">\n";
  // The label arrives already escaped, while the value is escaped here. A non-empty hint adds a
  // small element with id "<id>-hint", which the input names in aria-describedby.
  auto input_ = [&](const char* id, const std::string& label, const std::string& value, std::string_view hint) {
    out += "<div class=\"row\"><label for=\"" + std::string(id) + "\">" + label + "</label><input id=\"" + id +
           "\" name=\"" + id + "\" type=\"text\" inputmode=\"decimal\" autocomplete=\"off\" value=\"" + Escape(value) +
           "\"" + (!hint.empty() ? std::string(" aria-describedby=\"") + id + "-hint\"" : std::string()) + ">";
    if (!hint.empty()) out += "<small id=\"" + std::string(id) + "-hint\">" + Escape(hint) + "</small>";
    out += "</div>\n";
  };
  input_("price", Escape(Fill(w.priceIn, {price.symbol})), priceValue, "");
  // Trimming before removing the percent lets a percent sign followed by spaces be found. Trimming
  // after removes a space left before it. For example, " 6.5 % " gives "6.5".
  input_("rate", Escape(w.rate), Cp1252ToUtf8(Trim(WithoutTrailingPercent(Trim(l[RE_OBJECT_INTERESTRATE])))), "");
  input_("down", Escape(w.down), Cp1252ToUtf8(Trim(WithoutTrailingPercent(Trim(l[RE_OBJECT_DOWNPAYMENT])))),
         w.downHint);
  // The term box always starts at 30 years.
  input_("years", Escape(w.term), "30", w.termHint);
  out += "<output id=\"result\" for=\"price rate down years\" aria-live=\"polite\">" + Escape(w.enterFirst) +
         "</output>\n";
  out += "</form>\n<p class=\"note\">" + Escape(w.note) + "</p>\n</section>\n";

  if (areaShown) {
    // The area map and floor plan reuse the gallery thumbnails, with fixed captions and no
    // comment.
    out += "<section id=\"area\" aria-labelledby=\"area-h\">\n<h2 id=\"area-h\">" + Escape(w.areaAndPlan) +
           "</h2>\n<ul class=\"gallery\">\n";
    if (input.area)
      AppendThumb(out, *input.area, Fill(w.areaMap, {name}), std::string(w.area), "", kThumbSizes,
                  Fill(w.enlargeArea, {name}));
    if (input.plan)
      AppendThumb(out, *input.plan, Fill(w.floorPlan, {name}), std::string(w.plan), "", kThumbSizes,
                  Fill(w.enlargePlan, {name}));
    out += "</ul>\n</section>\n";
  }

  if (tour || tourUrl) {
    out += "<section id=\"tour\" aria-labelledby=\"tour-h\">\n<h2 id=\"tour-h\">" + Escape(w.virtualTour) + "</h2>\n";
    // The tour's frame is made only when asked for: until then the page loads nothing of it.
    if (tourUrl)
      out += "<div class=\"tour-frame\"><a class=\"poster\" id=\"tour-poster\" href=\"" + Escape(*tourUrl) +
             "\" rel=\"noopener\" data-embed=\"" + Escape(TourEmbedAddress(*tourUrl)) + "\" data-title=\"" +
             Escape(Fill(w.tourFrame, {name})) + "\"><span class=\"play\" aria-hidden=\"true\">&#9654;</span>" +
             Escape(Fill(w.playTour, {name})) + "</a></div>\n";
    if (tour)
      out += "<p><a class=\"button\" href=\"_virtual_tour.html\">" + Escape(Fill(w.takeTour, {name})) + "</a></p>\n";
    out += "</section>\n";
  }

  if (agentShown) {
    out += "<section id=\"agent\" aria-labelledby=\"agent-h\">\n<h2 id=\"agent-h\">" + Escape(w.agent) +
           "</h2>\n<div class=\"agent\">\n";
    // The agent photo's alt names the agent when a name is set, otherwise the generic agentPhoto
    // text.
    std::string agentName = Field(l, RE_AGENT_NAME);
    if (input.agent && !input.agent->widths.empty())
      AppendPicture(out, *input.agent,
                    agentName.empty() ? std::string(w.agentPhoto) : Fill(w.photoOfPerson, {agentName}), "160px",
                    Loading::Lazy, "agent-photo");
    out += "\n<div>\n";
    if (!agentName.empty()) out += "<p class=\"agent-name\">" + Escape(agentName) + "</p>\n";
    if (!Field(l, RE_COMPANY).empty()) out += "<p>" + HtmlText(Trim(l[RE_COMPANY])) + "</p>\n";
    out += "<ul class=\"contact\">\n";
    // A number is written only when the field has text. It becomes a tel: link only when TelTarget
    // finds digits; the office line comes before the direct line here.
    auto phone = [&](std::string_view label, FieldId id) {
      std::string shown = Field(l, id), target = TelTarget(l[id]);
      if (shown.empty()) return;
      if (target.empty())
        out += "<li>" + Escape(label) + ": " + Escape(shown) + "</li>\n";
      else
        out += "<li><a href=\"tel:" + target + "\">" + Escape(label) + ": " + Escape(shown) + "</a></li>\n";
    };
    phone(w.callOffice, RE_AGENT_OFFICE_PHONE);
    phone(w.callDirect, RE_AGENT_DIRECT_PHONE);
    std::string email = Field(l, RE_AGENT_EMAIL);
    if (!email.empty())
      out += "<li><a href=\"mailto:" + Escape(email) + "\">" + Escape(Fill(w.emailTo, {email})) + "</a></li>\n";
    // The link goes to the WebTarget form, while the visible text shows the address as typed.
    std::string web = WebTarget(l[RE_AGENT_WEBPAGE]);
    if (!web.empty())
      out += "<li><a href=\"" + Escape(web) + "\">" + Escape(Fill(w.visitWeb, {Field(l, RE_AGENT_WEBPAGE)})) +
             "</a></li>\n";
    if (!Field(l, RE_AGENT_FAX).empty())
      out += "<li>" + Escape(w.fax) + ": " + Escape(Field(l, RE_AGENT_FAX)) + "</li>\n";
    out += "</ul>\n</div>\n</div>\n";
    // The information title and text are optional and independent. The text keeps its line breaks
    // through HtmlText.
    std::string infoTitle = Field(l, RE_AGENT_INFO_TITLE), info = Trim(l[RE_AGENT_INFORMATION]);
    if (!infoTitle.empty()) out += "<h3>" + Escape(infoTitle) + "</h3>\n";
    if (!info.empty()) out += "<p class=\"ml\">" + HtmlText(info) + "</p>\n";
    out += "</section>\n";
  }
  out += "</main>\n<footer><p>" + Escape(title) + "</p>";
  // On paper a QR code leads back to the page.
  if (!pageUrl.empty()) {
    // The QR code is made only with a known page address and is written only when QrSvg returns
    // markup.
    const std::string qr = QrSvg(pageUrl, Escape(w.scanQr), "qr");
    if (!qr.empty())
      out += "<div class=\"print-qr\">" + qr + "<p>" + Escape(w.scanQr) + ": " + Escape(pageUrl) + "</p></div>";
  }
  out += "</footer>\n";

  // On phones the agent stays a thumb away: call, text, e-mail.
  if (callBar) {
    out += "<aside class=\"callbar\" aria-label=\"" + Escape(w.contactAgent) + "\">";
    // Calling and texting use the same number, the direct line first, as chosen above.
    if (!callTarget.empty())
      out += "<a href=\"tel:" + callTarget + "\">" + Escape(w.call) + "</a><a href=\"sms:" + callTarget + "\">" +
             Escape(w.text) + "</a>";
    if (!mailTarget.empty()) out += "<a href=\"mailto:" + Escape(mailTarget) + "\">" + Escape(w.email) + "</a>";
    out += "</aside>\n";
  }

  // The viewer dialog is written once at the end of the body. Its figure starts empty, and the
  // data-go and data-zoom buttons hold steps of -1 and 1.
  out += "<dialog id=\"viewer\" aria-label=\"" + Escape(w.enlarged) +
         "\">\n<div class=\"viewer-bar\"><button type=\"button\" data-go=\"-1\" aria-label=\"" + Escape(w.previous) +
         "\">&#8249;</button><span id=\"viewer-count\"></span><button type=\"button\" data-go=\"1\" aria-label=\"" +
         Escape(w.next) + "\">&#8250;</button><button type=\"button\" data-zoom=\"-1\" aria-label=\"" +
         Escape(w.zoomOut) + "\">&#8722;</button><button type=\"button\" data-zoom=\"1\" aria-label=\"" +
         Escape(w.zoomIn) + "\">+</button><button type=\"button\" id=\"viewer-close\" aria-label=\"" +
         Escape(w.close) + "\">&#215;</button></div>\n<figure id=\"viewer-figure\"></figure>\n</dialog>\n";
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace domicra::site::modern
