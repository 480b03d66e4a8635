// Edit > Site style and address: the listing's site style, public address, currency, unbranded switch
// and the modern page's extras (language, open houses, tour, map point).
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "project/program.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QTimeEdit;

namespace domicra {

class SiteStyleDialog : public QDialog {
  Q_OBJECT

 public:
  SiteStyleDialog(const Listing& listing, QWidget* parent);

  // The settings as the dialog shows them, over the given ones.
  std::array<std::string, kExtensionCount> Settings(std::array<std::string, kExtensionCount> settings) const;

  void accept() override;

 private:
  QRadioButton* classic_;
  QRadioButton* modern_;
  QLineEdit* address_;
  QCheckBox* unbranded_;
  QComboBox* currency_;
  // The modern page's extras.
  QComboBox* language_;
  struct OpenHouseRow {
    QCheckBox* on;
    QDateEdit* day;
    QTimeEdit* start;
    QTimeEdit* end;
  };
  std::array<OpenHouseRow, 4> openHouses_{};
  QLineEdit* tour_;
  QLineEdit* geo_;
  std::string OpenHouseText() const;
};

// Opens the dialog and puts what the user accepts into the document's extension settings, where
// the change check, the site run, the flyer and the next save see it.
void EditSiteStyle(Program& p, QWidget* parent);

}  // namespace domicra
