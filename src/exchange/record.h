// A listing as an MLS or back office hands it over, before it becomes a Listing: named texts in
// UTF-8 with the listing's media and open houses. Both readers (RESO JSON, CSV) produce these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace domicra::exchange {

struct MediaItem {
  std::string url;                  // MediaURL: http(s), file:// or a local path
  std::optional<std::int64_t> order;  // Order; items without one come after the numbered ones
  std::string category;             // MediaCategory ("Photo", "Floor Plan", ...); empty: a photo
  std::string description;          // ShortDescription, else LongDescription
};

struct OpenHouseItem {
  std::string start, end;  // OpenHouseStartTime and OpenHouseEndTime as written (ISO 8601)
  std::string date;        // OpenHouseDate, used when the times carry no date
};

struct Record {
  std::string origin;  // where it stood in the file: "record 3", "row 4"
  std::vector<std::pair<std::string, std::string>> fields;  // name and UTF-8 text, in source order
  std::vector<MediaItem> media;
  std::vector<OpenHouseItem> openHouses;
  std::string problem;  // why the record could not be read as a whole; empty: it could

  // The text of a field, nullptr when the record has no such field. The last of a repeated name counts.
  const std::string* Find(std::string_view name) const;
};

// What one reader accepts at most; larger inputs are refused, never half read.
inline constexpr std::uint64_t kMaxExchangeFileBytes = std::uint64_t{256} << 20;
inline constexpr std::size_t kMaxRecords = 100000;
inline constexpr std::size_t kMaxMediaPerRecord = 1000;
inline constexpr std::size_t kMaxOpenHousesPerRecord = 100;
inline constexpr int kMaxJsonDepth = 32;
inline constexpr std::size_t kMaxCsvColumns = 1000;

}  // namespace domicra::exchange
