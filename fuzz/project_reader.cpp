// Project files come from elsewhere (mailed between agents, checked out with LF line ends): any
// bytes must read without harm, and what the writer writes must read back.
#include <cstdint>
#include <string>
#include <string_view>

#include "listing/listing.h"
#include "project/project_file.h"

namespace {

using namespace domicra;

void ReadWriteRead(std::string_view bytes) {
  // Start empty: every text then comes from the file, so its first line is already trimmed.
  Listing listing;
  ReadProjectFile(bytes, listing);
  // Whatever was read passes the save's check of values that would not read back...
  if (!CheckProjectValues(listing).empty()) __builtin_trap();
  // ...and written out and read again gives the same texts.
  Listing again;
  ReadProjectFile(ProjectFileText(listing, {2026, 12, 13}), again);
  if (!(again == listing)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ReadWriteRead(bytes);

  // The same bytes without their CRs are a file with LF line ends, which reads exactly as its
  // twin with CR LF line ends.
  std::string lf, crlf;
  for (char c : bytes) {
    if (c == '\r') continue;
    lf += c;
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  ReadWriteRead(lf);
  Listing fromLf, fromCrLf;
  if (ReadProjectFile(lf, fromLf) != ReadProjectFile(crlf, fromCrLf) || !(fromLf == fromCrLf)) __builtin_trap();
  return 0;
}
