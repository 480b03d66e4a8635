// Edit > Site style and address, and the progress dialog of the modern style's pictures.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <chrono>
#include <thread>

#include "app/site_style_dialog.h"
#include "platform/cp1252.h"
#include "project/form_sync.h"
#include "site/modern/modern_page.h"
#include "site/generate_site.h"
#include "site/modern/modern_site.h"
#include "support/address_cases.h"
#include "support/app_fixture.h"

namespace domicra::testing {
namespace {

using SiteStyle = AppTest;

// Returns a reference to the listing's entry for e, which stays valid while the program object
// lives.
const std::string& Setting(const Program& p, Extension e) { return p.document.listing[e]; }

void SaveShot(QWidget* w, const QString& name) {
  QDir().mkpath(QStringLiteral(DOMICRA_SCREENSHOTS));
  ASSERT_TRUE(w->grab().save(QStringLiteral(DOMICRA_SCREENSHOTS "/%1.png").arg(name)));
}

TEST_F(SiteStyle, TheEditMenuOpensTheDialogAndItsChoiceIsAnUnsavedChange) {
  QAction* item = window->MenuItem(ControlId::SiteStyle);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), QStringLiteral("&Site style and address\u2026"));
  bool inEditMenu = false;
  // The item must belong to the Edit menu's own actions, not just to some menu of the bar.
  for (QAction* top : window->menuBar()->actions())
    if (top->text() == QStringLiteral("Edit") && top->menu()->actions().contains(item)) inEditMenu = true;
  EXPECT_TRUE(inEditMenu);

  bool answered = false;
  // The callback returns false while no SiteStyleDialog is the active modal widget; once it is, it
  // plays the user: chooses modern, types an address with spaces around it, ticks unbranded, takes
  // a shot and presses Ok.
  WhenReady([&] {
    auto* dialog = dynamic_cast<SiteStyleDialog*>(QApplication::activeModalWidget());
    if (!dialog) return false;
    auto* modern = dialog->findChild<QRadioButton*>(QStringLiteral("modernStyle"));
    auto* classic = dialog->findChild<QRadioButton*>(QStringLiteral("classicStyle"));
    EXPECT_TRUE(classic->isChecked()) << "a listing without a style is classic";
    modern->click();
    dialog->findChild<QLineEdit*>(QStringLiteral("siteAddress"))
        ->setText(QStringLiteral(" https://homes.example/oak/ "));
    dialog->findChild<QCheckBox*>(QStringLiteral("unbranded"))->click();
    SaveShot(dialog, QStringLiteral("site-style-dialog"));
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    answered = true;
    return true;
  });
  // The dialog is modal here, so the answers above are given while this call runs; answered proves
  // they were.
  window->RunCommand(ControlId::SiteStyle);
  ASSERT_TRUE(answered);
  Program& p = program();
  EXPECT_EQ(Setting(p, Extension::SiteStyle), "modern");
  // The spaces typed around the address are trimmed before it is stored.
  EXPECT_EQ(Setting(p, Extension::SiteAddress), "https://homes.example/oak/");
  // Ticking unbranded stores it as "1".
  EXPECT_EQ(Setting(p, Extension::Unbranded), "1");
  EXPECT_TRUE(p.document.Changed()) << "the change check sees the new settings";
}

TEST_F(SiteStyle, CancelKeepsTheSettingsAndABadAddressIsRefused) {
  Program& p = program();
  // With modern already set, the classic choice made before Cancel would be visible if Cancel
  // stored it.
  p.document.listing[Extension::SiteStyle] = "modern";
  WhenReady([&] {
    auto* dialog = dynamic_cast<SiteStyleDialog*>(QApplication::activeModalWidget());
    if (!dialog) return false;
    EXPECT_TRUE(dialog->findChild<QRadioButton*>(QStringLiteral("modernStyle"))->isChecked());
    dialog->findChild<QRadioButton*>(QStringLiteral("classicStyle"))->click();
    dialog->reject();
    return true;
  });
  window->RunCommand(ControlId::SiteStyle);
  EXPECT_EQ(Setting(p, Extension::SiteStyle), "modern");

  // Built directly so accept can be called without a modal run; the address has no scheme and is
  // refused.
  SiteStyleDialog dialog(p.document.listing, window.get());
  dialog.findChild<QLineEdit*>(QStringLiteral("siteAddress"))->setText(QStringLiteral("homes.example/oak"));
  WhenReady([] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return false;
    box->accept();
    return true;
  });
  dialog.show();
  // accept shows the warning answered above and does not close the dialog, so its result stays
  // Rejected.
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open for a better address";
  EXPECT_TRUE(dialog.isVisible());

  // Classic chosen for a listing that never had a style leaves the setting unset.
  Listing fresh;
  SiteStyleDialog plain(fresh, window.get());
  // Settings returns the extensions unchanged here: nothing is written for a style or any other
  // box.
  EXPECT_EQ(plain.Settings(fresh.extensions), fresh.extensions);
}

// The currency box: unset follows the system; a chosen code is stored; a setting left alone keeps
// its spelling, and a code of a newer version stays offered.
TEST_F(SiteStyle, TheCurrencyBoxStoresTheChosenCode) {
  const struct {
    const char* stored;  // the listing's setting
    const char* chosen;  // the box's item chosen, nullptr: left alone
    const char* result;
  } cases[] = {
      {"", nullptr, ""},       {"", "CHF", "CHF"},       {" eur", nullptr, " eur"},
      {"EUR", "BRL", "BRL"},   {"XQQ", nullptr, "XQQ"},  {"GBP", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " -> " + (c.chosen ? c.chosen : "(left)"));
    Listing listing;
    listing[Extension::Currency] = c.stored;
    SiteStyleDialog dialog(listing, window.get());
    auto* box = dialog.findChild<QComboBox*>(QStringLiteral("currency"));
    ASSERT_NE(box, nullptr);
    if (c.chosen) {
      // The item is found by its stored code, so each chosen code, the empty one included, must be
      // offered by the box.
      const int index = box->findData(QString::fromUtf8(c.chosen));
      ASSERT_GE(index, 0);
      box->setCurrentIndex(index);
    }
    EXPECT_EQ(dialog.Settings(listing.extensions)[static_cast<size_t>(Extension::Currency)], c.result);
  }
}

// The modern page's extras: what the project holds shows in the boxes; left alone it is kept as
// spelled, changed it is stored in one form, unset it stays out of the project.
TEST_F(SiteStyle, TheModernPageExtrasEditTheirSettings) {
  Listing state;
  // Converts an Extension to its index in the extensions array.
  auto at = [](Extension e) { return static_cast<size_t>(e); };
  state.extensions[at(Extension::OpenHouse)] = "2026-12-20T11:00/14:00;2026-12-19T13:00/16:00";
  // The upper-case "DE" selects the lowercase "de" item, yet is written back as "DE" when left
  // alone.
  state.extensions[at(Extension::SiteLanguage)] = "DE";
  {
    SiteStyleDialog dialog(state, window.get());
    EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("openHouse1"))->isChecked());
    EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("openHouse2"))->isChecked());
    EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("openHouse3"))->isChecked());
    EXPECT_EQ(dialog.findChild<QDateEdit*>(QStringLiteral("openHouseDay1"))->date(), QDate(2026, 12, 19));
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("siteLanguage"))->currentData().toString(),
              QStringLiteral("de"));
    EXPECT_EQ(dialog.Settings(state.extensions), state.extensions) << "left alone, kept as spelled";
    SaveShot(&dialog, QStringLiteral("site-style-dialog-extras"));
  }
  SiteStyleDialog dialog(state, window.get());
  // Unticking box 1 drops the earlier day; the other stored entry keeps its 11:00/14:00 times and
  // box 3 adds 09:30/11:00.
  dialog.findChild<QCheckBox*>(QStringLiteral("openHouse1"))->setChecked(false);
  dialog.findChild<QCheckBox*>(QStringLiteral("openHouse3"))->setChecked(true);
  dialog.findChild<QDateEdit*>(QStringLiteral("openHouseDay3"))->setDate(QDate(2027, 1, 2));
  dialog.findChild<QTimeEdit*>(QStringLiteral("openHouseStart3"))->setTime(QTime(9, 30));
  dialog.findChild<QTimeEdit*>(QStringLiteral("openHouseEnd3"))->setTime(QTime(11, 0));
  auto* language = dialog.findChild<QComboBox*>(QStringLiteral("siteLanguage"));
  language->setCurrentIndex(language->findData(QStringLiteral("es")));
  dialog.findChild<QLineEdit*>(QStringLiteral("tourUrl"))->setText(QStringLiteral(" https://youtu.be/abc "));
  dialog.findChild<QLineEdit*>(QStringLiteral("geo"))->setText(QStringLiteral("39.78, -89.65"));
  const auto settings = dialog.Settings(state.extensions);
  // Once changed, the entries are rewritten, joined by "; ", with the kept one before the new box
  // 3 entry.
  EXPECT_EQ(settings[at(Extension::OpenHouse)], "2026-12-20T11:00/14:00; 2027-01-02T09:30/11:00");
  EXPECT_EQ(settings[at(Extension::SiteLanguage)], "es");
  EXPECT_EQ(settings[at(Extension::TourUrl)], "https://youtu.be/abc");
  // The space after the comma is removed from the coordinates.
  EXPECT_EQ(settings[at(Extension::Geo)], "39.78,-89.65");
  // English and no dates leave nothing behind.
  language->setCurrentIndex(0);
  for (int i = 1; i <= 4; ++i) dialog.findChild<QCheckBox*>(QStringLiteral("openHouse%1").arg(i))->setChecked(false);
  const auto cleared = dialog.Settings(state.extensions);
  EXPECT_EQ(cleared[at(Extension::SiteLanguage)], "");
  EXPECT_EQ(cleared[at(Extension::OpenHouse)], "");
  // An end before the start and a plain http tour are refused, the dialog stays open.
  dialog.findChild<QCheckBox*>(QStringLiteral("openHouse3"))->setChecked(true);
  // Box 3 still starts at 09:30 from above, so an 08:00 end is before its start.
  dialog.findChild<QTimeEdit*>(QStringLiteral("openHouseEnd3"))->setTime(QTime(8, 0));
  bool warned = false;
  WhenReady([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return false;
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("An open house cannot be used"))) << box->text().toStdString();
    box->accept();
    warned = true;
    return true;
  });
  dialog.show();
  dialog.accept();
  EXPECT_TRUE(warned);
  // 0 is QDialog::Rejected: the refused accept left the dialog open.
  EXPECT_EQ(dialog.result(), 0);
}

// The address box keeps what the address parser takes, as the command line's --site-address does,
// and refuses the rest with the parser's reason.
TEST_F(SiteStyle, TheAddressBoxTakesWhatTheParserTakes) {
  Program& p = program();
  for (const auto& c : AddressTable()) {
    SCOPED_TRACE(c.text);
    SiteStyleDialog dialog(p.document.listing, window.get());
    dialog.findChild<QLineEdit*>(QStringLiteral("siteAddress"))->setText(QString::fromStdString(c.text));
    const std::string kept =
        dialog.Settings(p.document.listing.extensions)[static_cast<size_t>(Extension::SiteAddress)];
    // An empty site in the table means the parser refuses the text; the dialog then stores
    // nothing.
    if (c.site.empty()) {
      EXPECT_EQ(kept, "");
      // Text of only spaces is an empty address, stored empty without a warning.
      if (c.text.find_first_not_of(' ') == std::string::npos) continue;
      std::string shown;
      WhenReady([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return false;
        shown = box->text().toStdString();
        box->accept();
        return true;
      });
      dialog.show();
      dialog.accept();
      EXPECT_EQ(dialog.result(), QDialog::Rejected);
      EXPECT_NE(shown.find(c.siteWhy), std::string::npos) << shown;
      // The warning gives the parser's reason but must not contain kTablePassword.
      EXPECT_EQ(shown.find(kTablePassword), std::string::npos) << shown;
    } else {
      std::string trimmed = c.text.substr(c.text.find_first_not_of(' '));
      trimmed.erase(trimmed.find_last_not_of(' ') + 1);
      // The trimmed text is stored in its cp1252 form, or as the table's site when that conversion
      // has no value.
      EXPECT_EQ(kept, Utf8ToCp1252(trimmed).value_or(c.site));
      // rfind with start 0 is a prefix test: the folder address must begin with the table's site
      // up to and including its last slash.
      EXPECT_EQ(site::modern::SiteFolderAddress(kept).rfind(c.site.substr(0, c.site.rfind('/') + 1), 0), 0u);
    }
  }
}

TEST_F(SiteStyle, LongPictureWorkShowsProgressAndCancelStopsIt) {
  std::atomic<bool> sawCancel{false};
  // Records the thread the work ran on, written there and read here, hence atomic.
  std::atomic<std::thread::id> workThread{};
  QProgressDialog* seen = nullptr;
  WhenReady([&] {
    auto* dialog = window->findChild<QProgressDialog*>(QStringLiteral("pictureProgress"));
    // Waits until the dialog is shown and has had at least one progress report.
    if (!dialog || !dialog->isVisible() || dialog->value() < 1) return false;
    seen = dialog;
    // The maximum is the 8 steps the work reports.
    EXPECT_EQ(dialog->maximum(), 8);
    // Wide enough for its title in a bold face beside a frame's buttons.
    QFont bold = dialog->font();
    bold.setBold(true);
    // The title's bold width plus 150 pixels leaves room for a frame's buttons beside it.
    EXPECT_GE(dialog->width(), QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) + 150);
    SaveShot(dialog, QStringLiteral("picture-progress"));
    dialog->findChild<QPushButton*>()->click();  // the Cancel button
    return true;
  });
  auto start = std::chrono::steady_clock::now();
  // The work gets options with a cancel flag and a progress callback; each of its 8 steps sleeps
  // 200 ms, 1.6 s in all when not cancelled.
  auto results = site::RunPictureWork(site::OptionsOf(program().document.listing, program().platform), [&](const pictures::WebPictureOptions& o) {
    workThread = std::this_thread::get_id();
    std::vector<pictures::WebPicture> made(8);
    for (int i = 1; i <= 8; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      // The flag is checked before each report; on cancel every result is marked "cancelled" but
      // all 8 stay in the vector.
      if (o.cancel && o.cancel->load()) {
        sawCancel = true;
        for (auto& m : made) m.reason = "cancelled";
        break;
      }
      if (o.progress) o.progress(i, 8);
    }
    return made;
  });
  EXPECT_NE(seen, nullptr) << "the dialog appears after half a second";
  EXPECT_TRUE(sawCancel);
  EXPECT_NE(workThread.load(), std::this_thread::get_id()) << "the work runs off the window's thread";
  // A full run takes 8 × 200 = 1600 ms, so finishing sooner shows the cancel cut the work short.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1600));
  // Cancelling still returns one result per picture, 8 here.
  EXPECT_EQ(results.size(), 8u);
}

}  // namespace
}  // namespace domicra::testing
