// Numbers and prices read from the listing's free texts for the modern page's facts and JSON-LD.
// Reading is bounded and never throws; a text that is not clearly one number gives nothing, so the
// page leaves the value out rather than guess.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace domicra::site::modern {

// The most characters of a text that are looked at for a number.
inline constexpr std::size_t kMaxNumberText = 64;
// The most digits before the decimal mark.
inline constexpr std::size_t kMaxWholeDigits = 15;

// A number as decimal digits: whole part without leading zeros ("0" for none), fraction as written.
struct DecimalNumber {
  std::string whole;
  std::string fraction;
  std::string Text() const { return fraction.empty() ? whole : whole + "." + fraction; }
  double Value() const;
};

// Which marks may stand before the decimals and which may group the digits (' for ’ and for
// the apostrophe, a space for spaces and no-break spaces), and how many decimals a value may have.
struct NumberMarks {
  std::string_view decimal = ".";
  std::string_view grouping = ", '";
  int maxFraction = 3;
  bool lakh = false;  // groups of two before the last three (12,34,567)
};

// A number that is the whole text, "1,850" -> 1850. Not: signs, exponents, letters after it.
std::optional<DecimalNumber> WholeTextNumber(std::string_view cp1252, const NumberMarks& marks = {});

// A number at the start of a text, "2.5 baths" -> 2.5, "2\xBD" (2½) -> 2.5. Not: "-2", "1e5",
// "nan", "2,5" (a decimal comma the marks do not take).
std::optional<DecimalNumber> LeadingNumber(std::string_view cp1252, const NumberMarks& marks = {});

// A whole count in [0, max] from a number that is the whole text; none for fractions.
std::optional<long long> WholeCount(std::string_view cp1252, long long max);

// What is known of a currency: its ISO 4217 code, the sign typed with it (Windows-1252), its
// marks and the decimals of its minor unit.
struct CurrencyInfo {
  std::string_view code;
  std::string_view sign;  // may be empty
  std::string_view decimal;
  std::string_view grouping;
  int minorDigits = 2;
  bool lakh = false;
};

// The currency of an ISO 4217 code (upper case), or nullptr when this program does not know it.
const CurrencyInfo* FindCurrency(std::string_view code);

// The codes this program knows, in the order offered to the user; ends with an empty view.
const std::string_view* CurrencyCodes();

// The currency of a locale name such as "de_CH.UTF-8" (its territory), empty when none is known.
std::string CurrencyOfLocale(std::string_view localeName);

// The currency a user chose ("chf", " EUR "), as it is stored: the code in upper case; nullopt
// when it is no code this program knows.
std::optional<std::string> ChosenCurrency(std::string_view text);

// The usage error of an option that takes a currency.
std::string CurrencyOptionError(std::string_view option, std::string_view value);

// A currency setting as a code: without spaces around it, in upper case.
std::string CurrencyCode(std::string_view setting);

// The currency used when a listing sets none: that of LC_ALL, LC_MONETARY or LANG, else USD.
std::string DefaultCurrency();

// A price text read with its currency's marks. currency is the listing's own (empty when unset);
// fallback the currency when neither the listing nor the text names one. A text naming another
// currency than the listing's, a number with a multiplier after it ("1.5M") and a number the marks
// leave ambiguous give no number.
struct Price {
  std::string number;    // "489000", "450000.00"; empty when there is no clear price
  std::string currency;  // ISO 4217 code
  std::string symbol;    // its sign for the calculator (UTF-8), else the code
};
Price ParsePrice(std::string_view cp1252, std::string_view currency = {}, std::string_view fallback = "USD");

// Whether a text names the currency by its code or its sign.
bool NamesCurrency(std::string_view cp1252, std::string_view code);

}  // namespace domicra::site::modern
