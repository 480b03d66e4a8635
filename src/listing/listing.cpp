#include "listing/listing.h"

namespace domicra {

namespace {
using K = FieldKind;
}

const std::array<FieldInfo, kFieldCount> kFields = {{
    {"RE_COMPANY", K::Text, 1005, nullptr},
    {"RE_AGENT_NAME", K::Text, 1009, nullptr},
    {"RE_AGENT_PHOTO", K::Picture, 1011, nullptr},
    {"RE_AGENT_EMAIL", K::Text, 1015, nullptr},
    {"RE_AGENT_WEBPAGE", K::Text, 1013, nullptr},
    {"RE_AGENT_OFFICE_PHONE", K::Text, 1019, nullptr},
    {"RE_AGENT_DIRECT_PHONE", K::Text, 1017, nullptr},
    {"RE_AGENT_FAX", K::Text, 1021, nullptr},
    {"RE_AGENT_INFO_TITLE", K::Text, 1023, nullptr},
    {"RE_AGENT_INFORMATION", K::MultiLine, 1025, nullptr},
    {"RE_OBJECT_NAME", K::Text, 1029, nullptr},
    {"RE_OBJECT_ADDRESS", K::Text, 1031, nullptr},
    {"RE_OBJECT_TYPE", K::Text, 1034, nullptr},
    {"RE_OBJECT_PRICE", K::Text, 1036, nullptr},
    {"RE_OBJECT_INTERESTRATE", K::Text, 1038, nullptr},
    {"RE_OBJECT_DOWNPAYMENT", K::Text, 1040, nullptr},
    {"RE_OBJECT_MLS", K::Text, 1048, nullptr},
    {"RE_OBJECT_MLS_NAME", K::Label, 1047, " MLS ID"},
    {"RE_OBJECT_BEDROOMS", K::Text, 1052, nullptr},
    {"RE_OBJECT_BEDROOMS_NAME", K::Label, 1051, " Bedrooms"},
    {"RE_OBJECT_BATHROOMS", K::Text, 1050, nullptr},
    {"RE_OBJECT_BATHROOMS_NAME", K::Label, 1049, " Bathrooms"},
    {"RE_OBJECT_SQFT", K::Text, 1058, nullptr},
    {"RE_OBJECT_SQFT_NAME", K::Label, 1057, " SQFT"},
    {"RE_OBJECT_LOTSIZE", K::Text, 1060, nullptr},
    {"RE_OBJECT_LOTSIZE_NAME", K::Label, 1059, " Lot size"},
    {"RE_OBJECT_YEAR_BUILD", K::Text, 1056, nullptr},
    {"RE_OBJECT_FIREPLACE", K::Text, 1054, nullptr},
    {"RE_OBJECT_FIREPLACE_NAME", K::Label, 1053, " Fareplace"},
    {"RE_OBJECT_GARAGE", K::Text, 1064, nullptr},
    {"RE_OBJECT_GARAGE_NAME", K::Label, 1063, " Garage"},
    {"RE_OBJECT_ROOF", K::Text, 1078, nullptr},
    {"RE_OBJECT_ROOF_NAME", K::Label, 1077, " Roof"},
    {"RE_OBJECT_HEAT", K::Text, 1066, nullptr},
    {"RE_OBJECT_HEAT_NAME", K::Label, 1065, " Heat"},
    {"RE_OBJECT_TAXES", K::Text, 1062, nullptr},
    {"RE_OBJECT_FLOORS", K::Text, 1104, nullptr},
    {"RE_OBJECT_FLOORS_NAME", K::Label, 1105, " Floors"},
    {"RE_OBJECT_INTERIOR", K::Text, 1070, nullptr},
    {"RE_OBJECT_EXTERIOR", K::Text, 1085, nullptr},
    {"RE_OBJECT_EXTERIOR_NAME", K::Label, 1086, " Exterior"},
    {"RE_OBJECT_SITE", K::Text, 1080, nullptr},
    {"RE_OBJECT_VIEWS", K::Text, 1068, nullptr},
    {"RE_OBJECT_COMMENTS", K::MultiLine, 1088, nullptr},
    {"RE_OBJECT_AREA", K::Picture, 1090, nullptr},
    {"RE_OBJECT_TITLEIMAGE", K::Picture, 1092, nullptr},
    {"RE_OBJECT_PLAN", K::Picture, 1094, nullptr},
    {"RE_OBJECT_DOP1", K::Picture, 1096, nullptr},
    {"RE_OBJECT_COM1", K::Comment, 0, nullptr},
    {"RE_OBJECT_DOP_NAME1", K::Label, 1095, "Add.1"},
    {"RE_OBJECT_DOP2", K::Picture, 1098, nullptr},
    {"RE_OBJECT_COM2", K::Comment, 0, nullptr},
    {"RE_OBJECT_DOP_NAME2", K::Label, 1097, "Add.2"},
    {"RE_OBJECT_DOP3", K::Picture, 1701, nullptr},
    {"RE_OBJECT_COM3", K::Comment, 0, nullptr},
    {"RE_OBJECT_DOP_NAME3", K::Label, 1700, "Add.3"},
    {"RE_OBJECT_DOP4", K::Picture, 1703, nullptr},
    {"RE_OBJECT_COM4", K::Comment, 0, nullptr},
    {"RE_OBJECT_DOP_NAME4", K::Label, 1702, "Add.4"},
    {"RE_OBJECT_DOP5", K::Picture, 1705, nullptr},
    {"RE_OBJECT_COM5", K::Comment, 0, nullptr},
    {"RE_OBJECT_DOP_NAME5", K::Label, 1704, "Add.5"},
    {"RE_VIRTUAL_TOUR", K::Flag, 1706, nullptr},
    {"RE_HTML_COLOR", K::Colour, 0, nullptr},
}};

std::optional<FieldId> FieldByKey(std::string_view key) {
  for (int i = 0; i < kFieldCount; ++i)
    if (key == kFields[static_cast<std::size_t>(i)].key) return static_cast<FieldId>(i);
  return std::nullopt;
}

std::optional<FieldId> FieldByControl(int control) {
  if (control == 0) return std::nullopt;
  for (int i = 0; i < kFieldCount; ++i)
    if (kFields[static_cast<std::size_t>(i)].control == control) return static_cast<FieldId>(i);
  return std::nullopt;
}

const std::array<const char*, kExtensionCount> kExtensionKeys = {
    "DOMICRA_SITE_STYLE",
    "DOMICRA_SITE_ADDRESS",
    "DOMICRA_UNBRANDED",
    "DOMICRA_PUBLISH_TO",
};

std::optional<Extension> ExtensionByKey(std::string_view key) {
  for (int i = 0; i < kExtensionCount; ++i)
    if (key == kExtensionKeys[static_cast<size_t>(i)]) return static_cast<Extension>(i);
  return std::nullopt;
}

void SetDefaultLabels(Listing& listing) {
  for (FieldId id : kLabelFields) listing[id] = Info(id).defaultLabel;
}

}  // namespace domicra
