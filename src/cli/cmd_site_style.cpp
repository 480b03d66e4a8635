// Site style options shared by generate and batch, and the terminal's progress line.
#include <cstdio>

#include "address/address.h"
#include "cli/commands.h"
#include "cli/site_style_options.h"
#include "listing/text.h"
#include "site/modern/modern_page.h"
#include "site/modern/modern_site.h"

namespace domicra::cli {

void AddStyleOptions(CommandParser& parser, StyleChoice& choice) {
  parser.Value(
      "--style", "--style needs a value", [&choice](const std::string& value) { choice.style = value; },
      [](const std::string& value) {
        return value == "classic" || value == "modern" ? std::string()
                                                       : "--style takes classic or modern, not '" + value + "'";
      });
  parser.Value(
      "--site-address", "--site-address needs a value",
      [&choice](const std::string& value) { choice.address = site::modern::SiteAddressSetting(value, nullptr); },
      [](const std::string& value) {
        std::string why;
        return site::modern::SiteAddressSetting(value, &why)
                   ? std::string()
                   : "--site-address takes an http:// or https:// address without spaces, not '" +
                         address::ShownAddress(value) + "': " + why;
      });
  parser.Flag("--unbranded", &choice.unbranded);
  AddCurrencyOption(parser, &choice.currency);
}

void AddCurrencyOption(CommandParser& parser, std::optional<std::string>* into) {
  parser.Value(
      "--currency", "--currency needs a value",
      [into](const std::string& value) { *into = site::modern::ChosenCurrency(value); },
      [](const std::string& value) {
        return site::modern::ChosenCurrency(value) ? std::string()
                                                   : site::modern::CurrencyOptionError("--currency", value);
      });
}

void ApplyStyleChoice(const StyleChoice& choice, Program& p) {
  auto set = [&](Extension e, const std::string& value) {
    p.state.Extensions[static_cast<size_t>(e)] = value;
    p.listing[e] = value;
  };
  if (choice.style) set(Extension::SiteStyle, *choice.style);
  if (choice.address) set(Extension::SiteAddress, *choice.address);
  if (choice.unbranded) set(Extension::Unbranded, "1");
  if (choice.currency) set(Extension::Currency, *choice.currency);
}

}  // namespace domicra::cli
