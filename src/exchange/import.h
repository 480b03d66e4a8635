// An import as a whole: a file of listings read, each mapped to a Listing with its pictures in place.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/mapping.h"
#include "exchange/picture_fetch.h"
#include "exchange/record.h"

namespace domicra::exchange {

enum class Format { Reso, Csv };

// "reso" or "csv"; nullopt for anything else.
std::optional<Format> FormatByName(std::string_view name);

// The format of a file: by its ending (.json, .csv), else by its first byte that is not blank
// ('{' or '[': RESO JSON, anything else CSV).
Format GuessFormat(std::string_view path, std::string_view bytes);

// True when the path ends in .json or .csv (case ignored): a file of listings, not a project.
bool IsListingsFileName(std::string_view path);

// Reads a file of listings (a regular file of at most kMaxExchangeFileBytes) into records. False
// with the reason when it cannot be read or is not of the format.
bool ReadListingsFile(const std::string& path, std::optional<Format> format, std::vector<Record>& records,
                      std::string* reason);

// Reads records from bytes already in memory.
bool ReadListings(std::string_view bytes, Format format, std::vector<Record>& records, std::string* reason);

struct PictureOptions {
  std::string folder;  // where downloaded pictures go (Windows-1252); made when missing
  FetchLimits limits;  // its cancel flag stops the downloads: the pictures not fetched by then are left out
  // Called after each download with (downloads done, downloads in all), from the calling thread.
  std::function<void(int, int)> progress;
};

// Every record mapped and named, the pictures placed (downloads into options.folder as
// NAME-SLOT.EXT; none for a listing that already has a problem) and the project's checks run.
// After a cancel the caller should drop the result: its later pictures were not fetched.
std::vector<ImportedListing> ImportRecords(const std::vector<Record>& records, const PictureOptions& options);

}  // namespace domicra::exchange
