// The readers of listing files (CSV and RESO JSON) and the mapping of what they read: any bytes
// must give records or a reason, never a crash, and what maps must survive an export and a read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/csv_reader.h"
#include "exchange/import.h"
#include "exchange/mapping.h"
#include "exchange/reso_json.h"
#include "platform/cp1252.h"

using namespace domicra;
using namespace domicra::exchange;

namespace {

// Maps the records without fetching anything (no pictures are placed), then checks that the CSV
// export of the listings reads back to as many records.
void MapAndExport(const std::vector<Record>& records) {
  std::vector<ImportedListing> listings;
  for (const Record& r : records) listings.push_back(MapRecord(r));
  NameListings(listings);
  std::vector<Listing> clean;
  for (ImportedListing& l : listings) {
    CheckValues(l);
    if (l.problems.empty()) clean.push_back(l.listing);
  }
  if (clean.empty()) return;
  for (const std::string& text : {CsvText(clean), ResoJsonText(clean)}) {
    std::vector<Record> back;
    const bool read = text.starts_with("{") ? ReadResoJson(text, back, nullptr) : ReadCsv(text, back, nullptr);
    if (!read || back.size() != clean.size()) std::abort();
    // Every value comes back under its key; pictures come back as their sources.
    for (std::size_t i = 0; i < back.size(); ++i) {
      ImportedListing again = MapRecord(back[i]);
      if (!again.problems.empty()) std::abort();
      for (std::size_t s = 0; s < kImageSlotFields.size(); ++s) {
        if (Utf8ToCp1252(again.pictures[s]) != clean[i][kImageSlotFields[s]]) std::abort();
        again.listing[kImageSlotFields[s]] = clean[i][kImageSlotFields[s]];
      }
      if (!(again.listing == clean[i])) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<Record> records;
  if (ReadCsv(bytes, records, nullptr)) MapAndExport(records);
  records.clear();
  if (ReadResoJson(bytes, records, nullptr)) MapAndExport(records);
  return 0;
}
