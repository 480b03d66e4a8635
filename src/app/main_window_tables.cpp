/*
 * Holds the constant tables the main window is built from. They describe every form control with
 * its kind, caption and geometry, plus the toolbar buttons and dividers, the tooltips, the
 * picture-slot buttons, and the File, Edit, colour and Help menus. The tables sit in an unnamed
 * namespace, so other files reach them only through the spans at the end; rows can change while
 * the span names and element types stay put. Captions are wrapped in QT_TRANSLATE_NOOP under the
 * contexts "domicra::Form" or "domicra::Menu", which only marks them for extraction, so
 * translation must happen where the text is used, with the same context. In the form table a label
 * and its box usually share the second number, and the label's first plus third number gives the
 * box's first, as with Company: 9 + 65 = 74. The last form row has no id and describes a strip 522
 * wide and 20 high across the top, above the frames, which begin at 22.
 */
#include "app/main_window_tables.h"

#include <QCoreApplication>

namespace domicra::window_tables {

namespace {

// clang-format off
constexpr ControlSpec kFormTable[] = {
    {ControlId::CompanyLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " Company"), 9, 33, 65, 10, kPlain, 'A', 0},
    {ControlId::Company, Kind::TextBox, "", 74, 33, 440, 10, kHScroll, 'C', 70},
    {ControlId::AgentNameLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " Realtor"), 9, 43, 65, 10, kPlain, 'A', 0},
    {ControlId::AgentName, Kind::TextBox, "", 74, 43, 440, 10, kPlain, 'C', 70},
    {ControlId::AgentPhotoButton, Kind::Button, QT_TRANSLATE_NOOP("domicra::Form", "Realtor's photo"), 9, 53, 65, 10, kPlain, 0, 0},
    {ControlId::AgentPhoto, Kind::TextBox, "", 74, 53, 440, 10, kHScroll, 0, 0},
    {ControlId::AgentWebPageLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " Web page"), 9, 63, 65, 10, kPlain, 'A', 0},
    {ControlId::AgentWebPage, Kind::TextBox, "", 74, 63, 243, 10, kHScroll, 'C', 50},
    {ControlId::AgentEmailLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " Email"), 317, 63, 38, 10, kPlain, 'A', 0},
    {ControlId::AgentEmail, Kind::TextBox, "", 355, 63, 159, 10, kPlain, 'C', 35},
    {ControlId::AgentDirectPhoneLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " Direct phone"), 9, 73, 65, 10, kPlain, 'A', 0},
    {ControlId::AgentDirectPhone, Kind::TextBox, "", 74, 73, 100, 10, kLowerCase, 'C', 30},
    {ControlId::AgentOfficePhoneLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " Office Phone"), 174, 73, 65, 10, kPlain, 'A', 0},
    {ControlId::AgentOfficePhone, Kind::TextBox, "", 239, 73, 100, 10, kLowerCase, 'C', 30},
    {ControlId::AgentFaxLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " Realtor's Fax"), 339, 73, 65, 10, kPlain, 'A', 0},
    {ControlId::AgentFax, Kind::TextBox, "", 404, 73, 110, 10, kLowerCase, 'C', 30},
    {ControlId::AgentInfoTitleLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " Title of the resume"), 100, 87, 80, 10, kPlain, 'A', 0},
    {ControlId::AgentInfoTitle, Kind::TextBox, "", 180, 87, 334, 10, kPlain, 0, 0},
    {ControlId::AgentInformationLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " Realtor's resume"), 9, 87, 91, 10, kPlain, 'B', 0},
    {ControlId::AgentInformation, Kind::TextBox, "", 9, 97, 505, 18, kMultiLine, 'D', 0},
    {ControlId::ObjectNameLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " Object name"), 9, 129, 65, 10, kPlain, 'A', 0},
    {ControlId::ObjectName, Kind::TextBox, "", 74, 129, 301, 10, kPlain, 0, 0},
    {ControlId::ObjectAddressLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " Address"), 9, 139, 65, 10, kPlain, 'A', 0},
    {ControlId::ObjectAddress, Kind::TextBox, "", 74, 139, 301, 10, kPlain, 0, 0},
    {ControlId::ObjectTypeLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " Type of the object"), 9, 149, 65, 10, kPlain, 'A', 0},
    {ControlId::ObjectType, Kind::TextBox, "", 74, 149, 301, 10, kPlain, 0, 50},
    {ControlId::PriceLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " Prace"), 375, 129, 65, 10, kPlain, 'A', 0},
    {ControlId::Price, Kind::TextBox, "", 440, 129, 74, 10, kCentred, 'E', 15},
    {ControlId::InterestRateLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " Interes Rate %"), 375, 139, 65, 10, kPlain, 'A', 0},
    {ControlId::InterestRate, Kind::TextBox, "", 440, 139, 74, 10, kCentred, 'E', 15},
    {ControlId::DownPaymentLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " Down Payment %"), 375, 149, 65, 10, kPlain, 'A', 0},
    {ControlId::DownPayment, Kind::TextBox, "", 440, 149, 74, 10, kCentred, 'E', 15},
    {ControlId::TaxesLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " Taxes"), 375, 159, 65, 10, kPlain, 'A', 0},
    {ControlId::Taxes, Kind::TextBox, "", 440, 159, 74, 10, kCentred, 'E', 15},
    {ControlId::MlsName, Kind::LabelBox, " MLS ID", 9, 159, 65, 10, kPlain, 'F', 0},
    {ControlId::Mls, Kind::TextBox, "", 74, 159, 85, 10, kPlain, 0, 0},
    {ControlId::YearBuiltLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " Year built"), 160, 159, 60, 10, kPlain, 'A', 0},
    {ControlId::YearBuilt, Kind::TextBox, "", 220, 159, 89, 10, kPlain, 0, 10},
    {ControlId::ViewsLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " Views"), 310, 159, 45, 10, kPlain, 'A', 0},
    {ControlId::Views, Kind::TextBox, "", 355, 159, 20, 10, kPlain, 0, 0},
    {ControlId::SqftName, Kind::LabelBox, " SQFT", 9, 169, 65, 10, kPlain, 'F', 0},
    {ControlId::Sqft, Kind::TextBox, "", 74, 169, 85, 10, kPlain, 0, 0},
    {ControlId::LotSizeName, Kind::LabelBox, " Lot size", 160, 169, 60, 10, kPlain, 'F', 0},
    {ControlId::LotSize, Kind::TextBox, "", 220, 169, 89, 10, kPlain, 0, 0},
    {ControlId::BathroomsName, Kind::LabelBox, " Bathrooms", 310, 169, 45, 10, kPlain, 'F', 0},
    {ControlId::Bathrooms, Kind::TextBox, "", 355, 169, 20, 10, kPlain, 0, 0},
    {ControlId::BedroomsName, Kind::LabelBox, " Bedrooms", 375, 169, 55, 10, kPlain, 'F', 0},
    {ControlId::Bedrooms, Kind::TextBox, "", 430, 169, 21, 10, kPlain, 0, 0},
    {ControlId::GarageName, Kind::LabelBox, " Garage", 9, 179, 65, 10, kPlain, 'F', 0},
    {ControlId::Garage, Kind::TextBox, "", 74, 179, 85, 10, kPlain, 0, 0},
    {ControlId::HeatName, Kind::LabelBox, " Heat", 160, 179, 60, 10, kPlain, 'F', 0},
    {ControlId::Heat, Kind::TextBox, "", 220, 179, 89, 10, kPlain, 0, 0},
    {ControlId::FireplaceName, Kind::LabelBox, " Fareplace", 310, 179, 45, 10, kPlain, 'F', 0},
    {ControlId::Fireplace, Kind::TextBox, "", 355, 179, 20, 10, kPlain, 0, 0},
    {ControlId::RoofName, Kind::LabelBox, " Roof", 375, 179, 55, 10, kHScroll, 'F', 0},
    {ControlId::Roof, Kind::TextBox, "", 430, 179, 84, 10, kHScroll, 0, 40},
    {ControlId::ExteriorName, Kind::LabelBox, " Exterior", 9, 189, 65, 10, kHScroll, 'F', 0},
    {ControlId::Exterior, Kind::TextBox, "", 74, 189, 440, 10, kHScroll, 0, 90},
    {ControlId::FloorsName, Kind::LabelBox, " Floors", 9, 199, 65, 10, kHScroll, 'F', 0},
    {ControlId::Floors, Kind::TextBox, "", 74, 199, 440, 10, kHScroll, 0, 90},
    {ControlId::InteriorLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " * Interior"), 9, 209, 65, 10, kPlain, 'A', 0},
    {ControlId::Interior, Kind::TextBox, "", 74, 209, 440, 10, kHScroll, 0, 0},
    {ControlId::SiteLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " * Site"), 9, 219, 65, 10, kPlain, 'A', 0},
    {ControlId::Site, Kind::TextBox, "", 74, 219, 440, 10, kHScroll, 0, 0},
    {ControlId::CommentsLabel, Kind::Label, QT_TRANSLATE_NOOP("domicra::Form", " Real Estate comments"), 10, 232, 100, 10, kPlain, 'A', 0},
    {ControlId::Comments, Kind::TextBox, "", 10, 243, 504, 25, kMultiLine, 'D', 0},
    {ControlId::AreaButton, Kind::Button, QT_TRANSLATE_NOOP("domicra::Form", "Area"), 10, 271, 70, 10, kPlain, 0, 0},
    {ControlId::Area, Kind::TextBox, "", 80, 270, 434, 10, kHScroll, 0, 0},
    {ControlId::TitleImageButton, Kind::Button, QT_TRANSLATE_NOOP("domicra::Form", "General view"), 10, 281, 70, 10, kPlain, 0, 0},
    {ControlId::TitleImage, Kind::TextBox, "", 80, 280, 434, 10, kHScroll, 0, 0},
    {ControlId::PlanButton, Kind::Button, QT_TRANSLATE_NOOP("domicra::Form", "Object Plan"), 10, 291, 70, 10, kPlain, 0, 0},
    {ControlId::Plan, Kind::TextBox, "", 80, 290, 434, 10, kHScroll, 0, 0},
    {ControlId::Additional1Name, Kind::LabelBox, "Add.1", 10, 301, 70, 10, kCentred, 'F', 0},
    {ControlId::Additional1Button, Kind::Button, QT_TRANSLATE_NOOP("domicra::Form", "Select"), 80, 300, 50, 10, kPlain, 0, 0},
    {ControlId::Additional1, Kind::TextBox, "", 130, 300, 384, 10, kHScroll, 0, 0},
    {ControlId::Additional2Name, Kind::LabelBox, "Add.2", 10, 311, 70, 10, kCentred, 'F', 0},
    {ControlId::Additional2Button, Kind::Button, QT_TRANSLATE_NOOP("domicra::Form", "Select"), 80, 310, 50, 10, kPlain, 0, 0},
    {ControlId::Additional2, Kind::TextBox, "", 130, 310, 384, 10, kHScroll, 0, 0},
    {ControlId::Additional3Name, Kind::LabelBox, "Add.3", 10, 321, 70, 10, kCentred, 'F', 0},
    {ControlId::Additional3Button, Kind::Button, QT_TRANSLATE_NOOP("domicra::Form", "Select"), 80, 320, 50, 10, kPlain, 0, 0},
    {ControlId::Additional3, Kind::TextBox, "", 130, 320, 384, 10, kHScroll, 0, 0},
    {ControlId::Additional4Name, Kind::LabelBox, "Add.4", 10, 331, 70, 10, kCentred, 'F', 0},
    {ControlId::Additional4Button, Kind::Button, QT_TRANSLATE_NOOP("domicra::Form", "Select"), 80, 330, 50, 10, kPlain, 0, 0},
    {ControlId::Additional4, Kind::TextBox, "", 130, 330, 384, 10, kHScroll, 0, 0},
    {ControlId::Additional5Name, Kind::LabelBox, "Add.5", 10, 341, 70, 10, kCentred, 'F', 0},
    {ControlId::Additional5Button, Kind::Button, QT_TRANSLATE_NOOP("domicra::Form", "Select"), 80, 340, 50, 10, kPlain, 0, 0},
    {ControlId::Additional5, Kind::TextBox, "", 130, 340, 384, 10, kHScroll, 0, 0},
    {ControlId::VirtualTour, Kind::CheckBox, QT_TRANSLATE_NOOP("domicra::Form", "Add the link of Virtual tour"), 360, 231, 154, 11, kPlain, 'G', 0},
    {ControlId::AgentFrame, Kind::Frame, QT_TRANSLATE_NOOP("domicra::Form", "Rialtor"), 4, 22, 514, 101, kPlain, 'H', 0},
    {ControlId::ObjectFrame, Kind::Frame, QT_TRANSLATE_NOOP("domicra::Form", "Object"), 4, 118, 514, 240, kPlain, 'H', 0},
    {ControlId::None, Kind::Strip, "", 0, 0, 522, 20, kPlain, 0, 0},
};

// Toolbar buttons placed 1 down inside the 20-high strip. Each button is 18 wide and the next
// starts 2 further on, e.g. 2 + 18 + 2 = 22 for Open. Rows with ControlId::None and a null image
// name are the dividers between groups, 2 wide and 19 high. Row order is not left-to-right order:
// ResetFieldNames at 99 is listed after ClearFields at 119.
constexpr ToolSpec kToolbarTable[] = {
    {ControlId::NewProject, "new", 2, 1, 18, 18, true},
    {ControlId::OpenProject, "open", 22, 1, 18, 18, false},
    {ControlId::SaveProject, "save", 42, 1, 18, 18, true},
    {ControlId::None, nullptr, 64, 0, 2, 19, false},
    {ControlId::CreateSite, "resetf", 70, 1, 18, 18, false},
    {ControlId::None, nullptr, 93, 0, 2, 19, false},
    {ControlId::ClearFields, "reset", 119, 1, 18, 18, true},
    {ControlId::ResetFieldNames, "html", 99, 1, 18, 18, true},
    {ControlId::None, nullptr, 142, 0, 2, 19, false},
    {ControlId::Help, "help", 148, 1, 19, 18, true},
    {ControlId::About, "about", 169, 1, 19, 18, true},
};

// Tooltip text keyed by control id, covering the picture buttons, the virtual-tour check box and
// the toolbar commands. Each id appears once here, so a lookup finds at most one text. A control
// absent from this table gets no tooltip from it. The toolbar ids match those of the toolbar
// table, so one row serves one button.
constexpr TooltipSpec kTooltipsTable[] = {
    {ControlId::Additional1Button, QT_TRANSLATE_NOOP("domicra::Form", "Add additional image of the object, #1")},
    {ControlId::Additional2Button, QT_TRANSLATE_NOOP("domicra::Form", "Add additional image of the object, #2")},
    {ControlId::Additional3Button, QT_TRANSLATE_NOOP("domicra::Form", "Add additional image of the object, #3")},
    {ControlId::Additional4Button, QT_TRANSLATE_NOOP("domicra::Form", "Add additional image of the object, #4")},
    {ControlId::Additional5Button, QT_TRANSLATE_NOOP("domicra::Form", "Add additional image of the object, #5")},
    {ControlId::PlanButton, QT_TRANSLATE_NOOP("domicra::Form", "Add an image of General Plan of the object")},
    {ControlId::TitleImageButton, QT_TRANSLATE_NOOP("domicra::Form", "Add a photo of General View")},
    {ControlId::AreaButton, QT_TRANSLATE_NOOP("domicra::Form", "Add an image of the Area")},
    {ControlId::AgentPhotoButton, QT_TRANSLATE_NOOP("domicra::Form", "Add a photo of the Realtor")},
    {ControlId::VirtualTour, QT_TRANSLATE_NOOP("domicra::Form", "Add the link of virtual tour as: _virtual_tour.html")},
    {ControlId::NewProject, QT_TRANSLATE_NOOP("domicra::Form", "New Project")},
    {ControlId::OpenProject, QT_TRANSLATE_NOOP("domicra::Form", "Open Project")},
    {ControlId::SaveProject, QT_TRANSLATE_NOOP("domicra::Form", "Save Project")},
    {ControlId::CreateSite, QT_TRANSLATE_NOOP("domicra::Form", "&Create Html Web Page")},
    {ControlId::About, QT_TRANSLATE_NOOP("domicra::Form", "About")},
    {ControlId::ResetFieldNames, QT_TRANSLATE_NOOP("domicra::Form", "Reset names of Domicra fields")},
    {ControlId::ClearFields, QT_TRANSLATE_NOOP("domicra::Form", "Reset Domicra fields")},
    {ControlId::Help, QT_TRANSLATE_NOOP("domicra::Form", "Help")},
};

// Links each picture button to its slot number, from 0 for the realtor photo through 8 for the
// fifth additional image, and to the caption of its file dialog. The five additional buttons carry
// a null caption and instead name the LabelBox beside them, while the first four rows hold
// ControlId::None there. Slot numbers equal row indexes, so kSlotButtons[slot] is the row for that
// slot; reordering rows breaks that match.
constexpr SlotButton kSlotButtonsTable[] = {
    {ControlId::AgentPhotoButton, 0, QT_TRANSLATE_NOOP("domicra::Form", "Load photo of a realtor"), ControlId::None},
    {ControlId::AreaButton, 1, QT_TRANSLATE_NOOP("domicra::Form", "Load Area Image"), ControlId::None},
    {ControlId::TitleImageButton, 2, QT_TRANSLATE_NOOP("domicra::Form", "Load Title Image"), ControlId::None},
    {ControlId::PlanButton, 3, QT_TRANSLATE_NOOP("domicra::Form", "Load Plan Image"), ControlId::None},
    {ControlId::Additional1Button, 4, nullptr, ControlId::Additional1Name},
    {ControlId::Additional2Button, 5, nullptr, ControlId::Additional2Name},
    {ControlId::Additional3Button, 6, nullptr, ControlId::Additional3Name},
    {ControlId::Additional4Button, 7, nullptr, ControlId::Additional4Name},
    {ControlId::Additional5Button, 8, nullptr, ControlId::Additional5Name},
};

// File menu rows in display order, where a None row with "-" stands for a separator. The text
// after the tab is the key shown beside the item, and an ampersand marks the item's mnemonic
// letter. Several ids here match toolbar ids, so a menu item and its button name the same command.
constexpr MenuSpec kFileMenuTable[] = {
    {ControlId::NewProject, QT_TRANSLATE_NOOP("domicra::Menu", "&New Project\tCtrl+N")},
    {ControlId::OpenProject, QT_TRANSLATE_NOOP("domicra::Menu", "Open Project\tCtrl+O")},
    {ControlId::ImportListing, QT_TRANSLATE_NOOP("domicra::Menu", "&Import listing…")},
    {ControlId::None, "-"},
    {ControlId::CreateSite, QT_TRANSLATE_NOOP("domicra::Menu", "&Create Html Web Page\tF9")},
    {ControlId::PublishSite, QT_TRANSLATE_NOOP("domicra::Menu", "&Publish web site…\tCtrl+Shift+P")},
    {ControlId::CreateFlyer, QT_TRANSLATE_NOOP("domicra::Menu", "Create &flyer (PDF)…\tCtrl+Shift+F")},
    {ControlId::None, "-"},
    {ControlId::SaveProject, QT_TRANSLATE_NOOP("domicra::Menu", "&Save Project\tCtrl+S")},
    {ControlId::SaveProjectAs, QT_TRANSLATE_NOOP("domicra::Menu", "Save Project As")},
    {ControlId::None, "-"},
    {ControlId::Exit, QT_TRANSLATE_NOOP("domicra::Menu", "Exit\tAlt+F4")},
};

// Edit menu rows. The trailing separator sits between the two reset commands and the colour
// submenu that comes after them; without it the submenu would sit directly under the reset items.
constexpr MenuSpec kEditMenuTable[] = {
    {ControlId::ClearFields, QT_TRANSLATE_NOOP("domicra::Menu", "Reset Domicra fields\tCtrl+R")},
    {ControlId::ResetFieldNames, QT_TRANSLATE_NOOP("domicra::Menu", "Reset names of Domicra fields")},
    {ControlId::None, "-"},
    // the colour popup "Html BgColor" follows
};

// Items of the colour submenu: Standard first, then two groups set apart by separators. These
// colour ids sit beside the command ids in the same ControlId space, which MenuItem searches for
// both, so a colour id must not reuse a command's value.
constexpr MenuSpec kColourMenuTable[] = {
    {ControlId::ColourStandard, QT_TRANSLATE_NOOP("domicra::Menu", "Standard")},
    {ControlId::None, "-"},
    {ControlId::ColourWhite, QT_TRANSLATE_NOOP("domicra::Menu", "White")},
    {ControlId::ColourLightSilver, QT_TRANSLATE_NOOP("domicra::Menu", "Light Silver")},
    {ControlId::ColourLightOrange, QT_TRANSLATE_NOOP("domicra::Menu", "Light Orange")},
    {ControlId::ColourLightGreen, QT_TRANSLATE_NOOP("domicra::Menu", "Light Green")},
    {ControlId::None, "-"},
    {ControlId::ColourLightBlue, QT_TRANSLATE_NOOP("domicra::Menu", "Light Blue")},
    {ControlId::ColourLightGray, QT_TRANSLATE_NOOP("domicra::Menu", "Light Gray")},
};

// Help menu rows. Help and About share their ids with toolbar buttons, so the menu item and the
// button lead RunCommand to the same command.
constexpr MenuSpec kHelpMenuTable[] = {
    {ControlId::Help, QT_TRANSLATE_NOOP("domicra::Menu", "Help\tF1")},
    {ControlId::WebSite, QT_TRANSLATE_NOOP("domicra::Menu", "Quorvella on the Net")},
    {ControlId::None, "-"},
    {ControlId::About, QT_TRANSLATE_NOOP("domicra::Menu", "About QV_Domicra")},
};
// clang-format on

}  // namespace

// Spans over the private tables, each taking its array's full length, so adding or removing a row
// needs no count changed elsewhere. Building a span from an array is constexpr and the arrays have
// static storage. The spans are therefore constant-initialized and can be read during other files'
// static initialization.
const std::span<const ControlSpec> kForm = kFormTable;
const std::span<const ToolSpec> kToolbar = kToolbarTable;
const std::span<const TooltipSpec> kTooltips = kTooltipsTable;
const std::span<const SlotButton> kSlotButtons = kSlotButtonsTable;
const std::span<const MenuSpec> kFileMenu = kFileMenuTable;
const std::span<const MenuSpec> kEditMenu = kEditMenuTable;
const std::span<const MenuSpec> kColourMenu = kColourMenuTable;
const std::span<const MenuSpec> kHelpMenu = kHelpMenuTable;

}  // namespace domicra::window_tables
