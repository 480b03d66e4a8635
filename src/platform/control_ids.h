// Ids of the main window's controls, menu items and toolbar buttons, and of the image slot
// dialog's controls. The numbers are fixed: the windows name their controls by them ("1005",
// "item1310") and the colour items are counted from ColourStandard.
#pragma once

#include <array>

namespace domicra {

enum class ControlId : int {
  None = 0,  // no control: a field the window has no box for

  // The realtor frame.
  CompanyLabel = 1004,
  Company = 1005,
  AgentNameLabel = 1008,
  AgentName = 1009,
  AgentPhotoButton = 1010,
  AgentPhoto = 1011,
  AgentWebPageLabel = 1012,
  AgentWebPage = 1013,
  AgentEmailLabel = 1014,
  AgentEmail = 1015,
  AgentDirectPhoneLabel = 1016,
  AgentDirectPhone = 1017,
  AgentOfficePhoneLabel = 1018,
  AgentOfficePhone = 1019,
  AgentFaxLabel = 1020,
  AgentFax = 1021,
  AgentInfoTitleLabel = 1022,
  AgentInfoTitle = 1023,
  AgentInformationLabel = 1024,
  AgentInformation = 1025,
  AgentFrame = 1027,

  // The object frame. A "...Name" box holds an editable label.
  ObjectNameLabel = 1028,
  ObjectName = 1029,
  ObjectAddressLabel = 1030,
  ObjectAddress = 1031,
  ObjectTypeLabel = 1032,
  ObjectType = 1034,
  PriceLabel = 1035,
  Price = 1036,
  InterestRateLabel = 1037,
  InterestRate = 1038,
  DownPaymentLabel = 1039,
  DownPayment = 1040,
  MlsName = 1047,
  Mls = 1048,
  BathroomsName = 1049,
  Bathrooms = 1050,
  BedroomsName = 1051,
  Bedrooms = 1052,
  FireplaceName = 1053,
  Fireplace = 1054,
  YearBuiltLabel = 1055,
  YearBuilt = 1056,
  SqftName = 1057,
  Sqft = 1058,
  LotSizeName = 1059,
  LotSize = 1060,
  TaxesLabel = 1061,
  Taxes = 1062,
  GarageName = 1063,
  Garage = 1064,
  HeatName = 1065,
  Heat = 1066,
  ViewsLabel = 1067,
  Views = 1068,
  InteriorLabel = 1069,
  Interior = 1070,
  RoofName = 1077,
  Roof = 1078,
  SiteLabel = 1079,
  Site = 1080,
  Exterior = 1085,
  ExteriorName = 1086,
  Comments = 1088,
  AreaButton = 1089,
  Area = 1090,
  TitleImageButton = 1091,
  TitleImage = 1092,
  PlanButton = 1093,
  Plan = 1094,
  Additional1Name = 1095,
  Additional1 = 1096,
  Additional2Name = 1097,
  Additional2 = 1098,
  ObjectFrame = 1100,
  Additional1Button = 1102,
  Additional2Button = 1103,
  Floors = 1104,
  FloorsName = 1105,
  CommentsLabel = 1108,
  Additional3Name = 1700,
  Additional3 = 1701,
  Additional4Name = 1702,
  Additional4 = 1703,
  Additional5Name = 1704,
  Additional5 = 1705,
  VirtualTour = 1706,  // the check box
  Additional3Button = 1721,
  Additional4Button = 1722,
  Additional5Button = 1723,

  // Commands of the menus, the toolbar and the accelerators.
  NewProject = 1041,
  OpenProject = 1042,
  SaveProject = 1043,
  Exit = 1044,
  Help = 1045,
  About = 1046,
  ResetFieldNames = 1101,
  ClearFields = 1109,
  SaveProjectAs = 1110,
  CreateSite = 1111,
  WebSite = 1112,
  PublishSite = 1113,
  SiteStyle = 1120,  // Edit > Site style and address
  CreateFlyer = 1150,
  ImportListing = 1160,  // File > Import listing…

  // Edit > Html BgColor, in page colour order: ColourStandard + HtmlColorIndex.
  ColourStandard = 1305,
  ColourWhite = 1306,
  ColourLightSilver = 1307,
  ColourLightOrange = 1308,
  ColourLightGreen = 1309,
  ColourLightBlue = 1310,
  ColourLightGray = 1311,

  // The image slot dialog's controls. The dialog numbers its controls on its own, so some of
  // these repeat a main-window number.
  SlotPictureList = 1001,
  SlotBrowse = 1002,
  SlotPath = 1003,
  SlotOk = 1004,
  SlotClearComment = 1010,
  SlotCommentLabel = 1069,
  SlotComment = 1088,
};

// The number of an id, where the windows need one (object names, menu data).
constexpr int ToInt(ControlId id) { return static_cast<int>(id); }

inline constexpr int kColourItemCount = 7;

// The colour menu item of a page colour index (0..6), and back.
constexpr ControlId ColourItem(int index) { return static_cast<ControlId>(ToInt(ControlId::ColourStandard) + index); }
constexpr int ColourIndex(ControlId item) { return ToInt(item) - ToInt(ControlId::ColourStandard); }
constexpr bool IsColourItem(ControlId id) { return ColourIndex(id) >= 0 && ColourIndex(id) < kColourItemCount; }

// The colour menu items in page colour order.
inline constexpr std::array<ControlId, kColourItemCount> kColourItems = {
    ControlId::ColourStandard,   ControlId::ColourWhite,     ControlId::ColourLightSilver, ControlId::ColourLightOrange,
    ControlId::ColourLightGreen, ControlId::ColourLightBlue, ControlId::ColourLightGray,
};

}  // namespace domicra
