// Whether the site in a folder may be published, its files hashed from disk: the record's own check
// with a plain digest lookup, for tests that look at what a run left behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "site/sha256.h"
#include "site/site_record.h"

namespace domicra::testing {

// True when the site may be published; otherwise the reason is in *reason.
inline bool CheckSiteRecord(const std::filesystem::path& folder, std::string* reason) {
  site::SiteRecord record;
  std::string why;
  const site::RecordRead read = site::ReadSiteRecord(folder, record, &why);
  const std::string problem =
      site::SiteRecordProblem(folder, &record, read, why, [&](const std::string& path) -> std::optional<FileDigest> {
        if (!site::IsSafeRecordPath(path)) return std::nullopt;
        return DigestOfFile(folder / path, site::kSiteFileMaxBytes);
      });
  if (reason) *reason = problem;
  return problem.empty();
}

}  // namespace domicra::testing
