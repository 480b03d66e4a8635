// The modern listing page: one HTML5 page in UTF-8 for phones and desktops, its style sheet and script.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/listing.h"
#include "site/modern/extras.h"
#include "site/modern/numbers.h"

namespace domicra::site::modern {

inline constexpr char kStyleSheetName[] = "style.css";
inline constexpr char kScriptName[] = "script.js";
inline constexpr char kPictureFolder[] = "images";

// One picture as the page offers it: the stem of its files in images/ (stem-WIDTH.webp/.jpg), the
// upright size of its largest version and the widths that exist.
struct PagePicture {
  std::string stem;
  int width = 0;
  int height = 0;
  std::vector<int> widths;
  int number = 0;  // its place in the gallery, from 1 (the title photo); 0 outside it
};

struct PageInput {
  int htmlColorIndex = 0;
  std::string mainPageName;  // file name of the page, for the canonical address
  std::string siteAddress;   // public address of the page's folder (https://...), or empty
  bool unbranded = false;    // leave out the agent's details
  std::string currency;      // the listing's ISO 4217 currency, empty when it sets none
  std::string defaultCurrency = "USD";  // used when neither the listing nor its price names one
  std::optional<PagePicture> title, agent, area, plan;
  std::vector<std::pair<int, PagePicture>> additional;  // additional picture number 1..5 and picture
  bool flyer = false;  // the run wrote flyer.pdf beside the page
};

inline constexpr char kFlyerName[] = "flyer.pdf";

// The page, UTF-8.
std::string PageText(const Listing& listing, const PageInput& input);
std::string_view StyleSheetText();
std::string_view ScriptText();

// Pieces the page is made of, usable on their own.

// Windows-1252 text as UTF-8 HTML text: & < > " ' escaped, control characters other than line
// breaks and tabs left out, line breaks as "\n".
std::string HtmlText(std::string_view cp1252);

// The alt text of a picture: its name and comment; "Photo N of OBJECT NAME" when both are empty.
// Names still holding their default ("Add.1") count as empty. UTF-8.
std::string AltText(std::string_view name, std::string_view comment, int number, std::string_view objectName,
                    Language language = Language::En);

// The page's accent colour from HtmlColorIndex ("#ffffe0" ...; a light default for other indexes),
// and colours for text and links that reach a contrast of 4.5 on it and on white.
struct Palette {
  std::string accent, text, link;
};
Palette PaletteFor(int htmlColorIndex);
// WCAG contrast ratio of two "#rrggbb" colours.
double ContrastRatio(std::string_view a, std::string_view b);

// The schema.org RealEstateListing of the page as JSON, safe inside a script element.
std::string JsonLd(const Listing& listing, const PageInput& input);

// The site address (Windows-1252, as the project holds it) as the ASCII address of its folder,
// ending in "/"; empty when the address parser refuses it.
std::string SiteFolderAddress(std::string_view address);
// A site address typed in UTF-8 as the project keeps it (Windows-1252): the trimmed text, or its
// ASCII form when Windows-1252 cannot hold it. nullopt with the reason when the parser refuses it.
std::optional<std::string> SiteAddressSetting(std::string_view utf8, std::string* reason);

}  // namespace domicra::site::modern
