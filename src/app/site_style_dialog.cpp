/*
 * Builds a dialog from a listing's extension settings and turns the user's edits back into that
 * settings array. The edits cover style, address, currency, the unbranded switch and the modern
 * page's extras. The constructor fills every widget from the listing. accept validates the address
 * and then the extras, keeping the dialog open on the first failure with focus on the bad field.
 * Settings then writes over a copy of the old array, replacing an entry only where what the dialog
 * shows differs from what is kept. EditSiteStyle runs the dialog modally and stores the result
 * only when it is accepted.
 */
#include "app/site_style_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "address/address.h"
#include "platform/cp1252.h"
#include "site/modern/extras.h"
#include "site/modern/modern_page.h"
#include "site/modern/numbers.h"

namespace domicra {

SiteStyleDialog::SiteStyleDialog(const Listing& listing, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("siteStyleDialog"));
  setWindowTitle(tr("Site style and address"));
  auto* layout = new QVBoxLayout(this);

  auto* styles = new QGroupBox(tr("Style of the web site"), this);
  auto* styleLayout = new QVBoxLayout(styles);
  classic_ = new QRadioButton(tr("&Classic: the main page with its sub-pages, as always"), styles);
  modern_ = new QRadioButton(tr("&Modern: one page for phones and desktops, light and shareable"), styles);
  classic_->setObjectName(QStringLiteral("classicStyle"));
  modern_->setObjectName(QStringLiteral("modernStyle"));
  styleLayout->addWidget(classic_);
  styleLayout->addWidget(modern_);
  (ModernStyleChosen(listing) ? modern_ : classic_)->setChecked(true);
  layout->addWidget(styles);

  auto* form = new QFormLayout;
  // Listing values are held as Windows-1252 text and are converted to UTF-8 for the box.
  address_ = new QLineEdit(QString::fromStdString(Cp1252ToUtf8(listing[Extension::SiteAddress])), this);
  address_->setObjectName(QStringLiteral("siteAddress"));
  address_->setPlaceholderText(QStringLiteral("https://www.example.com/listings/maple-grove/"));
  address_->setMinimumWidth(360);
  form->addRow(tr("Site &address:"), address_);
  layout->addLayout(form);
  auto* hint = new QLabel(
      tr("Where the site will be published. The modern page uses it for links that are shared and "
                     "found by search engines; leave it empty when you do not know it yet."),
      this);
  hint->setWordWrap(true);
  layout->addWidget(hint);

  // The currency of the price: unset follows the system's locale; a code this version does not
  // know, from a newer one, stays offered as it is.
  auto* money = new QFormLayout;
  currency_ = new QComboBox(this);
  currency_->setObjectName(QStringLiteral("currency"));
  // The first item's data is an empty string, which stands for an unset currency; the locale's
  // default appears only in its label.
  currency_->addItem(
      tr("From the system (%1)").arg(QString::fromStdString(site::modern::DefaultCurrency())), QString());
  // The code table ends with an empty view, and the loop stops there.
  for (const std::string_view* code = site::modern::CurrencyCodes(); !code->empty(); ++code) {
    const QString text = QString::fromUtf8(code->data(), static_cast<qsizetype>(code->size()));
    currency_->addItem(text, text);
  }
  const QString chosen = QString::fromStdString(Cp1252ToUtf8(site::modern::CurrencyCode(listing[Extension::Currency])));
  // A stored code that is not in the table is appended as its own item, so findData below finds it
  // and an OK keeps it.
  if (!chosen.isEmpty() && currency_->findData(chosen) < 0) currency_->addItem(chosen, chosen);
  // When no item matches, findData gives -1, which max turns into 0, the system item.
  currency_->setCurrentIndex(std::max(0, currency_->findData(chosen)));
  money->addRow(tr("&Currency of the price:"), currency_);
  layout->addLayout(money);

  unbranded_ = new QCheckBox(tr("&Unbranded: leave out the agent's details"), this);
  unbranded_->setObjectName(QStringLiteral("unbranded"));
  unbranded_->setChecked(Unbranded(listing));
  layout->addWidget(unbranded_);

  // The modern page's extras; each is written to the project only when set.
  auto* extras = new QGroupBox(tr("Modern page"), this);
  auto* extrasLayout = new QFormLayout(extras);
  language_ = new QComboBox(extras);
  language_->setObjectName(QStringLiteral("siteLanguage"));
  // English carries empty data, so choosing it leaves the language setting unset.
  language_->addItem(QStringLiteral("English"), QString());
  language_->addItem(QStringLiteral("Deutsch"), QStringLiteral("de"));
  language_->addItem(QStringLiteral("Espa\u00f1ol"), QStringLiteral("es"));
  language_->addItem(QStringLiteral("Fran\u00e7ais"), QStringLiteral("fr"));
  // Only a parsed language other than English moves the selection; an unreadable stored value
  // leaves English shown.
  if (auto lang = site::modern::ParseLanguage(listing[Extension::SiteLanguage]);
      lang && *lang != site::modern::Language::En)
    language_->setCurrentIndex(language_->findData(QString::fromUtf8(site::modern::LanguageCode(*lang).data(), 2)));
  extrasLayout->addRow(tr("Page &language:"), language_);

  auto* houses = new QGridLayout;
  // An open-house setting that does not parse gives an empty list, so every row starts unticked.
  const auto known = site::modern::ParseOpenHouses(listing[Extension::OpenHouse], nullptr)
                         .value_or(std::vector<site::modern::OpenHouse>{});
  // There are four rows, matching openHouses_. A row without a stored entry keeps its defaults: a
  // day 7 + i days from today (row 3, i = 2, is nine days ahead), from 13:00 to 16:00.
  for (int i = 0; i < 4; ++i) {
    OpenHouseRow& row = openHouses_[static_cast<size_t>(i)];
    row.on = new QCheckBox(tr("Open house &%1").arg(i + 1), extras);
    row.day = new QDateEdit(QDate::currentDate().addDays(7 + i), extras);
    row.day->setCalendarPopup(true);
    row.day->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    row.start = new QTimeEdit(QTime(13, 0), extras);
    row.end = new QTimeEdit(QTime(16, 0), extras);
    for (QTimeEdit* t : {row.start, row.end}) t->setDisplayFormat(QStringLiteral("HH:mm"));
    row.on->setObjectName(QStringLiteral("openHouse%1").arg(i + 1));
    row.day->setObjectName(QStringLiteral("openHouseDay%1").arg(i + 1));
    row.start->setObjectName(QStringLiteral("openHouseStart%1").arg(i + 1));
    row.end->setObjectName(QStringLiteral("openHouseEnd%1").arg(i + 1));
    row.day->setAccessibleName(tr("Day of open house %1").arg(i + 1));
    row.start->setAccessibleName(tr("Start of open house %1").arg(i + 1));
    row.end->setAccessibleName(tr("End of open house %1").arg(i + 1));
    // Stored open houses fill the rows in order; only the first four get a row.
    if (static_cast<size_t>(i) < known.size()) {
      const auto& h = known[static_cast<size_t>(i)];
      row.on->setChecked(true);
      row.day->setDate(QDate(h.year, h.month, h.day));
      row.start->setTime(QTime(h.startHour, h.startMinute));
      row.end->setTime(QTime(h.endHour, h.endMinute));
    }
    // A row's day and times take part only when it is ticked.
    for (QWidget* part : std::initializer_list<QWidget*>{row.day, row.start, row.end}) {
      // The starting state is set here because toggled fires only on later changes.
      part->setEnabled(row.on->isChecked());
      connect(row.on, &QCheckBox::toggled, part, &QWidget::setEnabled);
    }
    houses->addWidget(row.on, i, 0);
    houses->addWidget(row.day, i, 1);
    houses->addWidget(row.start, i, 2);
    houses->addWidget(new QLabel(tr("to"), extras), i, 3);
    houses->addWidget(row.end, i, 4);
  }
  // Room to spare goes to the right of the rows, so that "to" stays beside its times.
  houses->setColumnStretch(5, 1);
  extrasLayout->addRow(houses);

  tour_ = new QLineEdit(QString::fromStdString(Cp1252ToUtf8(listing[Extension::TourUrl])), extras);
  tour_->setObjectName(QStringLiteral("tourUrl"));
  tour_->setPlaceholderText(tr("https://my.matterport.com/show/... or https://youtu.be/..."));
  extrasLayout->addRow(tr("&Tour or video:"), tour_);
  geo_ = new QLineEdit(QString::fromStdString(Cp1252ToUtf8(listing[Extension::Geo])), extras);
  geo_->setObjectName(QStringLiteral("geo"));
  geo_->setPlaceholderText(tr("latitude,longitude, e.g. 39.7817,-89.6501 (empty: the address)"));
  extrasLayout->addRow(tr("&Map point:"), geo_);
  // Wide enough to show the examples whole, in any language.
  for (QLineEdit* box : {tour_, geo_}) {
    // The minimum width is the placeholder's width plus two average characters, passed through the
    // style so the frame and margins are added.
    QStyleOptionFrame frame;
    frame.initFrom(box);
    const int text =
        box->fontMetrics().horizontalAdvance(box->placeholderText()) + 2 * box->fontMetrics().averageCharWidth();
    box->setMinimumWidth(box->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, QSize(text, 0), box).width());
  }
  layout->addWidget(extras);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// The given array is the base; only the entries handled here are overwritten, and every other
// extension passes through unchanged.
std::array<std::string, kExtensionCount> SiteStyleDialog::Settings(
    std::array<std::string, kExtensionCount> settings) const {
  auto set = [&](Extension e, std::string value) { settings[static_cast<size_t>(e)] = std::move(value); };
  // A style the listing never had stays unset for classic, so such a project is saved as before.
  const std::string& style = settings[static_cast<size_t>(Extension::SiteStyle)];
  // A listing with no style stays empty when classic is chosen, while one that had a style gets
  // "classic" written.
  if (modern_->isChecked())
    set(Extension::SiteStyle, "modern");
  else if (!style.empty())
    set(Extension::SiteStyle, "classic");
  set(Extension::SiteAddress,
      site::modern::SiteAddressSetting(address_->text().toStdString(), nullptr).value_or(std::string()));
  set(Extension::Unbranded, unbranded_->isChecked() ? "1" : "");
  // A setting the user did not change keeps its spelling, so the project is saved as before.
  const std::string currency = currency_->currentData().toString().toStdString();
  // CurrencyCode reads the stored text; the entry is replaced only when that code differs from the
  // combo's data. Choosing the system item writes an empty string.
  if (currency != site::modern::CurrencyCode(settings[static_cast<size_t>(Extension::Currency)]))
    set(Extension::Currency, currency);
  // The extras: a value that reads as the one kept keeps its spelling.
  auto extra = [&](Extension e, const std::string& utf8) {
    // Text that Windows-1252 cannot hold becomes empty here; in EditSiteStyle, accept has already
    // refused such text for the checked extras.
    const std::string typed = Utf8ToCp1252(utf8).value_or(std::string());
    const std::string value = site::modern::ExtraSetting(e, typed, nullptr).value_or(std::string());
    const std::string& kept = settings[static_cast<size_t>(e)];
    // The kept value is read the same way, falling back to its raw text when it does not parse.
    // The entry is rewritten only when the two readings differ, so an unchanged extra keeps its
    // stored spelling.
    if (site::modern::ExtraSetting(e, kept, nullptr).value_or(kept) != value) set(e, value);
  };
  extra(Extension::SiteLanguage, language_->currentData().toString().toStdString());
  extra(Extension::OpenHouse, OpenHouseText());
  extra(Extension::TourUrl, tour_->text().toStdString());
  extra(Extension::Geo, geo_->text().toStdString());
  return settings;
}

// Ticked rows are joined as yyyy-MM-ddTHH:mm/HH:mm with "; " between them, in row order; unticked
// rows are skipped, so no ticked row gives an empty string.
std::string SiteStyleDialog::OpenHouseText() const {
  std::string text;
  for (const OpenHouseRow& row : openHouses_) {
    if (!row.on->isChecked()) continue;
    if (!text.empty()) text += "; ";
    text += row.day->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString() + "T" +
            row.start->time().toString(QStringLiteral("HH:mm")).toStdString() + "/" +
            row.end->time().toString(QStringLiteral("HH:mm")).toStdString();
  }
  return text;
}

void SiteStyleDialog::accept() {
  const QString typed = address_->text().trimmed();
  std::string why;
  // Only a non-empty address is checked, and why receives SiteAddressSetting's reason for the
  // message.
  if (!typed.isEmpty() && !site::modern::SiteAddressSetting(typed.toStdString(), &why)) {
    QMessageBox::warning(this, windowTitle(),
                         tr("The site address must begin with https:// or http:// and hold no spaces.\n\n"
                                        "%1: %2.")
                             .arg(QString::fromStdString(address::ShownAddress(typed.toStdString())),
                                  QString::fromStdString(why)));
    address_->setFocus();
    return;
  }
  struct Check {
    Extension extension;
    std::string text;
    QWidget* focus;
    QString what;
  };
  // The open-house check always focuses the first row's end box, whichever row is at fault.
  const Check checks[] = {
      {Extension::OpenHouse, OpenHouseText(), openHouses_[0].end, tr("An open house")},
      {Extension::TourUrl, tour_->text().toStdString(), tour_, tr("The tour or video address")},
      {Extension::Geo, geo_->text().toStdString(), geo_, tr("The map point")},
  };
  for (const Check& c : checks) {
    // This is empty when the text holds a character Windows-1252 cannot hold, and that case gets
    // its own reason below.
    const auto typed = Utf8ToCp1252(c.text);
    std::string reason;
    // Checks run in table order and stop at the first failure, so only one message is shown at a
    // time.
    if (typed && site::modern::ExtraSetting(c.extension, *typed, &reason)) continue;
    const QString why =
        typed ? QString::fromStdString(reason) : tr("it holds a character that Windows-1252 cannot hold");
    QMessageBox::warning(this, windowTitle(), tr("%1 cannot be used: %2.").arg(c.what, why));
    c.focus->setFocus();
    return;
  }
  // The dialog closes as accepted only when the address and every extra have passed.
  QDialog::accept();
}

// The dialog reads the listing only while it is built. Settings takes the current extensions as
// its base, so entries the dialog does not show are kept.
void EditSiteStyle(Program& p, QWidget* parent) {
  SiteStyleDialog dialog(p.document.listing, parent);
  if (dialog.exec() == QDialog::Accepted)
    p.document.listing.extensions = dialog.Settings(p.document.listing.extensions);
}

}  // namespace domicra
