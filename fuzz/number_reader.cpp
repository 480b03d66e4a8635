// The modern page reads numbers and prices from the listing's free texts: any text must read
// without harm, and what is read must be a plain, bounded number that the JSON-LD can carry.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "listing/listing.h"
#include "site/modern/modern_page.h"
#include "site/modern/numbers.h"

namespace {

using namespace domicra;
using namespace domicra::site::modern;

// Digits, at most one full stop between digits, at most kMaxWholeDigits before it.
void CheckPlain(const std::string& number) {
  if (number.empty()) return;
  const size_t dot = number.find('.');
  const std::string whole = number.substr(0, dot);
  if (whole.empty() || whole.size() > kMaxWholeDigits) __builtin_trap();
  if (whole.find_first_not_of("0123456789") != std::string::npos) __builtin_trap();
  if (dot != std::string::npos) {
    const std::string fraction = number.substr(dot + 1);
    if (fraction.empty() || fraction.find_first_not_of("0123456789") != std::string::npos) __builtin_trap();
  }
}

void Check(const std::optional<DecimalNumber>& n) {
  if (!n) return;
  CheckPlain(n->Text());
  if (!std::isfinite(n->Value()) || n->Value() < 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the listing's currency (or none); the rest is the text.
  size_t codes = 0;
  while (!CurrencyCodes()[codes].empty()) ++codes;
  const size_t pick = data[0] % (codes + 1);
  const std::string currency = pick < codes ? std::string(CurrencyCodes()[pick]) : std::string();
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  Check(LeadingNumber(text));
  Check(WholeTextNumber(text));
  if (auto count = WholeCount(text, 1000); count && (*count < 0 || *count > 1000)) __builtin_trap();
  const Price price = ParsePrice(text, currency);
  CheckPlain(price.number);
  if (price.currency.size() != 3) __builtin_trap();
  if (!currency.empty() && price.currency != currency) __builtin_trap();
  NamesCurrency(text, price.currency);
  CurrencyOfLocale(text);

  // The whole JSON-LD with the text in every number field parses, and its numbers are sensible.
  Listing l;
  for (FieldId id : {RE_OBJECT_PRICE, RE_OBJECT_BEDROOMS, RE_OBJECT_BATHROOMS, RE_OBJECT_SQFT, RE_OBJECT_YEAR_BUILD})
    l[id] = text;
  PageInput input;
  input.currency = currency;
  const auto ld = nlohmann::json::parse(JsonLd(l, input), nullptr, false);
  if (ld.is_discarded()) __builtin_trap();
  const auto& place = ld["mainEntity"];
  for (const char* key : {"numberOfBedrooms", "numberOfBathroomsTotal"})
    if (place.contains(key) && (!place[key].is_number_integer() || place[key].get<long long>() < 0 ||
                                place[key].get<long long>() > 1000))
      __builtin_trap();
  return 0;
}
