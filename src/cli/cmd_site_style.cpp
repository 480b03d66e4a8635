// Site style options shared by generate and batch, and the terminal's progress line.
#include <cstdio>

#include "address/address.h"
#include "cli/site_style_options.h"
#include "platform/cp1252.h"
#include "site/modern/extras.h"
#include "site/modern/modern_page.h"
#include "site/modern/modern_site.h"

namespace domicra::cli {

// Each Value takes the option's name, the message for a missing value, a setter and a check. The
// check returns empty text when it accepts the value, and otherwise the message to show.
void AddStyleOptions(CommandParser& parser, StyleChoice& choice) {
  parser.Value(
      "--style", "--style needs a value", [&choice](const std::string& value) { choice.style = value; },
      [](const std::string& value) {
        // Only the exact lower-case words pass, so "Modern" is refused.
        return value == "classic" || value == "modern" ? std::string()
                                                       : "--style takes classic or modern, not '" + value + "'";
      })
      .Help("classic|modern",
            "classic writes the main page, its sub-pages and ImagexOut/; modern writes one page for phones and desktops "
            "(MAIN_PAGE.html, style.css, script.js and images/ with the pictures in several widths)");
  // The setter stores SiteAddressSetting's result without a reason. The check calls it again with
  // &why so that a refusal can say why.
  parser.Value(
      "--site-address", "--site-address needs a value",
      [&choice](const std::string& value) { choice.address = site::modern::SiteAddressSetting(value, nullptr); },
      [](const std::string& value) {
        std::string why;
        return site::modern::SiteAddressSetting(value, &why)
                   ? std::string()
                   : "--site-address takes an http:// or https:// address without spaces, not '" +
                         address::ShownAddress(value) + "': " + why;
      })
      .Help("URL", "the public https:// address of the site's folder, for absolute links in the modern "
                   "page's sharing and search data");
  // This flag only ever turns the setting on: ApplyStyleChoice writes "1" and never clears a
  // project's own value.
  parser.Flag("--unbranded", &choice.unbranded).Help("", "leave out the agent's details");
  AddCurrencyOption(parser, &choice.currency);
  AddExtrasOptions(parser, choice);
  parser.Flag("--with-flyer", &choice.withFlyer).Help("", "also write flyer.pdf beside the modern page, which links it");
}

// Every extra shares one pattern: the UTF-8 value is converted to Windows-1252 and then normalised
// by ExtraSetting for its extension.
void AddExtrasOptions(CommandParser& parser, StyleChoice& choice) {
  auto add = [&parser](const std::string& name, Extension e, std::optional<std::string>* into,
                       const char* valueName, const char* help) {
    parser.Value(
        name, name + " needs a value",
        [into, e](const std::string& value) {
          *into = site::modern::ExtraSetting(e, Utf8ToCp1252(value).value_or(std::string()), nullptr);
        },
        [name, e](const std::string& value) {
          auto text = Utf8ToCp1252(value);
          // why starts as the encoding message, which is the reason shown when the conversion
          // fails. Otherwise ExtraSetting gets &why to explain its refusal.
          std::string why = "it holds a character that Windows-1252 cannot hold";
          // The && keeps ExtraSetting from running on a failed conversion.
          if (text && site::modern::ExtraSetting(e, *text, &why)) return std::string();
          return name + " does not take '" + value + "': " + why;
        })
        .Help(valueName, help);
  };
  add("--open-house", Extension::OpenHouse, &choice.openHouse, "DATES",
      "the modern page's open houses, up to four as 2026-12-19T13:00/16:00 separated by ';'; empty clears");
  add("--tour-url", Extension::TourUrl, &choice.tourUrl, "URL",
      "an https:// tour or video the modern page shows after a click; empty clears");
  add("--geo", Extension::Geo, &choice.geo, "LAT,LON", "the map point of the modern page's map link; empty clears");
  add("--language", Extension::SiteLanguage, &choice.language, "en|de|es|fr",
      "the language of the modern page's own texts; empty clears");
}

// Only options that were given overwrite the listing; one given as empty text still assigns, which
// clears that extra.
void ApplyExtras(const StyleChoice& choice, Listing& listing) {
  if (choice.openHouse) listing[Extension::OpenHouse] = *choice.openHouse;
  if (choice.tourUrl) listing[Extension::TourUrl] = *choice.tourUrl;
  if (choice.geo) listing[Extension::Geo] = *choice.geo;
  if (choice.language) listing[Extension::SiteLanguage] = *choice.language;
}

// Returns the parser's result so a caller can chain its own Help, as RunSet does for its different
// wording.
CommandParser& AddCurrencyOption(CommandParser& parser, std::optional<std::string>* into) {
  return parser.Value(
      "--currency", "--currency needs a value",
      [into](const std::string& value) { *into = site::modern::ChosenCurrency(value); },
      [](const std::string& value) {
        return site::modern::ChosenCurrency(value) ? std::string()
                                                   : site::modern::CurrencyOptionError("--currency", value);
      })
      .Help("CODE", "the ISO 4217 code of the price's currency (USD, EUR, CHF, BRL...); by default the "
                    "project's, else that of the system's locale, else USD");
}

// Currency is assigned before ApplyExtras, and SetFlyerWithSite is always called, with false when
// --with-flyer was absent; unlike the other choices it is not stored in the listing.
void ApplyStyleChoice(const StyleChoice& choice, Listing& l) {
  if (choice.style) l[Extension::SiteStyle] = *choice.style;
  if (choice.address) l[Extension::SiteAddress] = *choice.address;
  if (choice.unbranded) l[Extension::Unbranded] = "1";
  if (choice.currency) l[Extension::Currency] = *choice.currency;
  ApplyExtras(choice, l);
  site::modern::SetFlyerWithSite(choice.withFlyer);
}

}  // namespace domicra::cli
