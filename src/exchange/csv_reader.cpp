// The quoting is libcsv's (strict RFC 4180); this file adds the header, the encodings and the bounds.
#include "exchange/csv_reader.h"

#include <csv.h>

#include <memory>

#include "platform/cp1252.h"

namespace domicra::exchange {

namespace {

struct Rows {
  std::vector<std::string> cells;  // of the row being read
  std::vector<std::string> header;
  std::vector<Record>* records = nullptr;
  std::size_t row = 0;  // rows finished, header included
  std::string stop;     // why reading stopped early
};

void OnCell(void* text, std::size_t length, void* data) {
  auto* rows = static_cast<Rows*>(data);
  if (rows->cells.size() == kMaxCsvColumns) {
    if (rows->stop.empty()) rows->stop = "a row has more than " + std::to_string(kMaxCsvColumns) + " cells";
    return;
  }
  rows->cells.emplace_back(text ? static_cast<const char*>(text) : "", text ? length : 0);
}

void OnRowEnd(int, void* data) {
  auto* rows = static_cast<Rows*>(data);
  ++rows->row;
  std::vector<std::string> cells = std::move(rows->cells);
  rows->cells.clear();
  if (!rows->stop.empty()) return;
  if (rows->row == 1) {
    rows->header = std::move(cells);
    return;
  }
  if (rows->records->size() == kMaxRecords) {
    rows->stop = "more than " + std::to_string(kMaxRecords) + " listings";
    return;
  }
  Record record;
  record.origin = "row " + std::to_string(rows->row);
  if (cells.size() != rows->header.size())
    record.problem = "has " + std::to_string(cells.size()) + " cells, the header " +
                     std::to_string(rows->header.size());
  const std::size_t n = std::min(cells.size(), rows->header.size());
  for (std::size_t i = 0; i < n; ++i) record.fields.emplace_back(rows->header[i], std::move(cells[i]));
  rows->records->push_back(std::move(record));
}

// Spaces around a cell are part of its value.
int NoSpace(unsigned char) { return 0; }

}  // namespace

bool ReadCsv(std::string_view bytes, std::vector<Record>& records, std::string* reason) {
  auto fail = [&](std::string why) {
    if (reason) *reason = std::move(why);
    return false;
  };
  if (bytes.size() > kMaxExchangeFileBytes) return fail("larger than " + std::to_string(kMaxExchangeFileBytes >> 20) + " MB");
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  // Not UTF-8: the file is taken as Windows-1252, which every byte string is.
  std::string converted;
  if (!IsValidUtf8(bytes)) {
    converted = Cp1252ToUtf8(bytes);
    bytes = converted;
  }
  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) return fail("out of memory");
  std::unique_ptr<csv_parser, void (*)(csv_parser*)> guard(&parser, csv_free);
  csv_set_space_func(&parser, NoSpace);
  records.clear();
  Rows rows;
  rows.records = &records;
  // In pieces, so a bound is noticed before the whole file is parsed.
  constexpr std::size_t kPiece = 1 << 16;
  for (std::size_t at = 0; at < bytes.size() && rows.stop.empty(); at += kPiece) {
    const std::size_t length = std::min(kPiece, bytes.size() - at);
    if (csv_parse(&parser, bytes.data() + at, length, OnCell, OnRowEnd, &rows) != length)
      return fail(std::string("not valid CSV: ") + csv_strerror(csv_error(&parser)));
  }
  if (rows.stop.empty() && csv_fini(&parser, OnCell, OnRowEnd, &rows) != 0)
    return fail(std::string("not valid CSV: ") + csv_strerror(csv_error(&parser)));
  if (!rows.stop.empty()) return fail(rows.stop);
  if (rows.row == 0) return fail("holds no header row");
  if (records.empty()) return fail("holds no listing after its header row");
  return true;
}

std::string CsvLine(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += ',';
    const std::string& cell = cells[i];
    // Every quote doubled and two around it: at most twice the cell and two bytes.
    std::string quoted(cell.size() * 2 + 2, '\0');
    quoted.resize(csv_write(quoted.data(), quoted.size(), cell.data(), cell.size()));
    line += quoted;
  }
  return line + "\r\n";
}

}  // namespace domicra::exchange
