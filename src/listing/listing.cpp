/*
 * Holds the table of the 64 listing fields in file order, with each field's kind and the default
 * text of label fields, and the nine extension keys. Key lookups walk these tables from the start
 * and turn the index they find into the field or extension number. The remaining functions read
 * single settings from a Listing: the page colour number, the style choice and the unbranded flag.
 */
#include "listing/listing.h"

#include "platform/text.h"

namespace domicra {

namespace {
using K = FieldKind;
}

// Entries must follow the order of FieldId, because Info and FieldByKey turn an index straight
// into a FieldId. The array's size stops the table from holding more than kFieldCount entries.
// Only Label entries carry a default text, and SetDefaultLabels copies it in.
const std::array<FieldInfo, kFieldCount> kFields = {{
    {"RE_COMPANY", K::Text, nullptr},
    {"RE_AGENT_NAME", K::Text, nullptr},
    {"RE_AGENT_PHOTO", K::Picture, nullptr},
    {"RE_AGENT_EMAIL", K::Text, nullptr},
    {"RE_AGENT_WEBPAGE", K::Text, nullptr},
    {"RE_AGENT_OFFICE_PHONE", K::Text, nullptr},
    {"RE_AGENT_DIRECT_PHONE", K::Text, nullptr},
    {"RE_AGENT_FAX", K::Text, nullptr},
    {"RE_AGENT_INFO_TITLE", K::Text, nullptr},
    {"RE_AGENT_INFORMATION", K::MultiLine, nullptr},
    {"RE_OBJECT_NAME", K::Text, nullptr},
    {"RE_OBJECT_ADDRESS", K::Text, nullptr},
    {"RE_OBJECT_TYPE", K::Text, nullptr},
    {"RE_OBJECT_PRICE", K::Text, nullptr},
    {"RE_OBJECT_INTERESTRATE", K::Text, nullptr},
    {"RE_OBJECT_DOWNPAYMENT", K::Text, nullptr},
    {"RE_OBJECT_MLS", K::Text, nullptr},
    {"RE_OBJECT_MLS_NAME", K::Label, " MLS ID"},
    {"RE_OBJECT_BEDROOMS", K::Text, nullptr},
    {"RE_OBJECT_BEDROOMS_NAME", K::Label, " Bedrooms"},
    {"RE_OBJECT_BATHROOMS", K::Text, nullptr},
    {"RE_OBJECT_BATHROOMS_NAME", K::Label, " Bathrooms"},
    {"RE_OBJECT_SQFT", K::Text, nullptr},
    {"RE_OBJECT_SQFT_NAME", K::Label, " SQFT"},
    {"RE_OBJECT_LOTSIZE", K::Text, nullptr},
    {"RE_OBJECT_LOTSIZE_NAME", K::Label, " Lot size"},
    {"RE_OBJECT_YEAR_BUILD", K::Text, nullptr},
    {"RE_OBJECT_FIREPLACE", K::Text, nullptr},
    {"RE_OBJECT_FIREPLACE_NAME", K::Label, " Fareplace"},
    {"RE_OBJECT_GARAGE", K::Text, nullptr},
    {"RE_OBJECT_GARAGE_NAME", K::Label, " Garage"},
    {"RE_OBJECT_ROOF", K::Text, nullptr},
    {"RE_OBJECT_ROOF_NAME", K::Label, " Roof"},
    {"RE_OBJECT_HEAT", K::Text, nullptr},
    {"RE_OBJECT_HEAT_NAME", K::Label, " Heat"},
    {"RE_OBJECT_TAXES", K::Text, nullptr},
    {"RE_OBJECT_FLOORS", K::Text, nullptr},
    {"RE_OBJECT_FLOORS_NAME", K::Label, " Floors"},
    {"RE_OBJECT_INTERIOR", K::Text, nullptr},
    {"RE_OBJECT_EXTERIOR", K::Text, nullptr},
    {"RE_OBJECT_EXTERIOR_NAME", K::Label, " Exterior"},
    {"RE_OBJECT_SITE", K::Text, nullptr},
    {"RE_OBJECT_VIEWS", K::Text, nullptr},
    {"RE_OBJECT_COMMENTS", K::MultiLine, nullptr},
    {"RE_OBJECT_AREA", K::Picture, nullptr},
    {"RE_OBJECT_TITLEIMAGE", K::Picture, nullptr},
    {"RE_OBJECT_PLAN", K::Picture, nullptr},
    {"RE_OBJECT_DOP1", K::Picture, nullptr},
    {"RE_OBJECT_COM1", K::Comment, nullptr},
    {"RE_OBJECT_DOP_NAME1", K::Label, "Add.1"},
    {"RE_OBJECT_DOP2", K::Picture, nullptr},
    {"RE_OBJECT_COM2", K::Comment, nullptr},
    {"RE_OBJECT_DOP_NAME2", K::Label, "Add.2"},
    {"RE_OBJECT_DOP3", K::Picture, nullptr},
    {"RE_OBJECT_COM3", K::Comment, nullptr},
    {"RE_OBJECT_DOP_NAME3", K::Label, "Add.3"},
    {"RE_OBJECT_DOP4", K::Picture, nullptr},
    {"RE_OBJECT_COM4", K::Comment, nullptr},
    {"RE_OBJECT_DOP_NAME4", K::Label, "Add.4"},
    {"RE_OBJECT_DOP5", K::Picture, nullptr},
    {"RE_OBJECT_COM5", K::Comment, nullptr},
    {"RE_OBJECT_DOP_NAME5", K::Label, "Add.5"},
    {"RE_VIRTUAL_TOUR", K::Flag, nullptr},
    {"RE_HTML_COLOR", K::Colour, nullptr},
}};

// Exact, case-sensitive comparison against each key in table order. A key that still carries its
// "##" or differs in case finds nothing.
std::optional<FieldId> FieldByKey(std::string_view key) {
  for (int i = 0; i < kFieldCount; ++i)
    if (key == kFields[static_cast<std::size_t>(i)].key) return static_cast<FieldId>(i);
  return std::nullopt;
}

// Indexed by Extension, so this order must match the enum's. It is also the order in which the
// lines are written.
const std::array<const char*, kExtensionCount> kExtensionKeys = {
    "DOMICRA_SITE_STYLE",
    "DOMICRA_SITE_ADDRESS",
    "DOMICRA_UNBRANDED",
    "DOMICRA_PUBLISH_TO",
    "DOMICRA_CURRENCY",
    "DOMICRA_OPEN_HOUSE",
    "DOMICRA_TOUR_URL",
    "DOMICRA_GEO",
    "DOMICRA_SITE_LANGUAGE",
};

// Same linear, case-sensitive search as FieldByKey. The index found is the Extension value.
std::optional<Extension> ExtensionByKey(std::string_view key) {
  for (int i = 0; i < kExtensionCount; ++i)
    if (key == kExtensionKeys[static_cast<size_t>(i)]) return static_cast<Extension>(i);
  return std::nullopt;
}

// Each of the 16 label fields gets its table default, even when the user has changed it.
void SetDefaultLabels(Listing& listing) {
  for (FieldId id : kLabelFields) listing[id] = Info(id).defaultLabel;
}

// The stored text goes through DecimalValue. Any result outside 0..6, such as 7 or a negative
// number, gives -1.
int PageColourIndex(const Listing& listing) {
  const std::int64_t colour = DecimalValue(listing[RE_HTML_COLOR]);
  return colour < 0 || colour > 6 ? -1 : static_cast<int>(colour);
}

// Trimmed and lower-cased before the comparison, so " Modern " and "MODERN" both count. An unset
// style or any other text gives false.
bool ModernStyleChosen(const Listing& listing) { return AsciiLower(Trim(listing[Extension::SiteStyle])) == "modern"; }

// Only the text "1" counts after trimming; "true" or "yes" give false.
bool Unbranded(const Listing& listing) { return Trim(listing[Extension::Unbranded]) == "1"; }

}  // namespace domicra
