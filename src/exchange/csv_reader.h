// Listings in CSV: a header row naming the columns (RESO names or Domicra keys) and one row per
// listing; RFC 4180 quoting; UTF-8 with or without a byte-order mark, or Windows-1252.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/record.h"

namespace domicra::exchange {

// Reads the rows after the header. False with the reason when the quoting is broken, there is no
// header, more than kMaxCsvColumns columns or kMaxRecords rows. A row whose number of cells
// differs from the header's is kept with its problem set.
bool ReadCsv(std::string_view bytes, std::vector<Record>& records, std::string* reason);

// One CSV line (CR LF at its end) of the UTF-8 cells, each quoted.
std::string CsvLine(const std::vector<std::string>& cells);

}  // namespace domicra::exchange
