// Numbers and prices read from free text: bounded, never throwing, and left out when not clear.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "site/modern/numbers.h"

namespace domicra::site::modern {
namespace {

// Table-driven tests for the free-text number and price readers. Each row gives an input and the
// exact digit text or currency code expected, and nullopt or an empty string means the reader must
// decline. LeadingNumber reads a number at the start of the text and may ignore what follows.
// WholeTextNumber accepts only text that is entirely one number, so the two columns differ
// wherever words trail. Later tests fix WholeCount's range, the currency a price gets, and how the
// default currency follows locale names and environment variables, which two tests change and then
// restore.
const std::string k401Digits(401, '7');
// Twenty-five digits, refused by both readers just like the sixteen-nine row, while fifteen nines
// are read, so the length limit lies between fifteen and sixteen digits.
const std::string k25Digits = "1234567890123456789012345";

// One row per input; both readers run on every row, so a single row fixes the behaviour of both.
struct NumberCase {
  std::string text;
  std::optional<std::string> leading;  // LeadingNumber's digits, nullopt: no number
  std::optional<std::string> whole;    // WholeTextNumber's
};

TEST(FreeTextNumbers, ReadOnlyWhatIsClearlyOneNumber) {
  // Worked rows: "0x1F" gives leading "0" because reading stops at the x, while ".5" gives
  // nothing, so a number must begin with a digit; "1,50,000", "12,34" and "1234,567" are refused,
  // so every comma group after the first must hold exactly three digits and the first at most
  // three.
  const NumberCase cases[] = {
      {"2.5 baths", "2.5", std::nullopt},
      {"2.5", "2.5", "2.5"},
      {"3", "3", "3"},
      {"0003", "3", "3"},
      {"1,850", "1850", "1850"},
      {"12 345", "12345", "12345"},
      {"1'250'000", "1250000", "1250000"},
      {"1,234,567.25", "1234567.25", "1234567.25"},
      {"2\xBD", "2.5", std::nullopt},
      {"2\xBC baths", "2.25", std::nullopt},
      {"999999999999999", "999999999999999", "999999999999999"},
      // Too long, signed, exponents, words that C parses as numbers.
      {k401Digits, std::nullopt, std::nullopt},
      {k25Digits, std::nullopt, std::nullopt},
      {"9999999999999999", std::nullopt, std::nullopt},
      {"-2", std::nullopt, std::nullopt},
      {"+2", std::nullopt, std::nullopt},
      {"1e5", std::nullopt, std::nullopt},
      {"1e400", std::nullopt, std::nullopt},
      {"2E-3 baths", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"NaN", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"Infinity", std::nullopt, std::nullopt},
      {"0x1F", "0", std::nullopt},
      {".5", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"   ", std::nullopt, std::nullopt},
      // Marks that do not make one number: a decimal comma, broken groups, two decimal marks.
      {"1,5", std::nullopt, std::nullopt},
      {"1,50,000", std::nullopt, std::nullopt},
      {"1.234.567", std::nullopt, std::nullopt},
      {"12,34", std::nullopt, std::nullopt},
      {"1234,567", std::nullopt, std::nullopt},
      {"1,234.5678", std::nullopt, std::nullopt},
      {"1,234 567", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // Long inputs are traced by their length only, so a failing 401-character row stays readable.
    SCOPED_TRACE(c.text.size() > 40 ? std::to_string(c.text.size()) + " characters" : c.text);
    auto leading = LeadingNumber(c.text);
    // ASSERT rather than EXPECT, because the dereference of the expected optional below is only
    // valid when both sides agree a value exists.
    ASSERT_EQ(leading.has_value(), c.leading.has_value());
    if (leading) {
      EXPECT_EQ(leading->Text(), *c.leading);
    }
    auto whole = WholeTextNumber(c.text);
    ASSERT_EQ(whole.has_value(), c.whole.has_value());
    if (whole) {
      EXPECT_EQ(whole->Text(), *c.whole);
    }
  }
}

// The value does not depend on the process's locale (the window runs in the user's).
TEST(FreeTextNumbers, ValueIsTheSameInEveryLocale) {
  // A null name only queries; the result is copied at once because the next setlocale call may
  // overwrite the string it points to.
  const char* before = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = before ? before : "C";
  for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
    if (!std::setlocale(LC_NUMERIC, locale)) continue;  // not installed here
    SCOPED_TRACE(locale);
    // A conversion that follows LC_NUMERIC, such as strtod, stops at the point in de_DE or fr_FR,
    // so exact equality here catches any dependence on the locale.
    EXPECT_EQ(LeadingNumber("2.5 baths")->Value(), 2.5);
    EXPECT_EQ(LeadingNumber("1,234.75")->Value(), 1234.75);
  }
  // Restoring the saved name keeps later tests in this process under the locale they started with.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FreeTextNumbers, CountsAreWholeAndWithinTheirRange) {
  // Worked rows with max 1000: "1,000" gives 1000 and "1,001" nothing, so max is inclusive; "4.0"
  // gives 4 but "4.5" nothing, so only a zero fraction is allowed; "4 bedrooms" fails, so the
  // whole text must be the number; "0" passes, so zero is in range.
  const struct {
    const char* text;
    long long max;
    std::optional<long long> count;
  } cases[] = {
      {"4", 1000, 4},       {"4.0", 1000, 4},       {"1,000", 1000, 1000},         {"1,001", 1000, std::nullopt},
      {"4.5", 1000, std::nullopt}, {"4 bedrooms", 1000, std::nullopt}, {"-4", 1000, std::nullopt},
      {"0", 1000, 0},       {"999999999999999", 999999999999999, 999999999999999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WholeCount(c.text, c.max), c.count);
  }
  // Over-long digit runs are refused outright even against a small max, with no count reported.
  EXPECT_EQ(WholeCount(k401Digits, 1000), std::nullopt);
  EXPECT_EQ(WholeCount(k25Digits, 1000), std::nullopt);
}

// text is a std::string so rows can be built by concatenation with the long digit strings; the
// other fields are C strings where "" marks no stated currency or no price read.
struct PriceCase {
  std::string text;
  const char* currency;  // the listing's, "" for none
  const char* fallback;
  const char* number;    // "" for no price
  const char* code;
};

TEST(FreeTextPrices, ReadWithTheMarksOfTheirCurrency) {
  // The stated currency decides how marks read: "KWD 489.000" keeps three decimals, "489.000" with
  // fallback EUR reads 489000, and "$489.000" under USD is refused; "Rs 1,20,00,000" is read under
  // INR while "$1,50,000" under USD is not; a symbol that conflicts with the stated code, as
  // "$450,000" with EUR, gives no price but still the stated code.
  const PriceCase cases[] = {
      {"\x80"
       "489.000",
       "EUR", "USD", "489000", "EUR"},
      {"\x80 1.234,56", "EUR", "USD", "1234.56", "EUR"},
      {"\x80 1,234.56", "EUR", "USD", "1234.56", "EUR"},
      {"489,50 \x80", "EUR", "USD", "489.50", "EUR"},
      {"489.000", "", "EUR", "489000", "EUR"},
      {"CHF 1'250'000", "CHF", "USD", "1250000", "CHF"},
      {"CHF 1\x92"
       "250\x92"
       "000.-",
       "CHF", "USD", "1250000", "CHF"},
      {"CHF 1'250'000", "", "USD", "1250000", "CHF"},
      {"R$ 1.200.000", "BRL", "USD", "1200000", "BRL"},
      {"R$ 1.200.000", "", "USD", "1200000", "BRL"},
      {"R$ 1.200.000,50", "BRL", "USD", "1200000.50", "BRL"},
      {"$450,000.00", "", "USD", "450000.00", "USD"},
      {"$450,000", "", "CAD", "450000", "CAD"},
      {"489,000", "", "USD", "489000", "USD"},
      {"USD 99 999", "", "EUR", "99999", "USD"},
      {"\xA3"
       "1,250,000",
       "", "USD", "1250000", "GBP"},
      {"\xA5"
       "48,900,000",
       "JPY", "USD", "48900000", "JPY"},
      {"Rs 1,20,00,000", "INR", "USD", "12000000", "INR"},
      {"1 250 000 kr", "SEK", "USD", "1250000", "SEK"},
      {"KWD 489.000", "KWD", "USD", "489.000", "KWD"},
      {"450000", "CHF", "USD", "450000", "CHF"},
      {"Offers over \xA3"
       "450,000",
       "", "USD", "450000", "GBP"},
      // Ambiguous or not a price: left out.
      {"$489.000", "USD", "USD", "", "USD"},
      {"\xA5"
       "4.5",
       "JPY", "USD", "", "JPY"},
      {"$1.5M", "", "USD", "", "USD"},
      {"$1.5 million", "", "USD", "", "USD"},
      {"$450k", "", "USD", "", "USD"},
      {"$400,000 - $450,000", "", "USD", "", "USD"},
      {"3 beds, $400,000", "", "USD", "", "USD"},
      {"-$100,000", "", "USD", "", "USD"},
      {"$450,000", "EUR", "USD", "", "EUR"},
      {"\x80 450.000", "CHF", "USD", "", "CHF"},
      {"call for price", "", "USD", "", "USD"},
      {"$0", "", "USD", "", "USD"},
      {"$1e9", "", "USD", "", "USD"},
      {"$" + k401Digits, "", "USD", "", "USD"},
      {"$" + k25Digits, "", "USD", "", "USD"},
      {"$1,50,000", "USD", "USD", "", "USD"},
  };
  // Number and code are checked separately, so a refused price must still report a currency code.
  for (const auto& c : cases) {
    // The currency is part of the trace because the same text appears in rows with and without a
    // stated currency.
    SCOPED_TRACE(c.text.size() > 40 ? std::to_string(c.text.size()) + " characters" : c.text + " / " + c.currency);
    Price p = ParsePrice(c.text, c.currency, c.fallback);
    EXPECT_EQ(p.number, c.number);
    EXPECT_EQ(p.currency, c.code);
  }
}

TEST(FreeTextPrices, SymbolForTheCalculator) {
  // The code passed alone decides the symbol here; a code with no symbol of its own, as KWD, uses
  // the code itself, and an empty code gives "$".
  EXPECT_EQ(ParsePrice("1", "EUR").symbol, "\xE2\x82\xAC");
  EXPECT_EQ(ParsePrice("1", "BRL").symbol, "R$");
  EXPECT_EQ(ParsePrice("1", "KWD").symbol, "KWD");
  EXPECT_EQ(ParsePrice("1", "").symbol, "$");
}

TEST(FreeTextPrices, TextNamesItsCurrency) {
  EXPECT_TRUE(NamesCurrency("CHF 1'250'000", "CHF"));
  EXPECT_TRUE(NamesCurrency("Fr. 1'250'000", "CHF"));
  // The expectations show that a bare $ counts for CAD, while the $ inside "R$" does not count for
  // USD and the letters at the start of "Krakow" do not count for SEK, so a mark inside a longer
  // word is not taken as the currency.
  EXPECT_TRUE(NamesCurrency("$450,000", "CAD"));
  EXPECT_FALSE(NamesCurrency("R$ 1.200.000", "USD"));
  EXPECT_FALSE(NamesCurrency("450000", "EUR"));
  EXPECT_FALSE(NamesCurrency("Krakow flat 450000", "SEK"));
}

TEST(Currencies, ChosenCodesAndTheLocalesDefault) {
  // Matching trims spaces and ignores case, and only known codes pass: "XYZ" has the right shape
  // but is refused, and "EURO" is refused even though it begins with EUR.
  EXPECT_EQ(ChosenCurrency("chf"), "CHF");
  EXPECT_EQ(ChosenCurrency(" EUR "), "EUR");
  EXPECT_EQ(ChosenCurrency("XYZ"), std::nullopt);
  EXPECT_EQ(ChosenCurrency("EURO"), std::nullopt);
  EXPECT_EQ(ChosenCurrency(""), std::nullopt);
  // CurrencyCodes returns an array ended by an empty view; every listed code must be found and
  // must survive a round trip through ParsePrice.
  for (const std::string_view* code = CurrencyCodes(); !code->empty(); ++code) {
    SCOPED_TRACE(*code);
    ASSERT_NE(FindCurrency(*code), nullptr);
    EXPECT_EQ(ParsePrice("1", *code).currency, *code);
  }

  const struct {
    const char *locale, *currency;
  } locales[] = {
      {"de_CH.UTF-8", "CHF"}, {"pt_BR.UTF-8", "BRL"}, {"en_US", "USD"},     {"de_DE.UTF-8", "EUR"},
      {"fr_FR@euro", "EUR"},  {"en_GB.ISO-8859-1", "GBP"}, {"C", ""},       {"POSIX", ""},
      {"C.UTF-8", ""},        {"xx_ZZ", ""},          {"en_GBX", ""},        {"", ""},
  };
  for (const auto& l : locales) {
    SCOPED_TRACE(l.locale);
    EXPECT_EQ(CurrencyOfLocale(l.locale), l.currency);
  }

  // The first of LC_ALL, LC_MONETARY and LANG that is set decides; USD when none names a country.
  const char* names[] = {"LC_ALL", "LC_MONETARY", "LANG"};
  // A nullopt records that a variable was unset, so the restore unsets it again rather than
  // setting it to an empty value.
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i)
    if (const char* v = std::getenv(names[i])) saved[i] = v;
  const struct {
    const char *all, *monetary, *lang, *currency;
  } environments[] = {
      {nullptr, "de_CH.UTF-8", "en_US.UTF-8", "CHF"},
      {nullptr, nullptr, "pt_BR.UTF-8", "BRL"},
      {"C", "de_CH.UTF-8", nullptr, "USD"},
      {nullptr, nullptr, nullptr, "USD"},
      {"ja_JP.UTF-8", nullptr, nullptr, "JPY"},
  };
  // The third row shows LC_ALL=C taking precedence over a Swiss LC_MONETARY, which gives USD
  // rather than CHF.
  for (const auto& e : environments) {
    const char* values[] = {e.all, e.monetary, e.lang};
    // Every row sets or unsets all three variables, so no value leaks from the previous row.
    for (int i = 0; i < 3; ++i) values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
    EXPECT_EQ(DefaultCurrency(), e.currency) << (e.all ? e.all : "-") << " " << (e.monetary ? e.monetary : "-");
  }
  for (int i = 0; i < 3; ++i) saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}

}  // namespace
}  // namespace domicra::site::modern
