// The site style options of generate and batch: --style, --site-address, --unbranded, --currency,
// the listing extras and --with-flyer.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "cli/arg_parser.h"
#include "listing/listing.h"

namespace domicra::cli {

// What the command line chose; unset parts leave the project's own choice.
struct StyleChoice {
  std::optional<std::string> style;    // "classic" or "modern"
  std::optional<std::string> address;  // the site address as the project keeps it (SiteAddressSetting)
  bool unbranded = false;
  std::optional<std::string> currency;  // ISO 4217 code of the price, upper case
  // The listing extras, as the project keeps them (ExtraSetting); an empty value clears one.
  std::optional<std::string> openHouse, tourUrl, geo, language;
  bool withFlyer = false;  // generate and batch: flyer.pdf beside the modern page
};

// Adds --open-house, --tour-url, --geo and --language.
void AddExtrasOptions(CommandParser& parser, StyleChoice& choice);
// Puts the extras of the choice into a listing.
void ApplyExtras(const StyleChoice& choice, Listing& listing);

// Adds --style, --site-address, --unbranded and --currency to a command's options.
void AddStyleOptions(CommandParser& parser, StyleChoice& choice);

// Adds --currency CODE (an ISO 4217 code this program knows, stored in upper case).
CommandParser& AddCurrencyOption(CommandParser& parser, std::optional<std::string>* into);

// Puts the choice into the listing's settings, over the project's own.
void ApplyStyleChoice(const StyleChoice& choice, Listing& l);

}  // namespace domicra::cli
