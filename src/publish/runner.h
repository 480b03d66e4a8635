// Publishes a site folder to a destination: only changed files travel, each under a temporary
// name renamed into place, removed site files are deleted, and the manifest is written last, so
// a stop at any point leaves every file old or new and the next publish finishes the job.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "publish/destination.h"
#include "publish/planner.h"

namespace domicra::publish {

struct Progress {
  int filesDone = 0;
  int filesTotal = 0;
  std::uint64_t bytesDone = 0;
  std::uint64_t bytesTotal = 0;
  std::string currentFile;
};

struct PublishOptions {
  bool dryRun = false;
  // Called from the publishing thread after each piece of a file and each finished step.
  std::function<void(const Progress&)> progress;
  // Called once the plan is known, before anything changes at the destination (not for a dry run
  // or a plan without work); false stops the publish as cancelled.
  std::function<bool(const Plan&)> approve;
  // Set from any thread to stop at the next piece.
  const std::atomic<bool>* cancel = nullptr;
};

struct PublishReport {
  bool ok = false;
  bool cancelled = false;
  std::string error;  // names the file and the reason
  Plan plan;          // what had to be done
  std::vector<std::string> uploaded;
  std::vector<std::string> removed;
  std::vector<std::string> skipped;  // site entries not published, with reasons
  std::vector<std::string> left;     // what a stop left undone, for the next publish
  std::uint64_t bytesSent = 0;       // file bytes, the manifest not counted
  bool manifestWritten = false;
};

PublishReport Publish(const std::string& siteFolder, Destination& destination, const PublishOptions& options);

// The temporary name a file is uploaded under, in the same folder.
std::string TemporaryNameFor(const std::string& path);

}  // namespace domicra::publish
