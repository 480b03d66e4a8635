#include "app/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <array>

#include "app/help_links.h"
#include "app/publish_dialog.h"
#include "flyer/flyer_command.h"
#include "app/resources.h"
#include "app/site_style_dialog.h"
#include "listing/text.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/text_boxes.h"
#include "project/form_sync.h"
#include "project/project_file.h"
#include "site/generate_site.h"

namespace domicra {

namespace {

enum class Kind { Label, TextBox, LabelBox, Button, CheckBox, Frame, Strip };

enum Style : unsigned {
  kPlain = 0,
  kHScroll = 1,    // the text scrolls; without it the box takes only what fits its width
  kLowerCase = 2,  // typed letters arrive in lower case
  kCentred = 4,
  kMultiLine = 8,
};

// Colour pairs of the form; a zero alpha means the platform's default.
struct Colours {
  QColor text;
  QColor background;
};

Colours ColourCode(char code) {
  switch (code) {
    case 'A': return {QColor(255, 255, 0), QColor(0, 0, 128)};
    case 'B': return {QColor(255, 255, 0), QColor(128, 0, 0)};
    case 'C': return {QColor(0, 0, 255), QColor()};
    case 'D': return {QColor(128, 128, 128), QColor()};
    case 'E': return {QColor(0, 255, 0), QColor(100, 120, 100)};
    case 'F': return {QColor(255, 255, 0), QColor(0, 0, 255)};
    case 'G': return {QColor(0, 0, 255), QColor(250, 250, 170)};
    case 'H': return {QColor(255, 255, 0), QColor(255, 0, 0)};
    default: return {QColor(), QColor()};
  }
}

struct ControlSpec {
  ControlId id;
  Kind kind;
  const char* text;
  int x, y, width, height;
  unsigned style;
  char colours;  // 0: the platform's
  int max;       // 0: the platform's default
};

// The form in the order of creation, which is also the tab order.
constexpr ControlSpec kForm[] = {
    {ControlId::CompanyLabel, Kind::Label, " Company", 9, 33, 65, 10, kPlain, 'A', 0},
    {ControlId::Company, Kind::TextBox, "", 74, 33, 440, 10, kHScroll, 'C', 70},
    {ControlId::AgentNameLabel, Kind::Label, " Realtor", 9, 43, 65, 10, kPlain, 'A', 0},
    {ControlId::AgentName, Kind::TextBox, "", 74, 43, 440, 10, kPlain, 'C', 70},
    {ControlId::AgentPhotoButton, Kind::Button, "Realtor's photo", 9, 53, 65, 10, kPlain, 0, 0},
    {ControlId::AgentPhoto, Kind::TextBox, "", 74, 53, 440, 10, kHScroll, 0, 0},
    {ControlId::AgentWebPageLabel, Kind::Label, " Web page", 9, 63, 65, 10, kPlain, 'A', 0},
    {ControlId::AgentWebPage, Kind::TextBox, "", 74, 63, 243, 10, kHScroll, 'C', 50},
    {ControlId::AgentEmailLabel, Kind::Label, " Email", 317, 63, 38, 10, kPlain, 'A', 0},
    {ControlId::AgentEmail, Kind::TextBox, "", 355, 63, 159, 10, kPlain, 'C', 35},
    {ControlId::AgentDirectPhoneLabel, Kind::Label, " Direct phone", 9, 73, 65, 10, kPlain, 'A', 0},
    {ControlId::AgentDirectPhone, Kind::TextBox, "", 74, 73, 100, 10, kLowerCase, 'C', 30},
    {ControlId::AgentOfficePhoneLabel, Kind::Label, " Office Phone", 174, 73, 65, 10, kPlain, 'A', 0},
    {ControlId::AgentOfficePhone, Kind::TextBox, "", 239, 73, 100, 10, kLowerCase, 'C', 30},
    {ControlId::AgentFaxLabel, Kind::Label, " Realtor's Fax", 339, 73, 65, 10, kPlain, 'A', 0},
    {ControlId::AgentFax, Kind::TextBox, "", 404, 73, 110, 10, kLowerCase, 'C', 30},
    {ControlId::AgentInfoTitleLabel, Kind::Label, " Title of the resume", 100, 87, 80, 10, kPlain, 'A', 0},
    {ControlId::AgentInfoTitle, Kind::TextBox, "", 180, 87, 334, 10, kPlain, 0, 0},
    {ControlId::AgentInformationLabel, Kind::Label, " Realtor's resume", 9, 87, 91, 10, kPlain, 'B', 0},
    {ControlId::AgentInformation, Kind::TextBox, "", 9, 97, 505, 18, kMultiLine, 'D', 0},
    {ControlId::ObjectNameLabel, Kind::Label, " Object name", 9, 129, 65, 10, kPlain, 'A', 0},
    {ControlId::ObjectName, Kind::TextBox, "", 74, 129, 301, 10, kPlain, 0, 0},
    {ControlId::ObjectAddressLabel, Kind::Label, " Address", 9, 139, 65, 10, kPlain, 'A', 0},
    {ControlId::ObjectAddress, Kind::TextBox, "", 74, 139, 301, 10, kPlain, 0, 0},
    {ControlId::ObjectTypeLabel, Kind::Label, " Type of the object", 9, 149, 65, 10, kPlain, 'A', 0},
    {ControlId::ObjectType, Kind::TextBox, "", 74, 149, 301, 10, kPlain, 0, 50},
    {ControlId::PriceLabel, Kind::Label, " Prace", 375, 129, 65, 10, kPlain, 'A', 0},
    {ControlId::Price, Kind::TextBox, "", 440, 129, 74, 10, kCentred, 'E', 15},
    {ControlId::InterestRateLabel, Kind::Label, " Interes Rate %", 375, 139, 65, 10, kPlain, 'A', 0},
    {ControlId::InterestRate, Kind::TextBox, "", 440, 139, 74, 10, kCentred, 'E', 15},
    {ControlId::DownPaymentLabel, Kind::Label, " Down Payment %", 375, 149, 65, 10, kPlain, 'A', 0},
    {ControlId::DownPayment, Kind::TextBox, "", 440, 149, 74, 10, kCentred, 'E', 15},
    {ControlId::TaxesLabel, Kind::Label, " Taxes", 375, 159, 65, 10, kPlain, 'A', 0},
    {ControlId::Taxes, Kind::TextBox, "", 440, 159, 74, 10, kCentred, 'E', 15},
    {ControlId::MlsName, Kind::LabelBox, " MLS ID", 9, 159, 65, 10, kPlain, 'F', 0},
    {ControlId::Mls, Kind::TextBox, "", 74, 159, 85, 10, kPlain, 0, 0},
    {ControlId::YearBuiltLabel, Kind::Label, " Year built", 160, 159, 60, 10, kPlain, 'A', 0},
    {ControlId::YearBuilt, Kind::TextBox, "", 220, 159, 89, 10, kPlain, 0, 10},
    {ControlId::ViewsLabel, Kind::Label, " Views", 310, 159, 45, 10, kPlain, 'A', 0},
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
    {ControlId::InteriorLabel, Kind::Label, " * Interior", 9, 209, 65, 10, kPlain, 'A', 0},
    {ControlId::Interior, Kind::TextBox, "", 74, 209, 440, 10, kHScroll, 0, 0},
    {ControlId::SiteLabel, Kind::Label, " * Site", 9, 219, 65, 10, kPlain, 'A', 0},
    {ControlId::Site, Kind::TextBox, "", 74, 219, 440, 10, kHScroll, 0, 0},
    {ControlId::CommentsLabel, Kind::Label, " Real Estate comments", 10, 232, 100, 10, kPlain, 'A', 0},
    {ControlId::Comments, Kind::TextBox, "", 10, 243, 504, 25, kMultiLine, 'D', 0},
    {ControlId::AreaButton, Kind::Button, "Area", 10, 271, 70, 10, kPlain, 0, 0},
    {ControlId::Area, Kind::TextBox, "", 80, 270, 434, 10, kHScroll, 0, 0},
    {ControlId::TitleImageButton, Kind::Button, "General view", 10, 281, 70, 10, kPlain, 0, 0},
    {ControlId::TitleImage, Kind::TextBox, "", 80, 280, 434, 10, kHScroll, 0, 0},
    {ControlId::PlanButton, Kind::Button, "Object Plan", 10, 291, 70, 10, kPlain, 0, 0},
    {ControlId::Plan, Kind::TextBox, "", 80, 290, 434, 10, kHScroll, 0, 0},
    {ControlId::Additional1Name, Kind::LabelBox, "Add.1", 10, 301, 70, 10, kCentred, 'F', 0},
    {ControlId::Additional1Button, Kind::Button, "Select", 80, 300, 50, 10, kPlain, 0, 0},
    {ControlId::Additional1, Kind::TextBox, "", 130, 300, 384, 10, kHScroll, 0, 0},
    {ControlId::Additional2Name, Kind::LabelBox, "Add.2", 10, 311, 70, 10, kCentred, 'F', 0},
    {ControlId::Additional2Button, Kind::Button, "Select", 80, 310, 50, 10, kPlain, 0, 0},
    {ControlId::Additional2, Kind::TextBox, "", 130, 310, 384, 10, kHScroll, 0, 0},
    {ControlId::Additional3Name, Kind::LabelBox, "Add.3", 10, 321, 70, 10, kCentred, 'F', 0},
    {ControlId::Additional3Button, Kind::Button, "Select", 80, 320, 50, 10, kPlain, 0, 0},
    {ControlId::Additional3, Kind::TextBox, "", 130, 320, 384, 10, kHScroll, 0, 0},
    {ControlId::Additional4Name, Kind::LabelBox, "Add.4", 10, 331, 70, 10, kCentred, 'F', 0},
    {ControlId::Additional4Button, Kind::Button, "Select", 80, 330, 50, 10, kPlain, 0, 0},
    {ControlId::Additional4, Kind::TextBox, "", 130, 330, 384, 10, kHScroll, 0, 0},
    {ControlId::Additional5Name, Kind::LabelBox, "Add.5", 10, 341, 70, 10, kCentred, 'F', 0},
    {ControlId::Additional5Button, Kind::Button, "Select", 80, 340, 50, 10, kPlain, 0, 0},
    {ControlId::Additional5, Kind::TextBox, "", 130, 340, 384, 10, kHScroll, 0, 0},
    {ControlId::VirtualTour, Kind::CheckBox, "Add the link of Virtual tour", 360, 231, 154, 11, kPlain, 'G', 0},
    {ControlId::AgentFrame, Kind::Frame, "Rialtor", 4, 22, 514, 101, kPlain, 'H', 0},
    {ControlId::ObjectFrame, Kind::Frame, "Object", 4, 118, 514, 240, kPlain, 'H', 0},
    {ControlId::None, Kind::Strip, "", 0, 0, 522, 20, kPlain, 0, 0},
};

struct ToolSpec {
  ControlId id;  // None: a vertical rule
  const char* resource;
  int x, y, width, height;
  bool scaled;  // scaled to the button, else at its natural size
};

constexpr ToolSpec kToolbar[] = {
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

struct TooltipSpec {
  ControlId control;
  const char* text;
};

// In the order the tooltip requests are answered.
constexpr TooltipSpec kTooltips[] = {
    {ControlId::Additional1Button, "Add additional image of the object, #1"},
    {ControlId::Additional2Button, "Add additional image of the object, #2"},
    {ControlId::Additional3Button, "Add additional image of the object, #3"},
    {ControlId::Additional4Button, "Add additional image of the object, #4"},
    {ControlId::Additional5Button, "Add additional image of the object, #5"},
    {ControlId::PlanButton, "Add an image of General Plan of the object"},
    {ControlId::TitleImageButton, "Add a photo of General View"},
    {ControlId::AreaButton, "Add an image of the Area"},
    {ControlId::AgentPhotoButton, "Add a photo of the Realtor"},
    {ControlId::VirtualTour, "Add the link of virtual tour as: _virtual_tour.html"},
    {ControlId::NewProject, "New Project"},
    {ControlId::OpenProject, "Open Project"},
    {ControlId::SaveProject, "Save Project"},
    {ControlId::CreateSite, "&Create Html Web Page"},
    {ControlId::About, "About"},
    {ControlId::ResetFieldNames, "Reset names of Domicra fields"},
    {ControlId::ClearFields, "Reset Domicra fields"},
    {ControlId::Help, "Help"},
};

// The picture buttons of the form: slot, button, fixed title (null: "Load " and the label box).
struct SlotButton {
  ControlId button;
  int slot;
  const char* title;
  ControlId labelBox;
};

constexpr SlotButton kSlotButtons[] = {
    {ControlId::AgentPhotoButton, 0, "Load photo of a realtor", ControlId::None},
    {ControlId::AreaButton, 1, "Load Area Image", ControlId::None},
    {ControlId::TitleImageButton, 2, "Load Title Image", ControlId::None},
    {ControlId::PlanButton, 3, "Load Plan Image", ControlId::None},
    {ControlId::Additional1Button, 4, nullptr, ControlId::Additional1Name},
    {ControlId::Additional2Button, 5, nullptr, ControlId::Additional2Name},
    {ControlId::Additional3Button, 6, nullptr, ControlId::Additional3Name},
    {ControlId::Additional4Button, 7, nullptr, ControlId::Additional4Name},
    {ControlId::Additional5Button, 8, nullptr, ControlId::Additional5Name},
};

struct MenuSpec {
  ControlId id;      // None: separator
  const char* text;  // item text, a tab and the shortcut text
};

constexpr MenuSpec kFileMenu[] = {
    {ControlId::NewProject, "&New Project\tCtrl+N"},
    {ControlId::OpenProject, "Open Project\tCtrl+O"},
    {ControlId::None, "-"},
    {ControlId::CreateSite, "&Create Html Web Page\tF9"},
    {ControlId::PublishSite, "&Publish web site\u2026"},
    {ControlId::CreateFlyer, "Create flyer (PDF)\u2026"},
    {ControlId::None, "-"},
    {ControlId::SaveProject, "&Save Project\tCtrl+S"},
    {ControlId::SaveProjectAs, "Save Project As"},
    {ControlId::None, "-"},
    {ControlId::Exit, "Exit\tAlt+F4"},
};

constexpr MenuSpec kEditMenu[] = {
    {ControlId::ClearFields, "Reset Domicra fields\tCtrl+R"},
    {ControlId::ResetFieldNames, "Reset names of Domicra fields"},
    {ControlId::None, "-"},
    // the colour popup "Html BgColor" follows
};

constexpr MenuSpec kColourMenu[] = {
    {ControlId::ColourStandard, "Standard"},
    {ControlId::None, "-"},
    {ControlId::ColourWhite, "White"},
    {ControlId::ColourLightSilver, "Light Silver"},
    {ControlId::ColourLightOrange, "Light Orange"},
    {ControlId::ColourLightGreen, "Light Green"},
    {ControlId::None, "-"},
    {ControlId::ColourLightBlue, "Light Blue"},
    {ControlId::ColourLightGray, "Light Gray"},
};

constexpr MenuSpec kHelpMenu[] = {
    {ControlId::Help, "Help\tF1"},
    {ControlId::WebSite, "Quorvella on the Net"},
    {ControlId::None, "-"},
    {ControlId::About, "About QV_Domicra"},
};

const QColor kWindowBackground(224, 224, 190);
const QColor kWindowText(0, 0, 255);

QString Rgb(const QColor& c) { return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue()); }

// A thin sunken edge, as a static edge or a sunken label shows it.
const QString kSunkenEdge = QStringLiteral("border:1px solid; border-color:#808080 #ffffff #ffffff #808080;");

QString BoxStyle(const char* widgetClass, const Colours& c, const QString& selector) {
  return QStringLiteral("%1%2 { %3 padding:0px; margin:0px; color:%4; background:%5; }")
      .arg(QLatin1String(widgetClass), selector, kSunkenEdge, c.text.isValid() ? Rgb(c.text) : QStringLiteral("black"),
           c.background.isValid() ? Rgb(c.background) : QStringLiteral("white"));
}

// The value of the "colours" property by which the form's sheet finds a control's colours.
QString ColourProperty(char code) { return code ? QString(QLatin1Char(code)) : QStringLiteral("0"); }

// The form sheet's rule for a control of this kind and colour pair; empty for kinds without one.
QString ColourRule(const ControlSpec& c, const Colours& colours, const QString& code) {
  const QString selector = QStringLiteral("[colours=\"%1\"]").arg(code);
  switch (c.kind) {
    case Kind::Label:
      return QStringLiteral("QLabel%1 { %2 padding:0px; color:%3; background:%4; }")
          .arg(selector, kSunkenEdge, Rgb(colours.text), Rgb(colours.background));
    case Kind::TextBox:
    case Kind::LabelBox:
      return BoxStyle((c.style & kMultiLine) ? "QPlainTextEdit" : "QLineEdit", colours, selector);
    case Kind::CheckBox:
      return QStringLiteral("QCheckBox%1 { %2 padding-left:2px; color:%3; background:%4; }")
          .arg(selector, kSunkenEdge, Rgb(colours.text), Rgb(colours.background));
    case Kind::Frame:
      return QStringLiteral("QGroupBox%1 { border:1px solid #a0a08c; border-radius:2px; margin-top:%2px; }"
                            "QGroupBox%1::title { subcontrol-origin:margin; subcontrol-position:top left; left:%3px;"
                            " padding:0px 3px; color:%4; background:%5; }")
          .arg(selector)
          .arg(DluToPixelsY(4))
          .arg(DluToPixelsX(4))
          .arg(Rgb(colours.text), Rgb(colours.background));
    default:
      return {};
  }
}

// Tooltips show "&&" as "&" and drop the other ampersands.
QString WithoutMnemonics(const char* text) {
  QString in = QString::fromLatin1(text), out;
  for (qsizetype i = 0; i < in.size(); ++i) {
    if (in[i] == QLatin1Char('&') && i + 1 < in.size()) ++i;
    out += in[i];
  }
  return out;
}

}  // namespace

QString TooltipText(ControlId control) {
  for (const TooltipSpec& t : kTooltips)
    if (t.control == control) return WithoutMnemonics(t.text);
  return {};
}

MainWindow::MainWindow(AppShell& shell) : QMainWindow(nullptr), shell_(shell), p_(shell.program) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(QString::fromLatin1(kMainWindowTitle));
  setWindowIcon(ResourceIcon(QStringLiteral("QVA")));
  // A dialog frame with a minimize box and no maximize box; the window does not change size.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  UsePictureProgressDialog(this);

  auto* form = new QWidget(this);
  form->setObjectName(QStringLiteral("Form"));
  form->setFixedSize(DluSize(522, 374));
  form->setAutoFillBackground(true);
  QPalette pal = form->palette();
  pal.setColor(QPalette::Window, kWindowBackground);
  pal.setColor(QPalette::WindowText, kWindowText);
  form->setPalette(pal);
  setCentralWidget(form);

  BuildForm(form);
  BuildMenu();
  BuildToolbar(form);
  BuildAccelerators();
  CreateTooltips();

  layout()->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
}

void MainWindow::BuildForm(QWidget* form) {
  QWidget* previousStop = nullptr;
  std::vector<QWidget*> underlays;
  // One style sheet for the whole form: a rule per kind of control and colour pair, instead of a
  // sheet per control, which Qt would parse and keep a style for one by one.
  QStringList rules;
  for (const ControlSpec& c : kForm) {
    Colours colours = ColourCode(c.colours);
    QWidget* w = nullptr;
    switch (c.kind) {
      case Kind::Label: {
        auto* label = new QLabel(QString::fromLatin1(c.text), form);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        w = label;
        break;
      }
      case Kind::TextBox:
      case Kind::LabelBox: {
        if (c.style & kMultiLine) {
          auto* box = new MultiLineBox(form);
          w = box;
        } else {
          auto* box = new TextBox(form);
          if (c.max > 0) box->SetMaxChars(c.max);
          box->SetLowerCase(c.style & kLowerCase);
          box->SetFitWidth(!(c.style & kHScroll));
          box->setAlignment((c.style & kCentred) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
          box->setContextMenuPolicy(Qt::DefaultContextMenu);
          box->SetBoxText(c.text);
          w = box;
        }
        w->setFocusPolicy(Qt::StrongFocus);
        break;
      }
      case Kind::Button: {
        auto* button = new QPushButton(QString::fromLatin1(c.text), form);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setProperty("formButton", true);
        const ControlId id = c.id;
        connect(button, &QPushButton::clicked, this, [this, id] { RunCommand(id); });
        w = button;
        break;
      }
      case Kind::CheckBox: {
        auto* box = new QCheckBox(QString::fromLatin1(c.text), form);
        box->setFocusPolicy(Qt::StrongFocus);
        const ControlId id = c.id;
        connect(box, &QCheckBox::clicked, this, [this, id] { RunCommand(id); });
        w = box;
        break;
      }
      case Kind::Frame: {
        auto* frame = new QGroupBox(QString::fromLatin1(c.text), form);
        frame->setFocusPolicy(Qt::NoFocus);
        frame->setProperty("formFrame", true);
        underlays.push_back(frame);
        w = frame;
        break;
      }
      case Kind::Strip: {
        auto* strip = new QFrame(form);
        strip->setFrameStyle(QFrame::Panel | QFrame::Raised);
        strip->setLineWidth(2);
        strip->setObjectName(QStringLiteral("ToolbarStrip"));
        underlays.push_back(strip);
        w = strip;
        break;
      }
    }
    w->setGeometry(DluRect(c.x, c.y, c.width, c.height));
    const QString code = ColourProperty(c.colours);
    w->setProperty("colours", code);
    const QString rule = ColourRule(c, colours, code);
    if (!rule.isEmpty() && !rules.contains(rule)) rules += rule;
    if (c.id != ControlId::None) {
      w->setObjectName(QString::number(ToInt(c.id)));
      w->setProperty("controlId", ToInt(c.id));
      controls_[c.id] = w;
    }
    if (w->focusPolicy() & Qt::TabFocus) {
      if (previousStop) QWidget::setTabOrder(previousStop, w);
      previousStop = w;
    }
  }
  // Frames and the strip lie beneath the controls they enclose.
  for (QWidget* w : underlays) w->lower();
  rules += QStringLiteral(
      "QPushButton[formButton=\"true\"] { padding:0px; border:1px solid #6f6f60; border-radius:2px;"
      " color:black; background:qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #fbfbf4, stop:1 #d6d6c4); }"
      "QPushButton[formButton=\"true\"]:hover { background:#fffff0; }"
      "QPushButton[formButton=\"true\"]:pressed { background:#c4c4b0; }"
      "QToolButton[toolButton=\"true\"] { border:1px solid #8a8a78; border-radius:2px; background:transparent;"
      " padding:0px; }"
      "QToolButton[toolButton=\"true\"]:hover { background:#f4f4e2; }"
      "QToolButton[toolButton=\"true\"]:pressed { background:#c8c8b0; }");
  form->setStyleSheet(rules.join(QLatin1Char('\n')));
}

void MainWindow::BuildMenu() {
  QMenuBar* bar = menuBar();
  auto addItems = [this](QMenu* menu, const auto& items) {
    for (const MenuSpec& item : items) {
      if (item.id == ControlId::None) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(QString::fromUtf8(item.text));
      action->setObjectName(QStringLiteral("item%1").arg(ToInt(item.id)));
      action->setProperty("commandId", ToInt(item.id));
      items_[item.id] = action;
      const ControlId id = item.id;
      connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
  };
  QMenu* file = bar->addMenu(QStringLiteral("File"));
  addItems(file, kFileMenu);
  QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
  addItems(edit, kEditMenu);
  QMenu* colours = edit->addMenu(QStringLiteral("Html BgColor"));
  addItems(colours, kColourMenu);
  for (ControlId id : kColourItems) {
    QAction* item = items_[id];
    item->setCheckable(true);
    item->setChecked(id == ControlId::ColourStandard);
  }
  edit->addSeparator();
  QAction* style = edit->addAction(QStringLiteral("Site style and address\u2026"));
  style->setObjectName(QStringLiteral("item%1").arg(ToInt(ControlId::SiteStyle)));
  items_[ControlId::SiteStyle] = style;
  connect(style, &QAction::triggered, this, [this] { RunCommand(ControlId::SiteStyle); });
  QMenu* help = bar->addMenu(QStringLiteral("Help"));
  addItems(help, kHelpMenu);
}

void MainWindow::BuildToolbar(QWidget* form) {
  for (const ToolSpec& t : kToolbar) {
    QRect r = DluRect(t.x, t.y, t.width, t.height);
    if (t.id == ControlId::None) {
      auto* rule = new QFrame(form);
      rule->setFrameStyle(QFrame::VLine | QFrame::Sunken);
      rule->setGeometry(r);
      rule->show();
      continue;
    }
    auto* button = new QToolButton(form);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(r);
    QPixmap picture = ResourcePicture(QString::fromLatin1(t.resource));
    if (!picture.isNull()) {
      button->setIcon(QIcon(picture));
      // A picture scaled to the button fills it inside its edge; one at its natural size keeps
      // its own size.
      button->setIconSize(t.scaled ? r.size() - QSize(6, 6) : picture.size());
    }
    button->setProperty("toolButton", true);  // styled by the form's sheet
    button->setObjectName(QString::number(ToInt(t.id)));
    button->setProperty("controlId", ToInt(t.id));
    const ControlId id = t.id;
    connect(button, &QToolButton::clicked, this, [this, id] { RunCommand(id); });
    controls_[t.id] = button;
    button->show();
  }
}

void MainWindow::BuildAccelerators() {
  struct Accelerator {
    QKeySequence key;
    ControlId command;
  };
  const Accelerator table[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_N), ControlId::NewProject},
      {QKeySequence(Qt::CTRL | Qt::Key_O), ControlId::OpenProject},
      {QKeySequence(Qt::CTRL | Qt::Key_S), ControlId::SaveProject},
      {QKeySequence(Qt::CTRL | Qt::Key_R), ControlId::ClearFields},
      {QKeySequence(Qt::ALT | Qt::Key_F4), ControlId::Exit},
      {QKeySequence(Qt::Key_F1), ControlId::Help},
      {QKeySequence(Qt::Key_F9), ControlId::CreateSite},
  };
  for (const Accelerator& a : table) {
    auto* shortcut = new QShortcut(a.key, this);
    shortcut->setContext(Qt::WindowShortcut);
    const ControlId id = a.command;
    connect(shortcut, &QShortcut::activated, this, [this, id] { RunCommand(id, kFromAccelerator); });
    connect(shortcut, &QShortcut::activatedAmbiguously, this, [this, id] { RunCommand(id, kFromAccelerator); });
  }
}

void MainWindow::CreateTooltips() {
  for (const TooltipSpec& t : kTooltips)
    if (QWidget* w = Control(t.control)) w->setToolTip(WithoutMnemonics(t.text));
}

QWidget* MainWindow::Control(ControlId id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

QAction* MainWindow::MenuItem(ControlId id) const {
  auto it = items_.find(id);
  return it == items_.end() ? nullptr : it->second;
}

void MainWindow::RunCommand(ControlId id, int source) {
  if (IsColourItem(id)) {
    SetHtmlColor(p_, id);
    return;
  }
  for (const SlotButton& b : kSlotButtons) {
    if (b.button != id) continue;
    std::string title = b.title ? std::string(b.title) : "Load " + Trim(BoxText(b.labelBox));
    OpenSlot(b.slot, title);
    return;
  }
  switch (id) {
    case ControlId::NewProject: NewProject(p_); break;
    case ControlId::OpenProject: LoadProject(p_); break;
    case ControlId::SaveProject: SaveProject(p_, false); break;
    case ControlId::SaveProjectAs: SaveProject(p_, true); break;
    case ControlId::CreateSite: GenerateSite(p_); break;
    case ControlId::PublishSite: {
      PublishDialog dialog(p_, this);
      dialog.exec();
      break;
    }
    case ControlId::CreateFlyer: flyer::CreateFlyerCommand(p_); break;
    case ControlId::Exit: ExitCommand(); break;
    case ControlId::ClearFields: ClearFields(p_); break;
    case ControlId::ResetFieldNames: ResetFieldNames(p_); break;
    case ControlId::Help:
      if (source == kFromMenuOrButton || source == kFromAccelerator) OpenManual(p_);
      break;
    case ControlId::WebSite: OpenWebSite(p_); break;
    case ControlId::SiteStyle: EditSiteStyle(p_, this); break;
    case ControlId::About: ShowAboutBox(shell_); break;
    case ControlId::VirtualTour: ShowVirtualTourNotice(); break;
    default: break;  // any other id is ignored
  }
}

void MainWindow::OpenSlot(int slot, const std::string& title) {
  p_.state.CurrentImageSlot = slot;
  if (shell_.openImageSlot) shell_.openImageSlot(p_, this, title);
}

void MainWindow::ShowVirtualTourNotice() {
  if (CheckState(ControlId::VirtualTour) <= 0) return;
  p_.platform->ShowMessage(
      "You need to copy all items of virtual tour\r\n"
      "to root folder of your web page project.\r\n"
      "The name of main link of your virtual tour must be:\r\n"
      "________________________________________\r\n"
      "\r\n"
      "_virtual_tour.html",
      "Virtual tour", MessageIcon::Information, MessageButtons::Ok);
}

bool MainWindow::ConfirmExit() {
  if (!CheckUnsavedChanges(p_)) return false;
  return p_.platform->ShowMessage("Are you sure?", "Exit Domicra IDE", MessageIcon::Exclamation,
                                  MessageButtons::YesNo) == MessageAnswer::Yes;
}

void MainWindow::ExitCommand() {
  if (ConfirmExit()) EndWindow();
}

void MainWindow::EndWindow() {
  ended_ = true;
  close();
  emit WindowEnded();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The close box asks the same two questions as File > Exit.
  if (ended_ || ConfirmExit()) {
    ended_ = true;
    event->accept();
    emit WindowEnded();
    return;
  }
  event->ignore();
}

std::string MainWindow::BoxText(ControlId control) {
  QWidget* w = Control(control);
  if (auto* box = qobject_cast<TextBox*>(w)) return box->BoxText();
  if (auto* box = qobject_cast<MultiLineBox*>(w)) return box->BoxText();
  return {};
}

void MainWindow::SetBoxText(ControlId control, const std::string& text) {
  QWidget* w = Control(control);
  if (auto* box = qobject_cast<TextBox*>(w)) box->SetBoxText(text);
  if (auto* box = qobject_cast<MultiLineBox*>(w)) box->SetBoxText(text);
}

int MainWindow::CheckState(ControlId control) {
  auto* box = qobject_cast<QCheckBox*>(Control(control));
  return box && box->isChecked() ? 1 : 0;
}

void MainWindow::SetCheckState(ControlId control, int state) {
  // A two-state check box is ticked by any positive state.
  if (auto* box = qobject_cast<QCheckBox*>(Control(control))) box->setChecked(state > 0);
}

void MainWindow::SetMenuChecked(ControlId item, bool checked) {
  if (QAction* action = MenuItem(item)) action->setChecked(checked);
}

void MainWindow::SetCaption(const std::string& caption) { setWindowTitle(ToQt(caption)); }

std::string MainWindow::BoxName(ControlId control) {
  // The caption of a box is the nearest label, name box or button before it in the form; the
  // "Select" buttons of the additional pictures stand after their name boxes.
  const size_t count = sizeof kForm / sizeof kForm[0];
  size_t at = 0;
  while (at < count && kForm[at].id != control) ++at;
  if (at == count) return {};
  if (kForm[at].kind == Kind::LabelBox) return "name " + Trim(BoxText(control));
  for (size_t j = at; j-- > 0;) {
    const ControlSpec& c = kForm[j];
    if (c.kind == Kind::Label) return Trim(c.text);
    if (c.kind == Kind::LabelBox) return Trim(BoxText(c.id));
    if (c.kind == Kind::Button && std::string_view(c.text) != "Select") return c.text;
  }
  return {};
}

void MainWindow::FocusControl(ControlId control) {
  if (QWidget* w = Control(control)) w->setFocus(Qt::OtherFocusReason);
}

void BuildMainWindow(AppShell& shell) {
  MainWindow window(shell);
  shell.mainWindow = &window;
  shell.program.form = &window;
  if (auto* platform = dynamic_cast<QtPlatform*>(shell.program.platform)) platform->SetDialogOwner(&window);
  QEventLoop loop;
  QObject::connect(&window, &MainWindow::WindowEnded, &loop, &QEventLoop::quit);
  window.show();
  window.FocusControl(ControlId::Company);
  if (!window.Ended()) loop.exec();
  shell.program.form = nullptr;
  if (auto* platform = dynamic_cast<QtPlatform*>(shell.program.platform)) platform->SetDialogOwner(nullptr);
}

}  // namespace domicra
