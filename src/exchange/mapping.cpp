/*
 * Maps one import record, given in RESO field names or Domicra keys, onto a project Listing, and
 * writes listings back out as RESO JSON or CSV. MapRecord marks every field the record names by
 * Domicra key, MapReso then fills fields from RESO names but skips any keyed one, and
 * MapDomicraKeys sets the keyed values exactly. Every value passes through ToProjectText (UTF-8 to
 * Windows-1252, bounded length); a failure becomes a problem named after its source field.
 * fieldSources and extensionSources remember which input field set each value, so CheckValues can
 * name that field. ListingJson writes RESO names and also every project key, so importing its
 * output gives back the same listing.
 */
#include "exchange/mapping.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

#include "exchange/csv_reader.h"
#include "platform/cp1252.h"
#include "platform/text.h"
#include "project/project_file.h"

namespace domicra::exchange {

namespace {

bool IsMultiLine(FieldId id) { return Info(id).kind == FieldKind::MultiLine; }

// Line feeds of a multi-line text become the project's CR LF, as `set` does.
std::string WithCrLf(const std::string& text) {
  // A lone LF gains a CR, while an existing CR LF is left alone: "a\nb\r\nc" becomes
  // "a\r\nb\r\nc".
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

std::string CodePointName(char32_t cp) {
  char buf[16];
  // At least four upper-case hex digits: 0x41 gives "U+0041" and 0x1F600 gives "U+1F600".
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// The Windows-1252 form of a UTF-8 value, or the reason it has none.
std::optional<std::string> ToProjectText(const std::string& utf8, std::size_t maxChars, std::string& reason) {
  // Utf8ToCp1252 reports through bad the character it could not convert. The validity check then
  // tells a well-formed character with no Windows-1252 form apart from bytes that are not UTF-8 at
  // all.
  char32_t bad = 0;
  auto text = Utf8ToCp1252(utf8, &bad);
  if (!text) {
    reason = IsValidUtf8(utf8) ? "holds the character " + CodePointName(bad) + ", which Windows-1252 cannot hold"
                               : "is not valid UTF-8";
    return std::nullopt;
  }
  // Windows-1252 has one byte per character, so the byte count is the character count.
  if (text->size() > maxChars) {
    reason = "holds " + std::to_string(text->size()) + " characters, more than the " + std::to_string(maxChars) +
             " a project value may have";
    return std::nullopt;
  }
  return text;
}

// exact: a Domicra key's value, taken as it is; else a line feed of a multi-line text becomes CR LF.
void SetField(ImportedListing& out, FieldId id, const std::string& utf8, const std::string& source,
              bool exact = false) {
  // A value named by its Domicra key is set only by the exact call from MapDomicraKeys, so the key
  // wins whichever call comes first. On a failed conversion the earlier value stays and only a
  // problem is added.
  if (!exact && out.keyed[static_cast<std::size_t>(id)]) return;
  std::string reason;
  auto text = ToProjectText(IsMultiLine(id) && !exact ? WithCrLf(utf8) : utf8, kMaxValueChars, reason);
  if (!text) {
    out.problems.push_back({source, reason});
    return;
  }
  out.listing[id] = std::move(*text);
  out.fieldSources[static_cast<std::size_t>(id)] = source;
}

void SetExtension(ImportedListing& out, Extension e, const std::string& utf8, const std::string& source,
                  bool exact = false) {
  // Extensions follow the same keyed rule as SetField but never get the CR LF conversion.
  if (!exact && out.extensionKeyed[static_cast<std::size_t>(e)]) return;
  std::string reason;
  auto text = ToProjectText(utf8, kMaxValueChars, reason);
  if (!text) {
    out.problems.push_back({source, reason});
    return;
  }
  out.listing[e] = std::move(*text);
  out.extensionSources[static_cast<std::size_t>(e)] = source;
}

// A field's text when the record has it and it is not empty.
const std::string* Given(const Record& r, std::string_view name) {
  // An empty cell counts as absent, so it cannot overwrite a default or a value from an earlier
  // name.
  const std::string* v = r.Find(name);
  return v && !v->empty() ? v : nullptr;
}

// The first of the names the record gives, with that name.
std::pair<const std::string*, std::string> FirstGiven(const Record& r, std::initializer_list<const char*> names) {
  // The names are tried in the order given, so for {"ListAgentEmail", "ListOfficeEmail"} the
  // agent's address wins whenever both are filled.
  for (const char* name : names)
    if (const std::string* v = Given(r, name)) return {v, name};
  return {nullptr, {}};
}

// Whole number of a text of digits; nullopt for anything else.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
  // Fifteen digits at most, so n stays far below the int64 limit. A sign, a space or a decimal
  // point makes the result nullopt.
  if (text.empty() || text.size() > 15) return std::nullopt;
  std::int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// "YYYY-MM-DD" and "HH:MM" of an ISO 8601 date-time or time; false when it is neither.
bool SplitDateTime(std::string_view text, std::string& date, std::string& time) {
  // The accepted shapes are a date YYYY-MM-DD alone; a date, then 'T' or a space, then HH:MM; or
  // HH:MM alone. Anything after the minutes, such as seconds or a zone, is ignored, so "09:15:00Z"
  // gives the time "09:15". Day 31 passes for any month. A date alone returns true with an empty
  // time.
  auto digits = [](std::string_view s, std::size_t at, std::size_t n) {
    if (at + n > s.size()) return false;
    for (std::size_t i = at; i < at + n; ++i)
      if (s[i] < '0' || s[i] > '9') return false;
    return true;
  };
  auto number = [](std::string_view s, std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); };
  std::size_t at = 0;
  date.clear();
  if (text.size() >= 10 && digits(text, 0, 4) && text[4] == '-' && digits(text, 5, 2) && text[7] == '-' &&
      digits(text, 8, 2)) {
    const int month = number(text, 5), day = number(text, 8);
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    date = std::string(text.substr(0, 10));
    if (text.size() == 10) {
      time.clear();
      return true;
    }
    if (text[10] != 'T' && text[10] != ' ') return false;
    at = 11;
  }
  // The at + 2 check makes sure the colon position exists, so "14:3" and "14" are refused.
  if (!digits(text, at, 2) || at + 2 >= text.size() || text[at + 2] != ':' || !digits(text, at + 3, 2)) return false;
  if (number(text, at) > 23 || number(text, at + 3) > 59) return false;
  time = std::string(text.substr(at, 5));
  return true;
}

void AddPicture(ImportedListing& out, FieldId slotField, const std::string& source, const std::string& field) {
  // pictures and pictureFields are indexed by slot position in kImageSlotFields; a field that is
  // not one of those slots changes nothing.
  for (std::size_t s = 0; s < kImageSlotFields.size(); ++s)
    if (kImageSlotFields[s] == slotField) {
      out.pictures[s] = source;
      out.pictureFields[s] = field;
    }
}

void MapMedia(const Record& r, ImportedListing& out) {
  std::vector<std::size_t> photos, plans;
  for (std::size_t i = 0; i < r.media.size(); ++i) {
    // Media with an empty category, "photo" or "photos" (case ignored) count as photos, "floor
    // plan" or "floorplan" as plans; any other category is ignored.
    const std::string category = AsciiLower(r.media[i].category);
    if (category.empty() || category == "photo" || category == "photos") photos.push_back(i);
    else if (category == "floor plan" || category == "floorplan") plans.push_back(i);
  }
  // Items with an order come before those without, and ordered items rise by order. The stable
  // sort keeps record order for equal orders and for items without one.
  auto byOrder = [&](std::size_t a, std::size_t b) {
    const auto& oa = r.media[a].order;
    const auto& ob = r.media[b].order;
    if (oa.has_value() != ob.has_value()) return oa.has_value();
    return oa && ob && *oa < *ob;
  };
  std::stable_sort(photos.begin(), photos.end(), byOrder);
  std::stable_sort(plans.begin(), plans.end(), byOrder);
  // Source names use the item's 1-based place in the record's media list, not its place after
  // sorting.
  auto name = [](std::size_t i) { return "Media[" + std::to_string(i + 1) + "].MediaURL"; };
  // The first photo becomes the title image, the next five fill additional pictures 1 to 5 with
  // their descriptions as comments, and any further photos are dropped. Only the first plan is
  // used.
  for (std::size_t k = 0; k < photos.size() && k < 6; ++k) {
    const MediaItem& m = r.media[photos[k]];
    if (k == 0) {
      AddPicture(out, RE_OBJECT_TITLEIMAGE, m.url, name(photos[k]));
      continue;
    }
    const int n = static_cast<int>(k);
    AddPicture(out, AdditionalPicture(n), m.url, name(photos[k]));
    if (!m.description.empty())
      SetField(out, AdditionalComment(n), m.description,
               "Media[" + std::to_string(photos[k] + 1) + "].ShortDescription");
  }
  if (!plans.empty()) AddPicture(out, RE_OBJECT_PLAN, r.media[plans[0]].url, name(plans[0]));
}

void MapReso(const Record& r, ImportedListing& out) {
  auto simple = [&](FieldId id, std::initializer_list<const char*> names) {
    if (auto [v, name] = FirstGiven(r, names); v) SetField(out, id, *v, name);
  };
  simple(RE_OBJECT_MLS, {"ListingId"});
  simple(RE_OBJECT_PRICE, {"ListPrice"});
  if (const std::string* v = Given(r, "CurrencyCode")) SetExtension(out, Extension::Currency, *v, "CurrencyCode");
  if (const std::string* v = Given(r, "UnparsedAddress")) {
    SetField(out, RE_OBJECT_ADDRESS, *v, "UnparsedAddress");
  } else {
    // "12 Oak Street, Springfield, IL 62701" from its parts.
    auto part = [&](const char* name) { return Given(r, name) ? *Given(r, name) : std::string(); };
    auto join = [](std::string a, const std::string& b, const char* sep) {
      return a.empty() ? b : b.empty() ? a : a + sep + b;
    };
    std::string street = join(part("StreetNumber"), part("StreetName"), " ");
    std::string region = join(part("StateOrProvince"), part("PostalCode"), " ");
    std::string address = join(join(street, part("City"), ", "), region, ", ");
    if (!address.empty()) SetField(out, RE_OBJECT_ADDRESS, address, "StreetNumber/StreetName/City/StateOrProvince/PostalCode");
  }
  simple(RE_OBJECT_BEDROOMS, {"BedroomsTotal"});
  if (const std::string* v = Given(r, "BathroomsTotalInteger")) {
    SetField(out, RE_OBJECT_BATHROOMS, *v, "BathroomsTotalInteger");
  } else if (Given(r, "BathroomsFull") || Given(r, "BathroomsHalf")) {
    auto full = Given(r, "BathroomsFull") ? WholeNumber(*Given(r, "BathroomsFull")) : std::optional<std::int64_t>(0);
    auto half = Given(r, "BathroomsHalf") ? WholeNumber(*Given(r, "BathroomsHalf")) : std::optional<std::int64_t>(0);
    if (full && half) SetField(out, RE_OBJECT_BATHROOMS, std::to_string(*full + *half), "BathroomsFull/BathroomsHalf");
    else if (!out.keyed[static_cast<std::size_t>(RE_OBJECT_BATHROOMS)])
      out.problems.push_back({"BathroomsFull/BathroomsHalf", "is not a whole number"});
  }
  if (const std::string* v = Given(r, "LivingArea")) {
    const std::string* units = Given(r, "LivingAreaUnits");
    // Units containing "met" (case ignored), such as "Square Meters", add the metric suffix; any
    // other units leave the number bare.
    const bool metres = units && AsciiLower(*units).find("met") != std::string::npos;
    SetField(out, RE_OBJECT_SQFT, metres ? *v + " m\xC2\xB2" : *v, "LivingArea");
  }
  if (const std::string* v = Given(r, "LotSizeArea")) {
    const std::string* units = Given(r, "LotSizeUnits");
    // Units are appended after a space: "0.25" with "Acres" gives "0.25 Acres". Without
    // LotSizeArea, LotSizeSquareFeet is used with " Square Feet" added.
    SetField(out, RE_OBJECT_LOTSIZE, units ? *v + " " + *units : *v, "LotSizeArea");
  } else if (const std::string* sq = Given(r, "LotSizeSquareFeet")) {
    SetField(out, RE_OBJECT_LOTSIZE, *sq + " Square Feet", "LotSizeSquareFeet");
  }
  simple(RE_OBJECT_YEAR_BUILD, {"YearBuilt"});
  {
    const std::string* type = Given(r, "PropertyType");
    const std::string* sub = Given(r, "PropertySubType");
    // Both present give "type, subtype"; one alone is used as it is.
    if (type && sub) SetField(out, RE_OBJECT_TYPE, *type + ", " + *sub, "PropertyType/PropertySubType");
    else if (type || sub) SetField(out, RE_OBJECT_TYPE, type ? *type : *sub, type ? "PropertyType" : "PropertySubType");
  }
  simple(RE_OBJECT_COMMENTS, {"PublicRemarks"});
  simple(RE_OBJECT_FLOORS, {"Stories", "StoriesTotal"});
  simple(RE_OBJECT_HEAT, {"Heating"});
  simple(RE_OBJECT_ROOF, {"Roof"});
  simple(RE_OBJECT_GARAGE, {"GarageSpaces"});
  simple(RE_OBJECT_FIREPLACE, {"FireplacesTotal"});
  simple(RE_OBJECT_TAXES, {"TaxAnnualAmount"});
  if (const std::string* v = Given(r, "ListAgentFullName")) {
    SetField(out, RE_AGENT_NAME, *v, "ListAgentFullName");
  } else if (Given(r, "ListAgentFirstName") || Given(r, "ListAgentLastName")) {
    // First and last names are joined by a space, or either one is used alone when the other is
    // empty.
    std::string first = Given(r, "ListAgentFirstName") ? *Given(r, "ListAgentFirstName") : "";
    std::string last = Given(r, "ListAgentLastName") ? *Given(r, "ListAgentLastName") : "";
    SetField(out, RE_AGENT_NAME, first.empty() ? last : last.empty() ? first : first + " " + last,
             "ListAgentFirstName/ListAgentLastName");
  }
  simple(RE_COMPANY, {"ListOfficeName"});
  simple(RE_AGENT_EMAIL, {"ListAgentEmail", "ListOfficeEmail"});
  simple(RE_AGENT_DIRECT_PHONE, {"ListAgentDirectPhone", "ListAgentMobilePhone", "ListAgentCellPhone"});
  simple(RE_AGENT_OFFICE_PHONE, {"ListAgentOfficePhone", "ListOfficePhone"});
  simple(RE_AGENT_FAX, {"ListAgentFax", "ListOfficeFax"});
  simple(RE_AGENT_WEBPAGE, {"ListAgentURL", "ListOfficeURL"});
  MapMedia(r, out);
  // A keyed open-house value is left to MapDomicraKeys. Otherwise items that do not convert add a
  // problem and set nothing.
  if (!r.openHouses.empty() && !out.extensionKeyed[static_cast<std::size_t>(Extension::OpenHouse)]) {
    std::string value, reason;
    if (OpenHouseValue(r.openHouses, value, &reason)) SetExtension(out, Extension::OpenHouse, value, "OpenHouse");
    else out.problems.push_back({"OpenHouse", reason});
  }
}

// Fields named by their Domicra key, taken exactly.
void MapDomicraKeys(const Record& r, ImportedListing& out) {
  // Keyed picture slots go into pictures, not into the listing, so PlacePictures treats them like
  // RESO media: web addresses are downloaded and file addresses resolved. Names that are neither
  // field nor extension keys are ignored here.
  for (const auto& [name, value] : r.fields) {
    if (auto id = FieldByKey(name)) {
      const auto slot = std::find(kImageSlotFields.begin(), kImageSlotFields.end(), *id);
      if (slot != kImageSlotFields.end()) {
        const auto s = static_cast<std::size_t>(slot - kImageSlotFields.begin());
        out.pictures[s] = value;
        out.pictureFields[s] = name;
        continue;
      }
      SetField(out, *id, value, name, true);
    } else if (auto e = ExtensionByKey(name)) {
      SetExtension(out, *e, value, name, true);
    }
  }
}

}  // namespace

// Each item needs a start and an end that both carry a time. The start's own date is used first,
// then item.date; the end's date defaults to the start's. The interval must stay on one day with
// the end after the start, and zero-padded HH:MM text compares in time order. Intervals have the
// form DATE + "T" + start + "/" + end, are sorted, which is date then time order for this fixed
// shape, and only the first four are kept, joined by "; ". An empty item list gives true and an
// empty value.
bool OpenHouseValue(const std::vector<OpenHouseItem>& items, std::string& value, std::string* reason) {
  std::vector<std::string> intervals;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const OpenHouseItem& item = items[i];
    std::string startDate, startTime, endDate, endTime, date;
    const std::string which = "open house " + std::to_string(i + 1);
    if (!SplitDateTime(item.start, startDate, startTime) || startTime.empty() ||
        !SplitDateTime(item.end, endDate, endTime) || endTime.empty()) {
      if (reason) *reason = which + " has no start and end time of the form YYYY-MM-DDTHH:MM";
      return false;
    }
    std::string dayTime;
    // An item.date that does not parse is dropped, not refused; the start's own date may still
    // satisfy the check.
    if (!item.date.empty() && !SplitDateTime(item.date, date, dayTime)) date.clear();
    if (startDate.empty()) startDate = date;
    if (endDate.empty()) endDate = startDate;
    if (startDate.empty() || endDate != startDate || endTime <= startTime) {
      if (reason) *reason = which + " does not start and end on one day";
      return false;
    }
    intervals.push_back(startDate + "T" + startTime + "/" + endTime);
  }
  std::sort(intervals.begin(), intervals.end());
  if (intervals.size() > 4) intervals.resize(4);
  value.clear();
  for (const std::string& interval : intervals) value += (value.empty() ? "" : "; ") + interval;
  return true;
}

// Defaults come first, so mapped values replace them. keyed and extensionKeyed are filled before
// MapReso runs, because SetField reads them to leave keyed fields alone. The id, from ListingId or
// else the RE_OBJECT_MLS key, only feeds NameListings.
ImportedListing MapRecord(const Record& record) {
  ImportedListing out;
  out.origin = record.origin;
  SetDefaultLabels(out.listing);
  out.listing[RE_VIRTUAL_TOUR] = "0";
  out.listing[RE_HTML_COLOR] = "0";
  if (!record.problem.empty()) out.problems.push_back({record.origin, record.problem});
  if (const std::string* id = Given(record, "ListingId")) out.id = *id;
  else if (const std::string* mls = Given(record, "RE_OBJECT_MLS")) out.id = *mls;
  for (const auto& field : record.fields) {
    if (auto id = FieldByKey(field.first)) out.keyed[static_cast<std::size_t>(*id)] = true;
    if (auto e = ExtensionByKey(field.first)) out.extensionKeyed[static_cast<std::size_t>(*e)] = true;
  }
  MapReso(record, out);
  MapDomicraKeys(record, out);
  return out;
}

// Letters, digits, '-', '_' and a '.' that is not first are kept; each other byte becomes '_', so
// "A 1" gives "A_1". A name that is empty or all '_' becomes "listing-N" with N the 1-based
// position. Names are compared case-insensitively, so a later "a_1" becomes "a_1-2", then "a_1-3"
// and so on.
void NameListings(std::vector<ImportedListing>& listings) {
  std::map<std::string, int> taken;
  for (std::size_t i = 0; i < listings.size(); ++i) {
    std::string name;
    for (char c : listings[i].id) {
      const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || (c == '.' && !name.empty());
      name += safe ? c : '_';
      // The name is cut at 100 characters before the duplicate suffix is added.
      if (name.size() == 100) break;
    }
    if (name.empty() || name.find_first_not_of('_') == std::string::npos) name = "listing-" + std::to_string(i + 1);
    std::string unique = name;
    for (int n = 2; taken.count(AsciiLower(unique)); ++n) unique = name + "-" + std::to_string(n);
    taken[AsciiLower(unique)] = 1;
    listings[i].fileName = unique;
  }
}

void PlacePicture(ImportedListing& listing, std::size_t slot, const std::string& utf8Path) {
  std::string reason;
  // The path is bounded by kMaxPicturePathChars, not kMaxValueChars. A failure is a listing
  // problem named after the picture's source field, and the slot keeps its earlier value.
  auto path = ToProjectText(utf8Path, kMaxPicturePathChars, reason);
  if (!path) {
    listing.problems.push_back({listing.pictureFields[slot], "the picture's path " + reason});
    return;
  }
  listing.listing[kImageSlotFields[slot]] = std::move(*path);
  listing.fieldSources[static_cast<std::size_t>(kImageSlotFields[slot])] = listing.pictureFields[slot];
}

void CheckValues(ImportedListing& listing) {
  for (const ValueProblem& problem : CheckProjectValues(listing.listing)) {
    // Each problem carries either a field or an extension. It is reported under the input field
    // that set the value, or under the project key when the value came from a default.
    std::string source = problem.field ? listing.fieldSources[static_cast<std::size_t>(*problem.field)]
                                       : listing.extensionSources[static_cast<std::size_t>(*problem.extension)];
    listing.problems.push_back({source.empty() ? problem.key : source, problem.reason});
  }
}

namespace {

using nlohmann::ordered_json;

std::string Utf8(const std::string& cp1252) { return Cp1252ToUtf8(cp1252); }

// A number written plainly (digits with at most one decimal point) as a JSON number.
std::optional<ordered_json> PlainNumber(std::string text) {
  // After trimming, at most 15 characters of digits with one inner point: "007" gives 7, "1200.50"
  // gives 1200.5, and "1,200", ".5" or "5." give nullopt.
  text = Trim(text);
  if (text.empty() || text.size() > 15 || text.front() == '.' || text.back() == '.') return std::nullopt;
  bool point = false;
  for (char c : text) {
    if (c == '.' && !point) point = true;
    else if (c < '0' || c > '9') return std::nullopt;
  }
  // from_chars: the same digits whatever the process's locale.
  if (!point) {
    std::int64_t n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return ordered_json(n);
  }
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return ordered_json(d);
}

// A price such as "$450,000" as a number, when nothing but a leading '$' and thousands commas surround it.
std::optional<ordered_json> PriceNumber(std::string text) {
  text = Trim(text);
  // "$450,000" loses the '$' and every comma, becoming "450000" and then the number 450000.
  if (!text.empty() && text.front() == '$') text.erase(0, 1);
  std::erase(text, ',');
  return PlainNumber(text);
}

ordered_json ListingJson(const Listing& l) {
  ordered_json o = ordered_json::object();
  auto text = [&](const char* name, FieldId id) {
    // Fields that are blank after trimming are left out, and number fields are written only when
    // PlainNumber reads them; either way the value is still written under its key below.
    if (!Trim(l[id]).empty()) o[name] = Utf8(l[id]);
  };
  auto number = [&](const char* name, FieldId id) {
    if (auto n = PlainNumber(l[id])) o[name] = *n;
  };
  text("ListingId", RE_OBJECT_MLS);
  if (auto price = PriceNumber(l[RE_OBJECT_PRICE])) o["ListPrice"] = *price;
  if (!l[Extension::Currency].empty()) o["CurrencyCode"] = Utf8(l[Extension::Currency]);
  text("UnparsedAddress", RE_OBJECT_ADDRESS);
  number("BedroomsTotal", RE_OBJECT_BEDROOMS);
  number("BathroomsTotalInteger", RE_OBJECT_BATHROOMS);
  {
    std::string area = l[RE_OBJECT_SQFT];
    // A value with the metric suffix loses it and gets square-metre units; any other plain number
    // is exported as square feet.
    const bool metres = area.size() > 3 && area.ends_with(" m\xB2");
    if (metres) area.resize(area.size() - 3);
    if (auto n = PlainNumber(area)) {
      o["LivingArea"] = *n;
      o["LivingAreaUnits"] = metres ? "Square Meters" : "Square Feet";
    }
  }
  number("YearBuilt", RE_OBJECT_YEAR_BUILD);
  text("PropertyType", RE_OBJECT_TYPE);
  if (!Trim(l[RE_OBJECT_COMMENTS]).empty()) {
    std::string remarks = Utf8(l[RE_OBJECT_COMMENTS]);
    // Each CR LF loses its CR, undoing WithCrLf, so reimporting gives the same text.
    for (std::size_t at; (at = remarks.find("\r\n")) != std::string::npos;) remarks.erase(at, 1);
    o["PublicRemarks"] = remarks;
  }
  number("Stories", RE_OBJECT_FLOORS);
  text("Heating", RE_OBJECT_HEAT);
  text("Roof", RE_OBJECT_ROOF);
  number("GarageSpaces", RE_OBJECT_GARAGE);
  number("FireplacesTotal", RE_OBJECT_FIREPLACE);
  text("ListAgentFullName", RE_AGENT_NAME);
  text("ListOfficeName", RE_COMPANY);
  text("ListAgentEmail", RE_AGENT_EMAIL);
  text("ListAgentDirectPhone", RE_AGENT_DIRECT_PHONE);
  text("ListAgentOfficePhone", RE_AGENT_OFFICE_PHONE);
  text("ListAgentFax", RE_AGENT_FAX);
  text("ListAgentURL", RE_AGENT_WEBPAGE);
  // Orders are fixed per slot (title 1, additional 2 to 6, plan 7), so an empty slot leaves a gap
  // in the numbering.
  ordered_json media = ordered_json::array();
  auto addMedia = [&](FieldId id, int order, const char* category, const std::string& description) {
    if (Trim(l[id]).empty()) return;
    ordered_json m = {{"Order", order}, {"MediaCategory", category}, {"MediaURL", Utf8(l[id])}};
    if (!description.empty()) m["ShortDescription"] = Utf8(description);
    media.push_back(std::move(m));
  };
  addMedia(RE_OBJECT_TITLEIMAGE, 1, "Photo", "");
  for (int n = 1; n <= 5; ++n) addMedia(AdditionalPicture(n), n + 1, "Photo", l[AdditionalComment(n)]);
  addMedia(RE_OBJECT_PLAN, 7, "Floor Plan", "");
  if (!media.empty()) o["Media"] = std::move(media);
  // Open houses back to RESO times, when the setting reads as intervals.
  if (const std::string& open = l[Extension::OpenHouse]; !open.empty()) {
    ordered_json houses = ordered_json::array();
    std::size_t start = 0;
    // The value is split at "; "; the loop ends after the segment that has no separator after it.
    while (start <= open.size()) {
      std::size_t end = open.find("; ", start);
      const std::string interval = open.substr(start, end == std::string::npos ? std::string::npos : end - start);
      // "YYYY-MM-DDTHH:MM/HH:MM" exactly; anything else stays only under its project key.
      static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd/dd:dd";
      bool shaped = interval.size() == kShape.size();
      for (std::size_t i = 0; shaped && i < kShape.size(); ++i)
        shaped = kShape[i] == 'd' ? interval[i] >= '0' && interval[i] <= '9' : interval[i] == kShape[i];
      if (shaped) {
        // substr(0, 11) is the date with its 'T' and substr(17) is the end time, so each end is
        // the interval's date joined to its end time, and each time gains ":00" for seconds.
        houses.push_back({{"OpenHouseDate", interval.substr(0, 10)},
                          {"OpenHouseStartTime", interval.substr(0, 16) + ":00"},
                          {"OpenHouseEndTime", interval.substr(0, 11) + interval.substr(17) + ":00"}});
      }
      if (end == std::string::npos) break;
      start = end + 2;
    }
    if (!houses.empty()) o["OpenHouse"] = std::move(houses);
  }
  // Every value under its own key: an import of this record gives back exactly this listing.
  for (int i = 0; i < kFieldCount; ++i) o[kFields[static_cast<std::size_t>(i)].key] = Utf8(l.values[static_cast<std::size_t>(i)]);
  for (int i = 0; i < kExtensionCount; ++i)
    if (!l.extensions[static_cast<std::size_t>(i)].empty())
      o[kExtensionKeys[static_cast<std::size_t>(i)]] = Utf8(l.extensions[static_cast<std::size_t>(i)]);
  return o;
}

}  // namespace

// Listings go in the "value" array, with an indent of two spaces and a final newline.
std::string ResoJsonText(const std::vector<Listing>& listings) {
  ordered_json payload = ordered_json::object();
  ordered_json value = ordered_json::array();
  for (const Listing& l : listings) value.push_back(ListingJson(l));
  payload["value"] = std::move(value);
  return payload.dump(2) + "\n";
}

// The header holds every field key, then every extension key, and each row follows that order, so
// ReadCsv maps each cell back by its key and MapDomicraKeys takes it exactly.
std::string CsvText(const std::vector<Listing>& listings) {
  std::vector<std::string> header;
  for (const FieldInfo& f : kFields) header.emplace_back(f.key);
  for (const char* key : kExtensionKeys) header.emplace_back(key);
  std::string text = CsvLine(header);
  for (const Listing& l : listings) {
    std::vector<std::string> cells;
    for (const std::string& v : l.values) cells.push_back(Utf8(v));
    for (const std::string& v : l.extensions) cells.push_back(Utf8(v));
    text += CsvLine(cells);
  }
  return text;
}

}  // namespace domicra::exchange
