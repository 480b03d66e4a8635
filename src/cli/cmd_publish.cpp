// publish: uploads a generated site to a folder or an SFTP server, only what changed.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "publish/local_destination.h"
#include "publish/runner.h"
#include "publish/sftp_destination.h"

namespace domicra::cli {

namespace {

std::atomic<bool> gCancel{false};

void OnInterrupt(int) { gCancel.store(true); }

// Reads a line from the terminal with echo off; nullopt when there is no terminal.
std::optional<std::string> PromptPassword(const std::string& prompt) {
  FILE* tty = std::fopen("/dev/tty", "r+");
  if (!tty) return std::nullopt;
  int fd = ::fileno(tty);
  termios saved{};
  bool echoOff = ::tcgetattr(fd, &saved) == 0;
  if (echoOff) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  std::fputs(prompt.c_str(), tty);
  std::fflush(tty);
  std::string line;
  int c;
  while ((c = std::fgetc(tty)) != EOF && c != '\n') line += static_cast<char>(c);
  if (echoOff) ::tcsetattr(fd, TCSAFLUSH, &saved);
  std::fputs("\n", tty);
  std::fclose(tty);
  if (c == EOF && line.empty()) return std::nullopt;
  return line;
}

std::string Bytes(std::uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

}  // namespace

int RunPublish(const Args& args) {
  std::string identity, knownHosts;
  bool acceptNew = false, dryRun = false, json = false;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--identity" || a == "--known-hosts") {
      if (i + 1 >= args.size()) return UsageError("publish: " + a + " needs a file");
      (a == "--identity" ? identity : knownHosts) = args[++i];
    } else if (a == "--accept-new-host-key") {
      acceptNew = true;
    } else if (a == "--dry-run") {
      dryRun = true;
    } else if (a == "--json") {
      json = true;
    } else if (a == "--password" || a.rfind("--password=", 0) == 0) {
      return UsageError("publish: a password is never taken from the command line; set DOMICRA_SFTP_PASSWORD or "
                        "answer the prompt");
    } else if (a.size() > 1 && a[0] == '-') {
      return UsageError("publish: unknown option '" + a + "'");
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) return UsageError("publish needs SITE_FOLDER and DESTINATION");
  const std::string& site = positional[0];
  const std::string& target = positional[1];

  std::unique_ptr<publish::Destination> destination;
  if (publish::LooksLikeSftpAddress(target)) {
    std::string reason;
    auto address = publish::ParseSftpAddress(target, &reason);
    if (!address) return UsageError("publish: " + reason);
    publish::SftpOptions options;
    options.identityFile = identity;
    options.knownHostsFile = knownHosts;
    options.acceptUnknownHostKey = [acceptNew](const std::string& host, const std::string& fingerprint) {
      if (acceptNew) std::fprintf(stderr, "Recording the new host key of %s: %s\n", host.c_str(), fingerprint.c_str());
      return acceptNew;
    };
    options.password = [](const std::string& prompt) -> std::optional<std::string> {
      if (const char* env = std::getenv("DOMICRA_SFTP_PASSWORD")) return std::string(env);
      return PromptPassword(prompt);
    };
    destination = publish::MakeSftpDestination(*address, std::move(options));
  } else {
    if (!identity.empty() || !knownHosts.empty() || acceptNew)
      return UsageError("publish: --identity, --known-hosts and --accept-new-host-key are for sftp:// destinations");
    std::error_code ec;
    auto siteFull = std::filesystem::weakly_canonical(site, ec);
    auto targetFull = std::filesystem::weakly_canonical(target, ec);
    auto rel = targetFull.lexically_relative(siteFull);
    if (!rel.empty() && *rel.begin() != "..")
      return UsageError("publish: the destination must not be the site folder or lie inside it");
    destination = publish::MakeLocalDestination(target);
  }

  publish::PublishOptions options;
  options.dryRun = dryRun;
  options.cancel = &gCancel;
  bool showProgress = !json && ::isatty(2);
  if (showProgress)
    options.progress = [](const publish::Progress& p) {
      std::fprintf(stderr, "\r%d/%d files, %llu/%llu KB  ", p.filesDone, p.filesTotal,
                   static_cast<unsigned long long>(p.bytesDone >> 10), static_cast<unsigned long long>(p.bytesTotal >> 10));
    };
  struct sigaction action {}, oldInt {}, oldTerm {};
  action.sa_handler = OnInterrupt;
  sigaction(SIGINT, &action, &oldInt);
  sigaction(SIGTERM, &action, &oldTerm);
  publish::PublishReport report = publish::Publish(site, *destination, options);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGTERM, &oldTerm, nullptr);
  if (showProgress) std::fprintf(stderr, "\n");

  const publish::Plan& plan = report.plan;
  if (json) {
    nlohmann::json out;
    out["ok"] = report.ok;
    out["dryRun"] = dryRun;
    out["destination"] = destination->Describe();
    out["cancelled"] = report.cancelled;
    if (!report.ok) out["error"] = report.error;
    nlohmann::json upload = nlohmann::json::array();
    for (const auto& f : plan.upload) upload.push_back({{"path", f.path}, {"size", f.entry.size}});
    out["toUpload"] = upload;
    out["toRemove"] = plan.remove;
    out["unchanged"] = plan.unchanged.size();
    out["uploaded"] = report.uploaded;
    out["removed"] = report.removed;
    out["bytesSent"] = report.bytesSent;
    out["manifestWritten"] = report.manifestWritten;
    out["left"] = report.left;
    out["skipped"] = report.skipped;
    std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  } else {
    for (const auto& s : report.skipped) std::cerr << "Not published: " << s << "\n";
    if (dryRun && report.ok) {
      for (const auto& f : plan.upload) std::cout << "upload " << f.path << " (" << Bytes(f.entry.size) << ")\n";
      for (const auto& path : plan.remove) std::cout << "remove " << path << "\n";
      std::cout << plan.upload.size() << " to upload (" << Bytes(plan.uploadBytes) << "), " << plan.remove.size()
                << " to remove, " << plan.unchanged.size() << " unchanged\n";
    } else if (report.ok) {
      std::cout << "Published to " << destination->Describe() << ": " << report.uploaded.size() << " uploaded ("
                << Bytes(report.bytesSent) << "), " << report.removed.size() << " removed, " << plan.unchanged.size()
                << " unchanged\n";
    } else {
      std::cerr << "Error: " << report.error << "\n";
      if (!report.left.empty()) {
        std::cerr << "Left for the next publish:";
        for (const auto& l : report.left) std::cerr << " " << l << ";";
        std::cerr << "\n";
      }
    }
  }
  return report.ok ? kExitOk : kExitFailed;
}

}  // namespace domicra::cli
