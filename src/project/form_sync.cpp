/*
 * Copies the listing between the main window and the document, in both directions. kBoxes maps
 * each field, by its position in FieldId order, to the control that shows it. BoxOf and IsBoxField
 * use that table to decide which fields travel through text boxes. CaptureWindow reads those boxes
 * and the virtual tour check box into the listing, and rewrites the colour into plain decimal
 * form. ShowListing pushes the same boxes back and turns the colour number into at most one
 * checked menu item. Fields without a box are never touched in either direction.
 */
#include "project/form_sync.h"

#include "platform/text.h"

#include <climits>

namespace domicra {

namespace {

// The box of each field, in file order.
constexpr std::array<ControlId, kFieldCount> kBoxes = {
    ControlId::Company,           // RE_COMPANY
    ControlId::AgentName,         // RE_AGENT_NAME
    ControlId::AgentPhoto,        // RE_AGENT_PHOTO
    ControlId::AgentEmail,        // RE_AGENT_EMAIL
    ControlId::AgentWebPage,      // RE_AGENT_WEBPAGE
    ControlId::AgentOfficePhone,  // RE_AGENT_OFFICE_PHONE
    ControlId::AgentDirectPhone,  // RE_AGENT_DIRECT_PHONE
    ControlId::AgentFax,          // RE_AGENT_FAX
    ControlId::AgentInfoTitle,    // RE_AGENT_INFO_TITLE
    ControlId::AgentInformation,  // RE_AGENT_INFORMATION
    ControlId::ObjectName,        // RE_OBJECT_NAME
    ControlId::ObjectAddress,     // RE_OBJECT_ADDRESS
    ControlId::ObjectType,        // RE_OBJECT_TYPE
    ControlId::Price,             // RE_OBJECT_PRICE
    ControlId::InterestRate,      // RE_OBJECT_INTERESTRATE
    ControlId::DownPayment,       // RE_OBJECT_DOWNPAYMENT
    ControlId::Mls,               // RE_OBJECT_MLS
    ControlId::MlsName,           // RE_OBJECT_MLS_NAME
    ControlId::Bedrooms,          // RE_OBJECT_BEDROOMS
    ControlId::BedroomsName,      // RE_OBJECT_BEDROOMS_NAME
    ControlId::Bathrooms,         // RE_OBJECT_BATHROOMS
    ControlId::BathroomsName,     // RE_OBJECT_BATHROOMS_NAME
    ControlId::Sqft,              // RE_OBJECT_SQFT
    ControlId::SqftName,          // RE_OBJECT_SQFT_NAME
    ControlId::LotSize,           // RE_OBJECT_LOTSIZE
    ControlId::LotSizeName,       // RE_OBJECT_LOTSIZE_NAME
    ControlId::YearBuilt,         // RE_OBJECT_YEAR_BUILD
    ControlId::Fireplace,         // RE_OBJECT_FIREPLACE
    ControlId::FireplaceName,     // RE_OBJECT_FIREPLACE_NAME
    ControlId::Garage,            // RE_OBJECT_GARAGE
    ControlId::GarageName,        // RE_OBJECT_GARAGE_NAME
    ControlId::Roof,              // RE_OBJECT_ROOF
    ControlId::RoofName,          // RE_OBJECT_ROOF_NAME
    ControlId::Heat,              // RE_OBJECT_HEAT
    ControlId::HeatName,          // RE_OBJECT_HEAT_NAME
    ControlId::Taxes,             // RE_OBJECT_TAXES
    ControlId::Floors,            // RE_OBJECT_FLOORS
    ControlId::FloorsName,        // RE_OBJECT_FLOORS_NAME
    ControlId::Interior,          // RE_OBJECT_INTERIOR
    ControlId::Exterior,          // RE_OBJECT_EXTERIOR
    ControlId::ExteriorName,      // RE_OBJECT_EXTERIOR_NAME
    ControlId::Site,              // RE_OBJECT_SITE
    ControlId::Views,             // RE_OBJECT_VIEWS
    ControlId::Comments,          // RE_OBJECT_COMMENTS
    ControlId::Area,              // RE_OBJECT_AREA
    ControlId::TitleImage,        // RE_OBJECT_TITLEIMAGE
    ControlId::Plan,              // RE_OBJECT_PLAN
    ControlId::Additional1,       // RE_OBJECT_DOP1
    ControlId::None,              // RE_OBJECT_COM1
    ControlId::Additional1Name,   // RE_OBJECT_DOP_NAME1
    ControlId::Additional2,       // RE_OBJECT_DOP2
    ControlId::None,              // RE_OBJECT_COM2
    ControlId::Additional2Name,   // RE_OBJECT_DOP_NAME2
    ControlId::Additional3,       // RE_OBJECT_DOP3
    ControlId::None,              // RE_OBJECT_COM3
    ControlId::Additional3Name,   // RE_OBJECT_DOP_NAME3
    ControlId::Additional4,       // RE_OBJECT_DOP4
    ControlId::None,              // RE_OBJECT_COM4
    ControlId::Additional4Name,   // RE_OBJECT_DOP_NAME4
    ControlId::Additional5,       // RE_OBJECT_DOP5
    ControlId::None,              // RE_OBJECT_COM5
    ControlId::Additional5Name,   // RE_OBJECT_DOP_NAME5
    ControlId::VirtualTour,       // RE_VIRTUAL_TOUR
    ControlId::None,              // RE_HTML_COLOR
};

// Keeps a parsed number inside int range so later int conversions cannot overflow; for example,
// 5000000000 becomes INT_MAX.
std::int64_t ClampToInt(std::int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v; }
}  // namespace

// Indexes kBoxes by the field's number, so the table must list exactly one entry per field, in
// FieldId order.
ControlId BoxOf(FieldId id) { return kBoxes[static_cast<std::size_t>(id)]; }

// Fields mapped to None (the picture comments and the colour) and Flag fields, such as the virtual
// tour with its check box, are left out of the text-box loops.
bool IsBoxField(FieldId id) { return BoxOf(id) != ControlId::None && Info(id).kind != FieldKind::Flag; }

// Decides by field kind alone and does not consult kBoxes.
bool IsValueBoxField(FieldId id) {
  FieldKind k = Info(id).kind;
  return k == FieldKind::Text || k == FieldKind::MultiLine || k == FieldKind::Picture;
}

// Writes straight into document.listing; the saved copy is untouched, so Changed() reports
// whatever the window altered.
void CaptureWindow(ListingDocument& document, FormWindow& form) {
  Listing& target = document.listing;
  for (int i = 0; i < kFieldCount; ++i) {
    auto id = static_cast<FieldId>(i);
    if (IsBoxField(id)) target[id] = form.BoxText(BoxOf(id));
  }
  // The check box state is stored as a decimal number rather than as box text.
  target[RE_VIRTUAL_TOUR] = DecimalForm(form.CheckState(ControlId::VirtualTour));
  // The colour as the window shows it: " 5" is saved as "5".
  target[RE_HTML_COLOR] = DecimalForm(ClampToInt(DecimalValue(target[RE_HTML_COLOR])));
}

// Reverses CaptureWindow for the same set of fields; the document is only read.
void ShowListing(const ListingDocument& document, FormWindow& form) {
  const Listing& l = document.listing;
  for (int i = 0; i < kFieldCount; ++i) {
    auto id = static_cast<FieldId>(i);
    if (IsBoxField(id)) form.SetBoxText(BoxOf(id), l[id]);
  }
  // Parsed and clamped the same way CaptureWindow stores it, so the value shown here matches what
  // a capture saves.
  std::int64_t colour = ClampToInt(DecimalValue(l[RE_HTML_COLOR]));
  // Clears every colour item first, so at most one stays checked and an out-of-range colour shows
  // none.
  for (ControlId item : kColourItems) form.SetMenuChecked(item, false);
  if (colour >= 0 && colour < kColourItemCount) form.SetMenuChecked(ColourItem(static_cast<int>(colour)), true);
  // Clamped to int range before the cast, so a huge stored number cannot overflow the conversion.
  form.SetCheckState(ControlId::VirtualTour, static_cast<int>(ClampToInt(DecimalValue(l[RE_VIRTUAL_TOUR]))));
}

}  // namespace domicra
