#include "site/modern/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <vector>

#include "platform/cp1252.h"
#include "platform/text.h"

namespace domicra::site::modern {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A mark between digits as the marks are named in NumberMarks; 0 for other characters.
char MarkOf(char c) {
  switch (static_cast<unsigned char>(c)) {
    case '.': return '.';
    case ',': return ',';
    case '\'':
    case 0x92:  // right single quotation mark, as Swiss keyboards put it
      return '\'';
    case ' ':
    case 0xA0:  // no-break space
      return ' ';
    default: return 0;
  }
}

// Digit groups and the single marks between them, from a digit on; end is the first character after.
struct Token {
  std::vector<std::string> groups;
  std::string marks;  // marks[k] stands between groups[k] and groups[k + 1]
  std::size_t end = 0;
};

std::optional<Token> ScanToken(std::string_view t, std::size_t pos) {
  Token token;
  std::string group;
  std::size_t i = pos;
  while (i < t.size()) {
    if (i - pos > kMaxNumberText) return std::nullopt;
    if (IsDigit(t[i])) {
      group += t[i++];
      continue;
    }
    const char mark = MarkOf(t[i]);
    if (mark && !group.empty() && i + 1 < t.size() && IsDigit(t[i + 1])) {
      token.groups.push_back(std::move(group));
      group.clear();
      token.marks += mark;
      ++i;
      continue;
    }
    break;
  }
  token.groups.push_back(std::move(group));
  token.end = i;
  return token;
}

bool Holds(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// Whether groups [0, count) with the marks between them are grouped digits: one grouping mark,
// a first group of one to three digits, then groups of three (of two before the last with lakh).
bool Grouped(const Token& t, std::size_t count, const NumberMarks& m) {
  if (count <= 1) return true;
  const char mark = t.marks[0];
  if (!Holds(m.grouping, mark)) return false;
  for (std::size_t k = 0; k + 1 < count; ++k)
    if (t.marks[k] != mark) return false;
  if (t.groups[0].size() > 3) return false;
  for (std::size_t k = 1; k < count; ++k) {
    const std::size_t size = t.groups[k].size();
    const bool last = k + 1 == count;
    if (size != 3 && !(m.lakh && !last && size == 2)) return false;
  }
  return true;
}

std::optional<DecimalNumber> Resolve(const Token& t, const NumberMarks& m) {
  const std::size_t n = t.groups.size();
  std::size_t wholeGroups = n;
  if (n > 1) {
    // Either the last mark stands before the decimals, or every mark groups digits; a text that
    // reads both ways, or neither, is no clear number.
    const char last = t.marks.back();
    const std::size_t fraction = t.groups.back().size();
    const bool asDecimal = Holds(m.decimal, last) && last != ' ' && last != '\'' && fraction >= 1 &&
                           fraction <= static_cast<std::size_t>(std::max(0, m.maxFraction)) &&
                           (n == 2 || (t.marks[0] != last && Grouped(t, n - 1, m)));
    const bool asGrouped = Grouped(t, n, m);
    if (asDecimal == asGrouped) return std::nullopt;
    if (asDecimal) wholeGroups = n - 1;
  }
  DecimalNumber number;
  for (std::size_t k = 0; k < wholeGroups; ++k) number.whole += t.groups[k];
  if (wholeGroups < n) number.fraction = t.groups.back();
  const std::size_t firstDigit = number.whole.find_first_not_of('0');
  number.whole = firstDigit == std::string::npos ? "0" : number.whole.substr(firstDigit);
  if (number.whole.size() > kMaxWholeDigits) return std::nullopt;
  return number;
}

// An exponent right after a number ("1e5", "2E-3"): such a text is no plain number.
bool ExponentAt(std::string_view t, std::size_t i) {
  if (i >= t.size() || (t[i] != 'e' && t[i] != 'E')) return false;
  ++i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  return i < t.size() && IsDigit(t[i]);
}

// ½ ¼ ¾ written right after the digits.
const char* VulgarFraction(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 0xBC: return "25";
    case 0xBD: return "5";
    case 0xBE: return "75";
    default: return nullptr;
  }
}

// The currencies this program knows. Signs in Windows-1252; the marks are those the currency's
// users write: the decimal mark of every one of them, and the marks that group digits.
constexpr CurrencyInfo kCurrencies[] = {
    {"USD", "$", ".", ", '", 2, false},      {"EUR", "\x80", ".,", ".,' ", 2, false},
    {"GBP", "\xA3", ".", ", ", 2, false},     {"CHF", "Fr.", ".,", "'. ", 2, false},
    {"CAD", "C$", ".,", ", ", 2, false},      {"AUD", "A$", ".", ", ", 2, false},
    {"NZD", "NZ$", ".", ", ", 2, false},      {"JPY", "\xA5", ".", ",", 0, false},
    {"CNY", "CN\xA5", ".", ",", 2, false},    {"HKD", "HK$", ".", ",", 2, false},
    {"SGD", "S$", ".", ",", 2, false},        {"INR", "Rs", ".", ",", 2, true},
    {"BRL", "R$", ",", ". ", 2, false},       {"MXN", "MX$", ".", ",", 2, false},
    {"ARS", "", ",", ".", 2, false},          {"CLP", "", ",", ".", 0, false},
    {"COP", "", ",", ".", 2, false},          {"ZAR", "R", ".,", " ,", 2, false},
    {"SEK", "kr", ",", ". ", 2, false},       {"NOK", "kr", ",", ". ", 2, false},
    {"DKK", "kr.", ",", ". ", 2, false},      {"ISK", "kr", ",", ".", 0, false},
    {"PLN", "z\xB3", ",", ". ", 2, false},    {"CZK", "K\xE8", ",", ". ", 2, false},
    {"HUF", "Ft", ",", ". ", 2, false},       {"RON", "lei", ",", ". ", 2, false},
    {"BGN", "", ",", " ", 2, false},          {"TRY", "TL", ",", ".", 2, false},
    {"ILS", "", ".", ",", 2, false},          {"AED", "", ".", ",", 2, false},
    {"SAR", "", ".", ",", 2, false},          {"QAR", "", ".", ",", 2, false},
    {"KWD", "", ".", ",", 3, false},          {"BHD", "", ".", ",", 3, false},
    {"OMR", "", ".", ",", 3, false},          {"JOD", "", ".", ",", 3, false},
    {"THB", "", ".", ",", 2, false},          {"MYR", "RM", ".", ",", 2, false},
    {"IDR", "Rp", ",", ".", 2, false},        {"PHP", "", ".", ",", 2, false},
    {"KRW", "", ".", ",", 0, false},          {"TWD", "NT$", ".", ",", 2, false},
    {"PKR", "", ".", ",", 2, true},           {"NGN", "", ".", ",", 2, false},
};

// Marks for a well-formed code this program does not know: only what every currency agrees on.
constexpr CurrencyInfo kUnknownCurrency = {"", "", ".,", ".,' ", 2, false};

// More signs than the one each currency shows, and signs shared by several currencies.
struct SignOf {
  std::string_view sign;
  std::string_view codes;  // space-separated, the most common first
};
constexpr SignOf kSharedSigns[] = {
    {"$", "USD CAD AUD NZD HKD SGD MXN ARS CLP COP TWD"},
    {"US$", "USD"},
    {"CA$", "CAD"},
    {"AU$", "AUD"},
    {"SFr.", "CHF"},
    {"kr", "SEK NOK DKK ISK"},
    {"kr.", "DKK"},
    {"\xA5", "JPY CNY"},
    {"Rs", "INR PKR"},
    {"Rs.", "INR PKR"},
    {"Fr.", "CHF"},
};

constexpr std::string_view kCodes[] = {
    "USD", "EUR", "GBP", "CHF", "CAD", "AUD", "NZD", "JPY", "CNY", "HKD", "SGD", "INR", "BRL", "MXN", "ARS",
    "CLP", "COP", "ZAR", "SEK", "NOK", "DKK", "ISK", "PLN", "CZK", "HUF", "RON", "BGN", "TRY", "ILS", "AED",
    "SAR", "QAR", "KWD", "BHD", "OMR", "JOD", "THB", "MYR", "IDR", "PHP", "KRW", "TWD", "PKR", "NGN", ""};

bool WellFormedCode(std::string_view code) {
  return code.size() == 3 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Whether sign stands in text at pos as a sign: a sign made of letters is a word of its own.
bool SignAt(std::string_view text, std::size_t pos, std::string_view sign) {
  if (text.compare(pos, sign.size(), sign) != 0) return false;
  if (IsAsciiLetter(sign.front()) && pos > 0 && IsAsciiLetter(text[pos - 1])) return false;
  const std::size_t after = pos + sign.size();
  if (IsAsciiLetter(sign.back()) && after < text.size() && IsAsciiLetter(text[after])) return false;
  return true;
}

bool HasSign(std::string_view text, std::string_view sign) {
  if (sign.empty()) return false;
  for (std::size_t pos = text.find(sign); pos != std::string_view::npos; pos = text.find(sign, pos + 1))
    if (SignAt(text, pos, sign)) return true;
  return false;
}

// The upper-case three-letter codes written in a text as words of their own, known or well formed.
std::optional<std::string> CodeInText(std::string_view text) {
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    if (i > 0 && IsAsciiLetter(text[i - 1])) continue;
    std::string_view word = text.substr(i, 3);
    if (!WellFormedCode(word)) continue;
    if (i + 3 < text.size() && IsAsciiLetter(text[i + 3])) continue;
    if (FindCurrency(word)) return std::string(word);
  }
  return std::nullopt;
}

// The currencies a text names: by a code, else by its longest sign (R$ before $). Empty when none.
std::vector<std::string> NamedCurrencies(std::string_view text) {
  if (auto code = CodeInText(text)) return {*code};
  std::string_view best;
  std::vector<std::string> codes;
  auto consider = [&](std::string_view sign, std::string_view list) {
    if (sign.size() < best.size() || !HasSign(text, sign)) return;
    if (sign.size() > best.size()) codes.clear();
    best = sign;
    std::size_t start = 0;
    while (start < list.size()) {
      std::size_t space = list.find(' ', start);
      std::string code(list.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
      if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
      if (space == std::string_view::npos) break;
      start = space + 1;
    }
  };
  for (const CurrencyInfo& c : kCurrencies) consider(c.sign, c.code);
  for (const SignOf& s : kSharedSigns) consider(s.sign, s.codes);
  return codes;
}

// A word right after a price that multiplies it ("1.5M", "450k", "2 million"): not read.
bool MultiplierAfter(std::string_view t, std::size_t i) {
  if (i < t.size() && MarkOf(t[i]) == ' ') ++i;
  std::string word;
  while (i < t.size() && IsAsciiLetter(t[i]) && word.size() < 12) word += t[i++];
  if (word.empty()) return false;
  word = AsciiLower(word);
  static constexpr std::string_view kWords[] = {
      "k",     "m",        "mm",   "mn",      "mil",  "mill",  "million", "millions", "mio",   "bn",
      "b",     "billion",  "tsd",  "thousand", "lakh", "lakhs", "lac",     "crore",    "crores", "cr"};
  return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

// A minus sign before the number, with only signs, letters and spaces between.
bool NegativeBefore(std::string_view prefix) {
  std::size_t i = prefix.size();
  while (i > 0) {
    const char c = prefix[i - 1];
    if (c == '-' || c == '\x96' || c == '\x97') return true;
    if (c == ' ' || c == '\xA0' || c == '$' || c == '\x80' || c == '\xA3' || c == '\xA5' || c == '.' ||
        IsAsciiLetter(c))
      --i;
    else
      return false;
  }
  return false;
}

}  // namespace

// from_chars, not strtod: the window's process runs in the user's locale, where strtod may take a
// comma as the decimal mark and read "2.5" as 2.
double DecimalNumber::Value() const {
  const std::string text = Text();
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::optional<DecimalNumber> LeadingNumber(std::string_view cp1252, const NumberMarks& marks) {
  const std::string t = Trim(cp1252.substr(0, std::min(cp1252.size(), 4 * kMaxNumberText)));
  if (t.empty() || !IsDigit(t[0])) return std::nullopt;
  auto token = ScanToken(t, 0);
  if (!token || ExponentAt(t, token->end)) return std::nullopt;
  auto number = Resolve(*token, marks);
  if (!number) return std::nullopt;
  if (token->end < t.size() && number->fraction.empty())
    if (const char* half = VulgarFraction(t[token->end])) number->fraction = half;
  return number;
}

std::optional<DecimalNumber> WholeTextNumber(std::string_view cp1252, const NumberMarks& marks) {
  const std::string t = Trim(cp1252.substr(0, std::min(cp1252.size(), 4 * kMaxNumberText)));
  if (t.empty() || !IsDigit(t[0])) return std::nullopt;
  auto token = ScanToken(t, 0);
  if (!token || token->end != t.size()) return std::nullopt;
  return Resolve(*token, marks);
}

std::optional<long long> WholeCount(std::string_view cp1252, long long max) {
  auto number = WholeTextNumber(cp1252);
  if (!number || number->fraction.find_first_not_of('0') != std::string::npos) return std::nullopt;
  // Fifteen digits at most: the value fits a long long.
  const long long value = std::strtoll(number->whole.c_str(), nullptr, 10);
  if (value < 0 || value > max) return std::nullopt;
  return value;
}

const CurrencyInfo* FindCurrency(std::string_view code) {
  for (const CurrencyInfo& c : kCurrencies)
    if (c.code == code) return &c;
  return nullptr;
}

const std::string_view* CurrencyCodes() { return kCodes; }

std::string CurrencyOfLocale(std::string_view name) {
  if (name.find("@euro") != std::string_view::npos) return "EUR";
  const std::size_t underscore = name.find('_');
  if (underscore == std::string_view::npos || underscore + 3 > name.size()) return {};
  const std::string_view territory = name.substr(underscore + 1, 2);
  if (underscore + 3 < name.size() && IsAsciiLetter(name[underscore + 3])) return {};
  struct Territory {
    std::string_view code, currency;
  };
  static constexpr Territory kTerritories[] = {
      {"US", "USD"}, {"PR", "USD"}, {"EC", "USD"}, {"SV", "USD"}, {"GB", "GBP"}, {"IE", "EUR"}, {"DE", "EUR"},
      {"AT", "EUR"}, {"FR", "EUR"}, {"BE", "EUR"}, {"NL", "EUR"}, {"LU", "EUR"}, {"IT", "EUR"}, {"ES", "EUR"},
      {"PT", "EUR"}, {"FI", "EUR"}, {"GR", "EUR"}, {"EE", "EUR"}, {"LV", "EUR"}, {"LT", "EUR"}, {"SK", "EUR"},
      {"SI", "EUR"}, {"MT", "EUR"}, {"CY", "EUR"}, {"HR", "EUR"}, {"MC", "EUR"}, {"SM", "EUR"}, {"VA", "EUR"},
      {"AD", "EUR"}, {"ME", "EUR"}, {"CH", "CHF"}, {"LI", "CHF"}, {"CA", "CAD"}, {"AU", "AUD"}, {"NZ", "NZD"},
      {"JP", "JPY"}, {"CN", "CNY"}, {"HK", "HKD"}, {"SG", "SGD"}, {"IN", "INR"}, {"BR", "BRL"}, {"MX", "MXN"},
      {"AR", "ARS"}, {"CL", "CLP"}, {"CO", "COP"}, {"ZA", "ZAR"}, {"SE", "SEK"}, {"NO", "NOK"}, {"DK", "DKK"},
      {"IS", "ISK"}, {"PL", "PLN"}, {"CZ", "CZK"}, {"HU", "HUF"}, {"RO", "RON"}, {"BG", "BGN"}, {"TR", "TRY"},
      {"IL", "ILS"}, {"AE", "AED"}, {"SA", "SAR"}, {"QA", "QAR"}, {"KW", "KWD"}, {"BH", "BHD"}, {"OM", "OMR"},
      {"JO", "JOD"}, {"TH", "THB"}, {"MY", "MYR"}, {"ID", "IDR"}, {"PH", "PHP"}, {"KR", "KRW"}, {"TW", "TWD"},
      {"PK", "PKR"}, {"NG", "NGN"}, {"GL", "DKK"}, {"FO", "DKK"}, {"SJ", "NOK"}, {"BV", "NOK"}, {"XK", "EUR"},
  };
  for (const Territory& t : kTerritories)
    if (t.code == territory) return std::string(t.currency);
  return {};
}

std::string CurrencyCode(std::string_view setting) {
  std::string code = Trim(setting.substr(0, std::min<std::size_t>(setting.size(), 64)));
  for (char& c : code)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return code;
}

std::optional<std::string> ChosenCurrency(std::string_view text) {
  std::string code = CurrencyCode(text);
  if (!FindCurrency(code)) return std::nullopt;
  return code;
}

std::string CurrencyOptionError(std::string_view option, std::string_view value) {
  return std::string(option) + " takes an ISO 4217 currency code such as USD, EUR or CHF, not '" + std::string(value) +
         "'";
}

std::string DefaultCurrency() {
  for (const char* variable : {"LC_ALL", "LC_MONETARY", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    // The first variable set decides, as it does for the C library.
    std::string code = CurrencyOfLocale(std::string_view(value).substr(0, 64));
    return code.empty() ? "USD" : code;
  }
  return "USD";
}

bool NamesCurrency(std::string_view cp1252, std::string_view code) {
  const std::vector<std::string> named = NamedCurrencies(cp1252.substr(0, std::min(cp1252.size(), 4 * kMaxNumberText)));
  return std::find(named.begin(), named.end(), code) != named.end();
}

Price ParsePrice(std::string_view cp1252, std::string_view currency, std::string_view fallback) {
  Price price;
  const std::string t = Trim(cp1252.substr(0, std::min(cp1252.size(), 4 * kMaxNumberText)));
  const std::vector<std::string> named = NamedCurrencies(t);
  auto isNamed = [&](std::string_view code) { return std::find(named.begin(), named.end(), code) != named.end(); };
  bool conflict = false;
  if (WellFormedCode(currency)) {
    price.currency = currency;
    conflict = !named.empty() && !isNamed(currency);
  } else if (!named.empty()) {
    price.currency = isNamed(fallback) ? std::string(fallback) : named.front();
  } else {
    price.currency = WellFormedCode(fallback) ? std::string(fallback) : "USD";
  }
  const CurrencyInfo* info = FindCurrency(price.currency);
  if (!info) info = &kUnknownCurrency;
  price.symbol = info->sign.empty() ? price.currency : Cp1252ToUtf8(info->sign);
  if (conflict) return price;

  const std::size_t first = t.find_first_of("0123456789");
  if (first == std::string::npos || first > kMaxNumberText) return price;
  if (NegativeBefore(std::string_view(t).substr(0, first))) return price;
  auto token = ScanToken(t, first);
  if (!token || ExponentAt(t, token->end) || MultiplierAfter(t, token->end)) return price;
  // A second number after it (a range, "3 beds $400,000"): which one is the price is a guess.
  if (t.find_first_of("0123456789", token->end) != std::string::npos) return price;
  const NumberMarks marks{info->decimal, info->grouping, info->minorDigits, info->lakh};
  auto number = Resolve(*token, marks);
  if (!number) return price;
  // Nothing is sold for nothing: a zero is a placeholder, not a price.
  if (number->whole == "0" && number->fraction.find_first_not_of('0') == std::string::npos) return price;
  price.number = number->Text();
  return price;
}

}  // namespace domicra::site::modern
