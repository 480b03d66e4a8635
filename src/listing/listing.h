// The listing being edited: 64 texts named by their project-file keys, in file order.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace domicra {

enum class FieldKind { Text, MultiLine, Label, Picture, Comment, Flag, Colour };

// Field numbers in file order (0-based); the names are the project-file keys.
enum FieldId : int {
  RE_COMPANY,
  RE_AGENT_NAME,
  RE_AGENT_PHOTO,
  RE_AGENT_EMAIL,
  RE_AGENT_WEBPAGE,
  RE_AGENT_OFFICE_PHONE,
  RE_AGENT_DIRECT_PHONE,
  RE_AGENT_FAX,
  RE_AGENT_INFO_TITLE,
  RE_AGENT_INFORMATION,
  RE_OBJECT_NAME,
  RE_OBJECT_ADDRESS,
  RE_OBJECT_TYPE,
  RE_OBJECT_PRICE,
  RE_OBJECT_INTERESTRATE,
  RE_OBJECT_DOWNPAYMENT,
  RE_OBJECT_MLS,
  RE_OBJECT_MLS_NAME,
  RE_OBJECT_BEDROOMS,
  RE_OBJECT_BEDROOMS_NAME,
  RE_OBJECT_BATHROOMS,
  RE_OBJECT_BATHROOMS_NAME,
  RE_OBJECT_SQFT,
  RE_OBJECT_SQFT_NAME,
  RE_OBJECT_LOTSIZE,
  RE_OBJECT_LOTSIZE_NAME,
  RE_OBJECT_YEAR_BUILD,
  RE_OBJECT_FIREPLACE,
  RE_OBJECT_FIREPLACE_NAME,
  RE_OBJECT_GARAGE,
  RE_OBJECT_GARAGE_NAME,
  RE_OBJECT_ROOF,
  RE_OBJECT_ROOF_NAME,
  RE_OBJECT_HEAT,
  RE_OBJECT_HEAT_NAME,
  RE_OBJECT_TAXES,
  RE_OBJECT_FLOORS,
  RE_OBJECT_FLOORS_NAME,
  RE_OBJECT_INTERIOR,
  RE_OBJECT_EXTERIOR,
  RE_OBJECT_EXTERIOR_NAME,
  RE_OBJECT_SITE,
  RE_OBJECT_VIEWS,
  RE_OBJECT_COMMENTS,
  RE_OBJECT_AREA,
  RE_OBJECT_TITLEIMAGE,
  RE_OBJECT_PLAN,
  RE_OBJECT_DOP1,
  RE_OBJECT_COM1,
  RE_OBJECT_DOP_NAME1,
  RE_OBJECT_DOP2,
  RE_OBJECT_COM2,
  RE_OBJECT_DOP_NAME2,
  RE_OBJECT_DOP3,
  RE_OBJECT_COM3,
  RE_OBJECT_DOP_NAME3,
  RE_OBJECT_DOP4,
  RE_OBJECT_COM4,
  RE_OBJECT_DOP_NAME4,
  RE_OBJECT_DOP5,
  RE_OBJECT_COM5,
  RE_OBJECT_DOP_NAME5,
  RE_VIRTUAL_TOUR,
  RE_HTML_COLOR,
};

inline constexpr int kFieldCount = 64;

struct FieldInfo {
  const char* key;  // project-file key without "##"
  FieldKind kind;
  const char* defaultLabel;  // label fields only, else nullptr
};

// The field table in file order.
extern const std::array<FieldInfo, kFieldCount> kFields;

inline const FieldInfo& Info(FieldId id) { return kFields[static_cast<size_t>(id)]; }

// Field of a key ("RE_COMPANY", without "##"); case counts.
std::optional<FieldId> FieldByKey(std::string_view key);

// Settings beyond the 64 fields. The project file stores each as a "##KEY = value" line after
// RE_HTML_COLOR, written only when set, so files without them stay as they were.
enum class Extension : int {
  SiteStyle,    // "classic" or "modern"
  SiteAddress,  // the site's public address, https://...
  Unbranded,    // "1": pages and flyer leave out the agent's details
  PublishTo,    // where Publish uploads the site, without secrets
  Currency,     // ISO 4217 code of the price ("EUR"); unset: the system's, else USD
  OpenHouse,    // up to four "YYYY-MM-DDTHH:MM/HH:MM" local intervals separated by "; "
  TourUrl,      // an https:// tour or video the modern page embeds on request
  Geo,          // "lat,lon" in decimal degrees, for the map link and the search data
  SiteLanguage, // language of the modern page's own texts: "en", "de", "es" or "fr"
};

inline constexpr int kExtensionCount = 9;

// Project-file keys of the extensions (without "##"), in the order they are written.
extern const std::array<const char*, kExtensionCount> kExtensionKeys;

// Extension of a key ("DOMICRA_SITE_STYLE", without "##"); case counts.
std::optional<Extension> ExtensionByKey(std::string_view key);

// A "##DOMICRA_..." line this version does not know (a newer version's setting), kept as read.
struct UnknownExtensionLine {
  int after = -1;    // the extension whose line it followed in the file, -1 when none
  std::string text;  // the whole line, without its line end
  bool operator==(const UnknownExtensionLine&) const = default;
};

// The prefix of the extension keys, old and new.
inline constexpr std::string_view kExtensionKeyPrefix = "DOMICRA_";

struct Listing {
  std::array<std::string, kFieldCount> values;
  std::array<std::string, kExtensionCount> extensions;  // empty: not set
  std::vector<UnknownExtensionLine> unknownLines;       // in file order, written back in place

  std::string& operator[](Extension e) { return extensions[static_cast<size_t>(e)]; }
  const std::string& operator[](Extension e) const { return extensions[static_cast<size_t>(e)]; }

  std::string& operator[](FieldId id) { return values[static_cast<size_t>(id)]; }
  const std::string& operator[](FieldId id) const { return values[static_cast<size_t>(id)]; }
  bool operator==(const Listing&) const = default;
};

// The 16 label fields with their defaults, in the order the reset command sets them.
inline constexpr std::array<FieldId, 16> kLabelFields = {
    RE_OBJECT_SQFT_NAME,      RE_OBJECT_MLS_NAME,      RE_OBJECT_FLOORS_NAME,    RE_OBJECT_EXTERIOR_NAME,
    RE_OBJECT_HEAT_NAME,      RE_OBJECT_GARAGE_NAME,   RE_OBJECT_FIREPLACE_NAME, RE_OBJECT_LOTSIZE_NAME,
    RE_OBJECT_BATHROOMS_NAME, RE_OBJECT_BEDROOMS_NAME, RE_OBJECT_ROOF_NAME,      RE_OBJECT_DOP_NAME1,
    RE_OBJECT_DOP_NAME2,      RE_OBJECT_DOP_NAME3,     RE_OBJECT_DOP_NAME4,      RE_OBJECT_DOP_NAME5,
};

// The nine picture slots in slot order: agent photo, area, title picture, plan, additional 1..5.
inline constexpr std::array<FieldId, 9> kImageSlotFields = {
    RE_AGENT_PHOTO, RE_OBJECT_AREA, RE_OBJECT_TITLEIMAGE, RE_OBJECT_PLAN, RE_OBJECT_DOP1,
    RE_OBJECT_DOP2, RE_OBJECT_DOP3, RE_OBJECT_DOP4,       RE_OBJECT_DOP5,
};

// Path, comment and name of additional picture n (1..5).
inline constexpr FieldId AdditionalPicture(int n) { return static_cast<FieldId>(RE_OBJECT_DOP1 + 3 * (n - 1)); }
inline constexpr FieldId AdditionalComment(int n) { return static_cast<FieldId>(RE_OBJECT_COM1 + 3 * (n - 1)); }
inline constexpr FieldId AdditionalName(int n) { return static_cast<FieldId>(RE_OBJECT_DOP_NAME1 + 3 * (n - 1)); }

// Puts the 16 default label texts into the listing; other fields stay.
void SetDefaultLabels(Listing& listing);

// The page colour RE_HTML_COLOR names, 0..6; -1 for any other value.
int PageColourIndex(const Listing& listing);

// The extension settings as every run reads them: the modern style chosen, the agent left out.
bool ModernStyleChosen(const Listing& listing);
bool Unbranded(const Listing& listing);

}  // namespace domicra
