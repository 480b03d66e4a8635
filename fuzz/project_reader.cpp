// Project files come from elsewhere (mailed between agents): any bytes must read without harm,
// and what the writer writes must read back.
#include <cstdint>
#include <string_view>

#include "listing/listing.h"
#include "project/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace domicra;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Start empty: every text then comes from the file, so its first line is already trimmed.
  Listing listing;
  ReadProjectFile(bytes, listing);

  // Whatever was read, written out and read again gives the same texts.
  Listing again;
  ReadProjectFile(ProjectFileText(listing, {2026, 12, 13}), again);
  if (!(again == listing)) __builtin_trap();
  return 0;
}
