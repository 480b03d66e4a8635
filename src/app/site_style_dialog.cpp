#include "app/site_style_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "address/address.h"
#include "listing/cp1252.h"
#include "listing/text.h"
#include "site/modern/modern_page.h"
#include "site/modern/modern_site.h"
#include "site/site_run.h"
#include "site/modern/numbers.h"

namespace domicra {

namespace {

const std::string& Setting(const AppState& s, Extension e) { return s.Extensions[static_cast<size_t>(e)]; }

}  // namespace

SiteStyleDialog::SiteStyleDialog(const AppState& state, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("siteStyleDialog"));
  setWindowTitle(QStringLiteral("Site style and address"));
  auto* layout = new QVBoxLayout(this);

  auto* styles = new QGroupBox(QStringLiteral("Style of the web site"), this);
  auto* styleLayout = new QVBoxLayout(styles);
  classic_ = new QRadioButton(QStringLiteral("&Classic: the main page with its sub-pages, as always"), styles);
  modern_ = new QRadioButton(QStringLiteral("&Modern: one page for phones and desktops, light and shareable"), styles);
  classic_->setObjectName(QStringLiteral("classicStyle"));
  modern_->setObjectName(QStringLiteral("modernStyle"));
  styleLayout->addWidget(classic_);
  styleLayout->addWidget(modern_);
  (site::ModernStyle(Setting(state, Extension::SiteStyle)) ? modern_ : classic_)->setChecked(true);
  layout->addWidget(styles);

  auto* form = new QFormLayout;
  address_ = new QLineEdit(QString::fromStdString(Cp1252ToUtf8(Setting(state, Extension::SiteAddress))), this);
  address_->setObjectName(QStringLiteral("siteAddress"));
  address_->setPlaceholderText(QStringLiteral("https://www.example.com/listings/maple-grove/"));
  address_->setMinimumWidth(360);
  form->addRow(QStringLiteral("Site &address:"), address_);
  layout->addLayout(form);
  auto* hint = new QLabel(
      QStringLiteral("Where the site will be published. The modern page uses it for links that are shared and "
                     "found by search engines; leave it empty when you do not know it yet."),
      this);
  hint->setWordWrap(true);
  layout->addWidget(hint);

  // The currency of the price: unset follows the system's locale; a code this version does not
  // know, from a newer one, stays offered as it is.
  auto* money = new QFormLayout;
  currency_ = new QComboBox(this);
  currency_->setObjectName(QStringLiteral("currency"));
  currency_->addItem(
      QStringLiteral("From the system (%1)").arg(QString::fromStdString(site::modern::DefaultCurrency())), QString());
  for (const std::string_view* code = site::modern::CurrencyCodes(); !code->empty(); ++code) {
    const QString text = QString::fromUtf8(code->data(), static_cast<qsizetype>(code->size()));
    currency_->addItem(text, text);
  }
  const QString chosen = QString::fromStdString(
      Cp1252ToUtf8(site::modern::CurrencyCode(Setting(state, Extension::Currency))));
  if (!chosen.isEmpty() && currency_->findData(chosen) < 0) currency_->addItem(chosen, chosen);
  currency_->setCurrentIndex(std::max(0, currency_->findData(chosen)));
  money->addRow(QStringLiteral("&Currency of the price:"), currency_);
  layout->addLayout(money);

  unbranded_ = new QCheckBox(QStringLiteral("&Unbranded: leave out the agent's details"), this);
  unbranded_->setObjectName(QStringLiteral("unbranded"));
  unbranded_->setChecked(Trim(Setting(state, Extension::Unbranded)) == "1");
  layout->addWidget(unbranded_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

std::array<std::string, kExtensionCount> SiteStyleDialog::Settings(
    std::array<std::string, kExtensionCount> settings) const {
  auto set = [&](Extension e, std::string value) { settings[static_cast<size_t>(e)] = std::move(value); };
  // A style the listing never had stays unset for classic, so such a project is saved as before.
  const std::string& style = settings[static_cast<size_t>(Extension::SiteStyle)];
  if (modern_->isChecked())
    set(Extension::SiteStyle, "modern");
  else if (!style.empty())
    set(Extension::SiteStyle, "classic");
  set(Extension::SiteAddress,
      site::modern::SiteAddressSetting(address_->text().toStdString(), nullptr).value_or(std::string()));
  set(Extension::Unbranded, unbranded_->isChecked() ? "1" : "");
  // A setting the user did not change keeps its spelling, so the project is saved as before.
  const std::string currency = currency_->currentData().toString().toStdString();
  if (currency != site::modern::CurrencyCode(settings[static_cast<size_t>(Extension::Currency)]))
    set(Extension::Currency, currency);
  return settings;
}

void SiteStyleDialog::accept() {
  const QString typed = address_->text().trimmed();
  std::string why;
  if (!typed.isEmpty() && !site::modern::SiteAddressSetting(typed.toStdString(), &why)) {
    QMessageBox::warning(this, windowTitle(),
                         QStringLiteral("The site address must begin with https:// or http:// and hold no spaces.\n\n"
                                        "%1: %2.")
                             .arg(QString::fromStdString(address::ShownAddress(typed.toStdString())),
                                  QString::fromStdString(why)));
    address_->setFocus();
    return;
  }
  QDialog::accept();
}

void EditSiteStyle(Program& p, QWidget* parent) {
  SiteStyleDialog dialog(p.state, parent);
  if (dialog.exec() == QDialog::Accepted) p.state.Extensions = dialog.Settings(p.state.Extensions);
}

}  // namespace domicra
