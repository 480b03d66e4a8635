/*
 * Turns a RESO JSON payload into Records. ReadResoJson checks the size and nesting depth of the
 * raw bytes before parsing, finds the list of Property records and passes each one to ReadProperty
 * with its position. ReadProperty splits a record into Media items, OpenHouse items and scalar
 * fields. ScalarText converts values to text, and TextOf reads the named members of Media and
 * OpenHouse objects. Values that are neither scalars nor arrays of scalars are dropped without a
 * problem.
 */
#include "exchange/reso_json.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/text.h"

namespace domicra::exchange {

namespace {

using nlohmann::json;

// A scalar as a text; nullopt for null, objects and arrays of anything but scalars.
std::optional<std::string> ScalarText(const json& value) {
  switch (value.type()) {
    case json::value_t::string: return value.get<std::string>();
    case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    // Numbers are written back by dump(), so 250000 becomes "250000".
    case json::value_t::number_float: return value.dump();
    // Nulls are skipped and scalars joined: ["Pool", null, true] gives "Pool, true". One nested
    // array or object makes the whole value nullopt, and an empty array gives an empty text.
    case json::value_t::array: {
      std::string joined;
      for (const json& item : value) {
        if (item.is_null()) continue;
        auto text = item.is_array() || item.is_object() ? std::nullopt : ScalarText(item);
        if (!text) return std::nullopt;
        if (!joined.empty()) joined += ", ";
        joined += *text;
      }
      return joined;
    }
    default: return std::nullopt;
  }
}

std::string TextOf(const json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end()) return {};
  // A missing member and a non-scalar one both give an empty text.
  return ScalarText(*it).value_or(std::string());
}

Record ReadProperty(const json& property, std::size_t index) {
  Record record;
  record.origin = "record " + std::to_string(index + 1);
  // A non-object still yields a Record, with its problem set, so the origins of later records keep
  // their positions.
  if (!property.is_object()) {
    record.problem = "is not a JSON object";
    return record;
  }
  for (const auto& [name, value] : property.items()) {
    // Media and OpenHouse are taken apart only as arrays; in any other form they fall through to
    // the scalar handling below.
    if (name == "Media" && value.is_array()) {
      for (const json& m : value) {
        if (!m.is_object()) continue;
        // Items that are not objects are skipped before the count; at the cap the record keeps its
        // first items and gets a problem.
        if (record.media.size() == kMaxMediaPerRecord) {
          record.problem = "has more than " + std::to_string(kMaxMediaPerRecord) + " Media records";
          break;
        }
        MediaItem item;
        item.url = TextOf(m, "MediaURL");
        if (auto it = m.find("Order"); it != m.end() && it->is_number_integer()) {
          item.order = it->get<std::int64_t>();
        } else if (it != m.end() && it->is_string()) {
          // Some systems send the order as a text of digits.
          const std::string& text = it->get_ref<const std::string&>();
          std::int64_t n = 0;
          // Only a text of 1 to 15 digits becomes the order ("12" gives 12); "-1", "1.0" or longer
          // texts leave it unset.
          if (!text.empty() && text.size() <= 15 && text.find_first_not_of("0123456789") == std::string::npos &&
              std::from_chars(text.data(), text.data() + text.size(), n).ec == std::errc())
            item.order = n;
        }
        item.category = TextOf(m, "MediaCategory");
        item.description = TextOf(m, "ShortDescription");
        if (item.description.empty()) item.description = TextOf(m, "LongDescription");
        record.media.push_back(std::move(item));
      }
      continue;
    }
    if (name == "OpenHouse" && value.is_array()) {
      for (const json& o : value) {
        if (!o.is_object()) continue;
        if (record.openHouses.size() == kMaxOpenHousesPerRecord) {
          record.problem = "has more than " + std::to_string(kMaxOpenHousesPerRecord) + " OpenHouse records";
          break;
        }
        record.openHouses.push_back(
            {TextOf(o, "OpenHouseStartTime"), TextOf(o, "OpenHouseEndTime"), TextOf(o, "OpenHouseDate")});
      }
      continue;
    }
    // nlohmann::json keeps object keys in a sorted map, so fields arrive sorted by name.
    if (auto text = ScalarText(value)) record.fields.emplace_back(name, std::move(*text));
  }
  return record;
}

}  // namespace

bool ReadResoJson(std::string_view bytes, std::vector<Record>& records, std::string* reason) {
  auto fail = [&](std::string why) {
    if (reason) *reason = std::move(why);
    return false;
  };
  if (bytes.size() > kMaxExchangeFileBytes) return fail("larger than " + std::to_string(kMaxExchangeFileBytes >> 20) + " MB");
  // Measured on the bytes, so a too deeply nested document is refused before it is built.
  if (JsonNestingDepth(bytes) > kMaxJsonDepth)
    return fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  json document;
  try {
    document = json::parse(bytes.begin(), bytes.end());
  } catch (const json::exception& e) {
    return fail(std::string("not valid JSON: ") + e.what());
  }
  // An object with a "value" array is the OData wrapper; any other object counts as one Property,
  // and a bare array is the list itself.
  const json* list = &document;
  if (document.is_object()) {
    auto value = document.find("value");
    if (value != document.end() && value->is_array()) list = &*value;
  }
  auto take = [&](const json& property) {
    // Reaching kMaxRecords makes the whole read fail.
    if (records.size() == kMaxRecords) return false;
    records.push_back(ReadProperty(property, records.size()));
    return true;
  };
  // Cleared only after parsing succeeded, so the earlier failures leave the caller's vector as it
  // was.
  records.clear();
  if (list->is_array()) {
    for (const json& property : *list)
      if (!take(property)) return fail("holds more than " + std::to_string(kMaxRecords) + " listings");
  } else if (list->is_object()) {
    take(*list);
  } else {
    return fail("holds no Property record");
  }
  // An empty array reaches this check.
  if (records.empty()) return fail("holds no Property record");
  return true;
}

}  // namespace domicra::exchange
