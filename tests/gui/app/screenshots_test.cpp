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
  QDir().mkpath(QStringLiteral(DOMICRA_SCREENSHOTS));
  QPixmap shot = w->grab();
  ASSERT_FALSE(shot.isNull());
  ASSERT_TRUE(shot.save(QStringLiteral(DOMICRA_SCREENSHOTS "/%1.png").arg(name)));
}

using Screenshots = AppTest;

TEST_F(Screenshots, GrabTheWindows) {
  shell.handCursor = HandCursor();
  Save(window.get(), QStringLiteral("main-window-empty"));

  const std::pair<int, const char*> values[] = {
      {1005, "Maple Grove Realty"},
      {1009, "Anna Lindqvist"},
      {1011, "/home/anna/pictures/anna.jpg"},
      {1013, "www.maplegroverealty.example"},
      {1015, "anna@maplegrove.example"},
      {1017, "(555) 010-4477"},
      {1019, "(555) 010-4400"},
      {1021, "(555) 010-4401"},
      {1023, "Your neighbourhood expert"},
      {1025, "Twenty years of helping families find their home in the valley.\r\nCall me any day of the week."},
      {1029, "Riverside Cottage"},
      {1031, "14 Willow Lane, Brookfield"},
      {1034, "Single family house"},
      {1036, "$450,000"},
      {1038, "6"},
      {1040, "20"},
      {1062, "$3,200"},
      {1048, "R2-77341"},
      {1056, "1987"},
      {1068, "3"},
      {1058, "1,850"},
      {1060, "0.25 acre"},
      {1050, "2"},
      {1052, "3"},
      {1064, "2 cars"},
      {1066, "Gas, forced air"},
      {1054, "1"},
      {1078, "Cedar shingle"},
      {1085, "Wood siding, covered porch, fenced garden"},
      {1104, "Oak hardwood, tiled kitchen and baths"},
      {1070, "Open kitchen with island, fireplace in the living room"},
      {1080, "Quiet street, 5 minutes from the river park"},
      {1088, "Charming cottage on a quiet lane, newly painted, with a large garden.\r\nOpen house on Sunday."},
      {1090, "/home/anna/pictures/area.jpg"},
      {1092, "/home/anna/pictures/front.jpg"},
      {1094, "/home/anna/pictures/plan.gif"},
      {1095, "Kitchen"},
      {1096, "/home/anna/pictures/kitchen.jpg"},
      {1097, "Garden"},
      {1098, "/home/anna/pictures/garden.jpg"},
  };
  for (auto [id, text] : values) window->SetBoxText(id, text);
  window->SetCheckState(1706, 1);
  window->MenuItem(1310)->trigger();
  Save(window.get(), QStringLiteral("main-window-filled"));

  for (QAction* top : window->menuBar()->actions()) {
    QMenu* menu = top->menu();
    menu->adjustSize();
    Save(menu, QStringLiteral("menu-%1").arg(top->text().toLower()));
  }
  QMenu* colours = window->MenuItem(1305)->associatedObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QMenu*>(window->MenuItem(1305)->associatedObjects().first());
  ASSERT_NE(colours, nullptr);
  colours->adjustSize();
  Save(colours, QStringLiteral("menu-html-bgcolor"));

  std::unique_ptr<QDialog> start(BuildStartWindow(shell));
  start->show();
  Save(start.get(), QStringLiteral("start-window"));
  std::unique_ptr<QDialog> about(BuildAboutBox(shell));
  about->show();
  Save(about.get(), QStringLiteral("about-box"));
}

}  // namespace
}  // namespace domicra::testing
