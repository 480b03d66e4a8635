// Pictures of the windows for a person to look at, written into the build folder.
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMenuBar>

#include "app/help_links.h"
#include "app/resources.h"
#include "support/app_fixture.h"

namespace domicra::testing {
namespace {

// The window's frame as a desktop would draw it is not part of a grab; the menu bar is.
void Save(QWidget* w, const QString& name) {
  // mkpath also creates any missing parent folders and does not fail when the folder already
  // exists, so every shot of a run can call it again.
  QDir().mkpath(QStringLiteral(DOMICRA_SCREENSHOTS));
  // grab paints the widget and its children off screen into a pixmap, so the widget need not be
  // visible on a desktop.
  QPixmap shot = w->grab();
  // A fatal assertion in this void helper returns only from Save; the calling test goes on and
  // takes the next shot.
  ASSERT_FALSE(shot.isNull());
  // DOMICRA_SCREENSHOTS must be a string literal for it to join "/%1.png" into one literal, and
  // arg puts the shot's name in place of %1.
  ASSERT_TRUE(shot.save(QStringLiteral(DOMICRA_SCREENSHOTS "/%1.png").arg(name)));
}

using Screenshots = AppTest;

TEST_F(Screenshots, GrabTheWindows) {
  // The shell passed below to the start window and the About box carries the program's hand
  // cursor.
  shell.handCursor = HandCursor();
  Save(window.get(), QStringLiteral("main-window-empty"));

  // Values for most of the main window's boxes, so the filled shot shows text in them, two lines
  // in the multi-line boxes, and file paths in the picture boxes.
  const std::pair<ControlId, const char*> values[] = {
      {ControlId::Company, "Maple Grove Realty"},
      {ControlId::AgentName, "Anna Lindqvist"},
      {ControlId::AgentPhoto, "/home/anna/pictures/anna.jpg"},
      {ControlId::AgentWebPage, "www.maplegroverealty.example"},
      {ControlId::AgentEmail, "anna@maplegrove.example"},
      {ControlId::AgentDirectPhone, "(555) 010-4477"},
      {ControlId::AgentOfficePhone, "(555) 010-4400"},
      {ControlId::AgentFax, "(555) 010-4401"},
      {ControlId::AgentInfoTitle, "Your neighbourhood expert"},
      {ControlId::AgentInformation,
       "Twenty years of helping families find their home in the valley.\r\nCall me any day of the week."},
      {ControlId::ObjectName, "Riverside Cottage"},
      {ControlId::ObjectAddress, "14 Willow Lane, Brookfield"},
      {ControlId::ObjectType, "Single family house"},
      {ControlId::Price, "$450,000"},
      {ControlId::InterestRate, "6"},
      {ControlId::DownPayment, "20"},
      {ControlId::Taxes, "$3,200"},
      {ControlId::Mls, "R2-77341"},
      {ControlId::YearBuilt, "1987"},
      {ControlId::Views, "3"},
      {ControlId::Sqft, "1,850"},
      {ControlId::LotSize, "0.25 acre"},
      {ControlId::Bathrooms, "2"},
      {ControlId::Bedrooms, "3"},
      {ControlId::Garage, "2 cars"},
      {ControlId::Heat, "Gas, forced air"},
      {ControlId::Fireplace, "1"},
      {ControlId::Roof, "Cedar shingle"},
      {ControlId::Exterior, "Wood siding, covered porch, fenced garden"},
      {ControlId::Floors, "Oak hardwood, tiled kitchen and baths"},
      {ControlId::Interior, "Open kitchen with island, fireplace in the living room"},
      {ControlId::Site, "Quiet street, 5 minutes from the river park"},
      {ControlId::Comments,
       "Charming cottage on a quiet lane, newly painted, with a large garden.\r\nOpen house on Sunday."},
      {ControlId::Area, "/home/anna/pictures/area.jpg"},
      {ControlId::TitleImage, "/home/anna/pictures/front.jpg"},
      {ControlId::Plan, "/home/anna/pictures/plan.gif"},
      {ControlId::Additional1Name, "Kitchen"},
      {ControlId::Additional1, "/home/anna/pictures/kitchen.jpg"},
      {ControlId::Additional2Name, "Garden"},
      {ControlId::Additional2, "/home/anna/pictures/garden.jpg"},
  };
  // Each pair is copied into id and text and set through the window's own setter.
  for (auto [id, text] : values) window->SetBoxText(id, text);
  // The tour tick and the light-blue colour are set so the filled shot also shows a ticked box and
  // a chosen colour.
  window->SetCheckState(ControlId::VirtualTour, 1);
  window->MenuItem(ControlId::ColourLightBlue)->trigger();
  Save(window.get(), QStringLiteral("main-window-filled"));

  // Each top-level menu of the bar gets its own shot, named from its lowercased text, as in
  // "menu-file".
  for (QAction* top : window->menuBar()->actions()) {
    QMenu* menu = top->menu();
    // A menu that was never popped up has no laid-out size yet; adjustSize gives it its natural
    // size before the grab.
    menu->adjustSize();
    Save(menu, QStringLiteral("menu-%1").arg(top->text().toLower()));
  }
  // The colour submenu is reached through its standard-colour action: the first object associated
  // with that action is cast to QMenu, and a missing or non-menu object leaves it null.
  QMenu* colours = window->MenuItem(ControlId::ColourStandard)->associatedObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QMenu*>(window->MenuItem(ControlId::ColourStandard)->associatedObjects().first());
  ASSERT_NE(colours, nullptr);
  colours->adjustSize();
  Save(colours, QStringLiteral("menu-html-bgcolor"));

  // The dialogs are owned here and shown before the grab so their layout is done.
  std::unique_ptr<QDialog> start(BuildStartWindow(shell));
  start->show();
  Save(start.get(), QStringLiteral("start-window"));
  std::unique_ptr<QDialog> about(BuildAboutBox(shell));
  about->show();
  Save(about.get(), QStringLiteral("about-box"));
}

}  // namespace
}  // namespace domicra::testing
