// From a Record to a Listing and back: the RESO names and the Domicra keys of the 64 fields and
// the extension settings. Texts cross from UTF-8 to Windows-1252 here; what cannot cross is
// reported per field and never changed.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "exchange/record.h"
#include "listing/listing.h"

namespace domicra::exchange {

struct FieldProblem {
  std::string field;  // the source's name of the value: "ListPrice", "Media[2].MediaURL", "RE_COMPANY"
  std::string reason;
};

struct ImportedListing {
  std::string id;        // ListingId as the file has it (UTF-8); empty when it has none
  std::string origin;    // "record 3", "row 4"
  std::string fileName;  // a safe file name made of the id, without extension, unique in the import
  Listing listing;       // Windows-1252; picture slots empty until the pictures are placed
  // Where each picture slot's file comes from (kImageSlotFields order, UTF-8): an http(s)
  // address, a file:// address or a path; empty: the slot stays empty. With the field it came from.
  std::array<std::string, 9> pictures;
  std::array<std::string, 9> pictureFields;
  std::vector<FieldProblem> problems;  // values the project cannot hold: the listing is not written
  std::vector<FieldProblem> pictureProblems;  // pictures not fetched: their slots stay empty
  // The source's name of each value set, for the reports of the project's own checks.
  std::array<std::string, kFieldCount> fieldSources;
  std::array<std::string, kExtensionCount> extensionSources;
  // Values the record names by their project key: the RESO names leave them alone.
  std::array<bool, kFieldCount> keyed{};
  std::array<bool, kExtensionCount> extensionKeyed{};
};

// The listing of one record. Fields named by a Domicra key (RE_..., DOMICRA_...) are taken
// exactly and win over the RESO names; the RESO names map as the import's help describes.
ImportedListing MapRecord(const Record& record);

// Gives every listing of one import its file name: the id with anything but letters, digits,
// '-', '_' and '.' replaced by '_' (no leading '.', at most 100 bytes), "listing-N" without an
// id, and "-2", "-3"... after a name already taken (compared without case).
void NameListings(std::vector<ImportedListing>& listings);

// Puts the picture path (Windows-1252) into a slot, reporting a path the project cannot hold.
void PlacePicture(ImportedListing& listing, std::size_t slot, const std::string& utf8Path);

// The project's own checks (CheckProjectValues) added to the listing's problems.
void CheckValues(ImportedListing& listing);

// Open-house intervals "YYYY-MM-DDTHH:MM/HH:MM" from RESO start and end times; the reason when
// one cannot be read. At most four, earliest first.
bool OpenHouseValue(const std::vector<OpenHouseItem>& items, std::string& value, std::string* reason);

// The most characters a value may have: what the window's box holds; a picture path's limit.
inline constexpr std::size_t kMaxValueChars = 32767;
inline constexpr std::size_t kMaxPicturePathChars = 259;

// The payload {"value": [...]} of the listings as RESO JSON, pretty-printed: for each the RESO
// fields the listing fills, its Media and OpenHouse, and every field and set extension under its
// Domicra key, so that importing it gives back the same values.
std::string ResoJsonText(const std::vector<Listing>& listings);

// The listings as CSV: a header of the Domicra keys (64 fields, then the extensions), one row each.
std::string CsvText(const std::vector<Listing>& listings);

}  // namespace domicra::exchange
