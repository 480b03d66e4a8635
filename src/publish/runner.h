// Publishes a site folder to a destination: only changed files travel, each under a temporary
// name renamed into place, removed site files are deleted while they are still as published, and
// the manifest is written last, so a stop at any point leaves every file old or new and the next
// publish finishes the job. A file at the destination that the manifest does not name is never
// overwritten unless the caller allows it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "publish/destination.h"
#include "platform/problem.h"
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
  // Set from any thread to stop at the next piece; a request that waits on the server is cut off
  // soon after.
  const std::atomic<bool>* cancel = nullptr;
  // Files at the destination that the manifest does not name but the site has: replaced when this
  // is set or the question (called from the publishing thread with their paths) says yes.
  bool replaceForeign = false;
  std::function<bool(const std::vector<std::string>&)> confirmReplaceForeign;
};

// problems: the Error that stopped the publish, naming the file and the reason ("cancelled" when
// the user stopped it). cancelled: stopped by options.cancel or a refused approval.
struct PublishReport : RunReport {
  bool ok = false;
  Plan plan;          // what had to be done
  std::vector<std::string> uploaded;
  std::vector<std::string> removed;
  std::vector<std::string> skipped;  // site entries not published, with reasons
  std::vector<std::string> foreign;  // destination files with site names that a publish did not put there
  std::vector<std::string> kept;     // files to remove that changed since they were published: left alone
  std::vector<std::string> left;     // what a stop left undone, for the next publish
  std::uint64_t bytesSent = 0;       // file bytes, the manifest not counted
  bool manifestWritten = false;
};

PublishReport Publish(const std::string& siteFolder, Destination& destination, const PublishOptions& options);

// The temporary name a file is uploaded under, in the same folder: the file layer's scheme
// (platform/temporary.h), short, so a file name at the file system's limit still has room.
std::string TemporaryNameFor(const std::string& path);
// The temporary name that earlier versions used (".NAME.domicra-part"), still cleaned up.
std::string LegacyTemporaryNameFor(const std::string& path);

}  // namespace domicra::publish
