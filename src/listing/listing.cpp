#include "listing/listing.h"

namespace domicra {

namespace {
using K = FieldKind;
}

const std::array<FieldInfo, kFieldCount> kFields = {{
    {"RE_COMPANY", K::Text, ControlId::Company, nullptr},
    {"RE_AGENT_NAME", K::Text, ControlId::AgentName, nullptr},
    {"RE_AGENT_PHOTO", K::Picture, ControlId::AgentPhoto, nullptr},
    {"RE_AGENT_EMAIL", K::Text, ControlId::AgentEmail, nullptr},
    {"RE_AGENT_WEBPAGE", K::Text, ControlId::AgentWebPage, nullptr},
    {"RE_AGENT_OFFICE_PHONE", K::Text, ControlId::AgentOfficePhone, nullptr},
    {"RE_AGENT_DIRECT_PHONE", K::Text, ControlId::AgentDirectPhone, nullptr},
    {"RE_AGENT_FAX", K::Text, ControlId::AgentFax, nullptr},
    {"RE_AGENT_INFO_TITLE", K::Text, ControlId::AgentInfoTitle, nullptr},
    {"RE_AGENT_INFORMATION", K::MultiLine, ControlId::AgentInformation, nullptr},
    {"RE_OBJECT_NAME", K::Text, ControlId::ObjectName, nullptr},
    {"RE_OBJECT_ADDRESS", K::Text, ControlId::ObjectAddress, nullptr},
    {"RE_OBJECT_TYPE", K::Text, ControlId::ObjectType, nullptr},
    {"RE_OBJECT_PRICE", K::Text, ControlId::Price, nullptr},
    {"RE_OBJECT_INTERESTRATE", K::Text, ControlId::InterestRate, nullptr},
    {"RE_OBJECT_DOWNPAYMENT", K::Text, ControlId::DownPayment, nullptr},
    {"RE_OBJECT_MLS", K::Text, ControlId::Mls, nullptr},
    {"RE_OBJECT_MLS_NAME", K::Label, ControlId::MlsName, " MLS ID"},
    {"RE_OBJECT_BEDROOMS", K::Text, ControlId::Bedrooms, nullptr},
    {"RE_OBJECT_BEDROOMS_NAME", K::Label, ControlId::BedroomsName, " Bedrooms"},
    {"RE_OBJECT_BATHROOMS", K::Text, ControlId::Bathrooms, nullptr},
    {"RE_OBJECT_BATHROOMS_NAME", K::Label, ControlId::BathroomsName, " Bathrooms"},
    {"RE_OBJECT_SQFT", K::Text, ControlId::Sqft, nullptr},
    {"RE_OBJECT_SQFT_NAME", K::Label, ControlId::SqftName, " SQFT"},
    {"RE_OBJECT_LOTSIZE", K::Text, ControlId::LotSize, nullptr},
    {"RE_OBJECT_LOTSIZE_NAME", K::Label, ControlId::LotSizeName, " Lot size"},
    {"RE_OBJECT_YEAR_BUILD", K::Text, ControlId::YearBuilt, nullptr},
    {"RE_OBJECT_FIREPLACE", K::Text, ControlId::Fireplace, nullptr},
    {"RE_OBJECT_FIREPLACE_NAME", K::Label, ControlId::FireplaceName, " Fareplace"},
    {"RE_OBJECT_GARAGE", K::Text, ControlId::Garage, nullptr},
    {"RE_OBJECT_GARAGE_NAME", K::Label, ControlId::GarageName, " Garage"},
    {"RE_OBJECT_ROOF", K::Text, ControlId::Roof, nullptr},
    {"RE_OBJECT_ROOF_NAME", K::Label, ControlId::RoofName, " Roof"},
    {"RE_OBJECT_HEAT", K::Text, ControlId::Heat, nullptr},
    {"RE_OBJECT_HEAT_NAME", K::Label, ControlId::HeatName, " Heat"},
    {"RE_OBJECT_TAXES", K::Text, ControlId::Taxes, nullptr},
    {"RE_OBJECT_FLOORS", K::Text, ControlId::Floors, nullptr},
    {"RE_OBJECT_FLOORS_NAME", K::Label, ControlId::FloorsName, " Floors"},
    {"RE_OBJECT_INTERIOR", K::Text, ControlId::Interior, nullptr},
    {"RE_OBJECT_EXTERIOR", K::Text, ControlId::Exterior, nullptr},
    {"RE_OBJECT_EXTERIOR_NAME", K::Label, ControlId::ExteriorName, " Exterior"},
    {"RE_OBJECT_SITE", K::Text, ControlId::Site, nullptr},
    {"RE_OBJECT_VIEWS", K::Text, ControlId::Views, nullptr},
    {"RE_OBJECT_COMMENTS", K::MultiLine, ControlId::Comments, nullptr},
    {"RE_OBJECT_AREA", K::Picture, ControlId::Area, nullptr},
    {"RE_OBJECT_TITLEIMAGE", K::Picture, ControlId::TitleImage, nullptr},
    {"RE_OBJECT_PLAN", K::Picture, ControlId::Plan, nullptr},
    {"RE_OBJECT_DOP1", K::Picture, ControlId::Additional1, nullptr},
    {"RE_OBJECT_COM1", K::Comment, ControlId::None, nullptr},
    {"RE_OBJECT_DOP_NAME1", K::Label, ControlId::Additional1Name, "Add.1"},
    {"RE_OBJECT_DOP2", K::Picture, ControlId::Additional2, nullptr},
    {"RE_OBJECT_COM2", K::Comment, ControlId::None, nullptr},
    {"RE_OBJECT_DOP_NAME2", K::Label, ControlId::Additional2Name, "Add.2"},
    {"RE_OBJECT_DOP3", K::Picture, ControlId::Additional3, nullptr},
    {"RE_OBJECT_COM3", K::Comment, ControlId::None, nullptr},
    {"RE_OBJECT_DOP_NAME3", K::Label, ControlId::Additional3Name, "Add.3"},
    {"RE_OBJECT_DOP4", K::Picture, ControlId::Additional4, nullptr},
    {"RE_OBJECT_COM4", K::Comment, ControlId::None, nullptr},
    {"RE_OBJECT_DOP_NAME4", K::Label, ControlId::Additional4Name, "Add.4"},
    {"RE_OBJECT_DOP5", K::Picture, ControlId::Additional5, nullptr},
    {"RE_OBJECT_COM5", K::Comment, ControlId::None, nullptr},
    {"RE_OBJECT_DOP_NAME5", K::Label, ControlId::Additional5Name, "Add.5"},
    {"RE_VIRTUAL_TOUR", K::Flag, ControlId::VirtualTour, nullptr},
    {"RE_HTML_COLOR", K::Colour, ControlId::None, nullptr},
}};

std::optional<FieldId> FieldByKey(std::string_view key) {
  for (int i = 0; i < kFieldCount; ++i)
    if (key == kFields[static_cast<std::size_t>(i)].key) return static_cast<FieldId>(i);
  return std::nullopt;
}

std::optional<FieldId> FieldByControl(ControlId control) {
  if (control == ControlId::None) return std::nullopt;
  for (int i = 0; i < kFieldCount; ++i)
    if (kFields[static_cast<std::size_t>(i)].control == control) return static_cast<FieldId>(i);
  return std::nullopt;
}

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

std::optional<Extension> ExtensionByKey(std::string_view key) {
  for (int i = 0; i < kExtensionCount; ++i)
    if (key == kExtensionKeys[static_cast<size_t>(i)]) return static_cast<Extension>(i);
  return std::nullopt;
}

void SetDefaultLabels(Listing& listing) {
  for (FieldId id : kLabelFields) listing[id] = Info(id).defaultLabel;
}

}  // namespace domicra
