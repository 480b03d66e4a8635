// publish: uploads a generated site to a folder or an SFTP server, only what changed.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

#include "address/address.h"
#include "cli/arg_parser.h"
#include "cli/commands.h"
#include "platform/cp1252.h"
#include "platform/fs.h"
#include "publish/local_destination.h"
#include "publish/printable.h"
#include "publish/runner.h"
#include "publish/sftp_destination.h"

namespace domicra::cli {

namespace {

// Set by the SIGINT and SIGTERM handler and handed to Publish through options.cancel, so an
// interrupt asks the run to stop instead of ending the process.
std::atomic<bool> gCancel{false};

// The handler only stores the flag; Publish decides where to stop.
void OnInterrupt(int) { gCancel.store(true); }

// Reads a line from the terminal with echo off; nullopt when there is no terminal.
std::optional<std::string> PromptPassword(const std::string& prompt) {
  // The terminal is opened directly, so the prompt still works when standard input and output are
  // redirected; without a terminal there is no prompt.
  FILE* tty = std::fopen("/dev/tty", "r+");
  if (!tty) return std::nullopt;
  int fd = ::fileno(tty);
  termios saved{};
  // Echo is turned off only when the current settings could be read, and those same settings are
  // restored after the line. TCSAFLUSH also drops input typed before the prompt.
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
  // The user's Enter was not echoed, so a line end is printed to move the terminal on.
  std::fputs("\n", tty);
  std::fclose(tty);
  // End of input with nothing typed counts as no answer, while a bare Enter returns an empty
  // password.
  if (c == EOF && line.empty()) return std::nullopt;
  return line;
}

// The password of --password-file: a small regular file, one trailing line end dropped.
constexpr std::uint64_t kMaxPasswordFile = 4096;

// At most kMaxPasswordFile bytes of a regular file are read; each refused outcome sets reason and
// returns nullopt.
std::optional<std::string> ReadPasswordFile(const std::string& path, std::string* reason) {
  std::string bytes, why;
  switch (fs::ReadRegularFile(path, kMaxPasswordFile, bytes, &why)) {
    case fs::ReadOutcome::Read:
      break;
    case fs::ReadOutcome::NotRegular:
      *reason = "it is not a regular file";
      return std::nullopt;
    case fs::ReadOutcome::TooLarge:
      *reason = "it is larger than " + std::to_string(kMaxPasswordFile) + " bytes";
      return std::nullopt;
    case fs::ReadOutcome::Failed:
      *reason = Cp1252ToUtf8(why);
      return std::nullopt;
  }
  // Only one line end is dropped: "secret\r\n" and "secret\n" give "secret", but "secret\n\n"
  // keeps "secret\n". A lone '\r' without '\n' stays.
  if (!bytes.empty() && bytes.back() == '\n') {
    bytes.pop_back();
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  }
  // A file holding only a line end is refused like an empty one.
  if (bytes.empty()) {
    *reason = "it is empty";
    return std::nullopt;
  }
  return bytes;
}

// The unit follows the count: Bytes(1) is "1 byte", Bytes(0) is "0 bytes".
std::string Bytes(std::uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// Paths and reasons may come from the server or its manifest: escaped before the terminal sees them.
std::string Shown(const std::string& text) { return publish::PrintableText(text); }

// Whole seconds from 1 to a day; nullopt for anything else.
std::optional<int> Seconds(const std::string& value) {
  int seconds = 0;
  const char* end = value.data() + value.size();
  // from_chars takes no sign or spaces, so "+5" and " 5" fail, "30s" fails because stop is not at
  // end, and "-5", "0" and "86401" parse but fall outside 1 to 86400.
  auto [stop, error] = std::from_chars(value.data(), end, seconds);
  if (value.empty() || error != std::errc() || stop != end || seconds < 1 || seconds > 86400) return std::nullopt;
  return seconds;
}

// Gives an empty string for a valid value and the message otherwise, as the parser's validator
// expects.
std::string CheckSeconds(const std::string& value) {
  return Seconds(value) ? "" : "publish: --timeout needs whole seconds from 1 to 86400";
}

}  // namespace

int RunPublish(const Args& args, Console& io) {
  std::string identity, knownHosts, passwordFile;
  int timeout = 30;
  bool acceptNew = false, dryRun = false, json = false, replaceForeign = false;
  std::vector<std::string> positional;
  CommandParser parser("publish");
  parser.Value("--identity", "publish: --identity needs a file", &identity)
      .Help("KEYFILE", "private key to log in with");
  parser.Value("--password-file", "publish: --password-file needs a file", &passwordFile)
      .Help("FILE", "the password in a small file (one trailing line end is dropped); never printed");
  parser.Value("--known-hosts", "publish: --known-hosts needs a file", &knownHosts)
      .Help("FILE", "known server keys (default ~/.ssh/known_hosts)");
  parser.Flag("--accept-new-host-key", &acceptNew)
      .Help("", "record an unknown server key (a changed one is always refused)");
  parser.Flag("--dry-run", &dryRun).Help("", "list what would be uploaded and removed");
  parser.Flag("--json", &json).Help("", "print a summary as JSON on standard output");
  parser.Value(
            "--timeout", "publish: --timeout needs a number of seconds",
            [&timeout](const std::string& value) { timeout = Seconds(value).value_or(timeout); }, CheckSeconds)
      .Help("SECONDS", "give up on a server that does not answer for that long (default 30)");
  parser.Flag("--replace-foreign", &replaceForeign)
      .Help("", "replace files at the destination that have a site file's name but that no publish "
                "put there (otherwise they are named and nothing is published)");
  // Refusing --password outright names the three places a password may come from instead.
  parser.Refuse("--password",
                "publish: a password is never taken from the command line; use --password-file FILE, set "
                "DOMICRA_SFTP_PASSWORD or answer the prompt");
  if (auto done = ParseCommandLine(parser, args, &positional, io)) return *done;
  if (positional.size() != 2) return UsageError(io, "publish needs SITE_FOLDER and DESTINATION");
  const std::string& site = positional[0];
  const std::string& target = positional[1];

  // Only sftp:// or a folder: any other SCHEME:// is refused, never taken as a folder's name.
  std::string why;
  // The destination is parsed first, so a malformed or unknown scheme fails as a usage error
  // before any file is read.
  auto chosen = address::ParseDestination(target, &why);
  if (!chosen) return UsageError(io, "publish: " + address::ShownAddress(target) + ": " + why);
  std::unique_ptr<publish::Destination> destination;
  if (chosen->kind == address::Destination::Kind::Sftp) {
    std::optional<std::string> filePassword;
    // The password file is read before connecting, so a bad file fails without reaching the
    // server.
    if (!passwordFile.empty()) {
      std::string reason;
      filePassword = ReadPasswordFile(passwordFile, &reason);
      if (!filePassword) {
        io.err << "Error: the password file " << passwordFile << " cannot be used: " << reason << "\n";
        return kExitFailed;
      }
    }
    publish::SftpOptions options;
    options.identityFile = identity;
    options.knownHostsFile = knownHosts;
    options.timeoutSeconds = timeout;
    // Called for a host key not yet known; it returns acceptNew, and reports the fingerprint when
    // the key is accepted.
    options.acceptUnknownHostKey = [acceptNew, &io](const std::string& host, const std::string& fingerprint) {
      if (acceptNew) io.err << "Recording the new host key of " << host << ": " << fingerprint << "\n";
      return acceptNew;
    };
    // Sources are tried in order: the password file, then DOMICRA_SFTP_PASSWORD, then the terminal
    // prompt. The file's password is captured by value, so the callback does not depend on this
    // scope.
    options.password = [filePassword](const std::string& prompt) -> std::optional<std::string> {
      if (filePassword) return filePassword;
      if (const char* env = std::getenv("DOMICRA_SFTP_PASSWORD")) return std::string(env);
      return PromptPassword(prompt);
    };
    destination = publish::MakeSftpDestination(chosen->sftp, std::move(options));
  } else {
    // Options that only mean something for sftp are refused for a folder, so they are never
    // silently ignored.
    if (!identity.empty() || !knownHosts.empty() || acceptNew)
      return UsageError(io,
                        "publish: --identity, --known-hosts and --accept-new-host-key are for sftp:// destinations");
    if (!passwordFile.empty()) return UsageError(io, "publish: --password-file is for sftp:// destinations");
    std::error_code ec;
    auto siteFull = std::filesystem::weakly_canonical(site, ec);
    auto targetFull = std::filesystem::weakly_canonical(target, ec);
    // Compared after canonicalising: site "s" with target "s/out" gives "out" and the target
    // itself gives ".", both refused; "../other" starts with ".." and is allowed, as is an empty
    // result.
    auto rel = targetFull.lexically_relative(siteFull);
    if (!rel.empty() && *rel.begin() != "..")
      return UsageError(io, "publish: the destination must not be the site folder or lie inside it");
    destination = publish::MakeLocalDestination(target);
  }

  publish::PublishOptions options;
  options.dryRun = dryRun;
  options.replaceForeign = replaceForeign;
  options.cancel = &gCancel;
  // Progress appears only when stderr is a terminal and JSON is off. The line is rewritten in
  // place with '\r', and byte counts are shifted down by 10, so 5000 bytes shows as 4 KB.
  bool showProgress = !json && IsTerminal(io.err);
  if (showProgress)
    options.progress = [](const publish::Progress& p) {
      std::fprintf(stderr, "\r%d/%d files, %llu/%llu KB  ", p.filesDone, p.filesTotal,
                   static_cast<unsigned long long>(p.bytesDone >> 10),
                   static_cast<unsigned long long>(p.bytesTotal >> 10));
    };
  // The handlers are installed only around Publish and the previous ones are restored afterwards,
  // so an interrupt outside the upload behaves as before.
  struct sigaction action {
  }, oldInt{}, oldTerm{};
  action.sa_handler = OnInterrupt;
  sigaction(SIGINT, &action, &oldInt);
  sigaction(SIGTERM, &action, &oldTerm);
  publish::PublishReport report = publish::Publish(site, *destination, options);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGTERM, &oldTerm, nullptr);
  // Ends the progress line so the next output starts on a fresh line.
  if (showProgress) std::fprintf(stderr, "\n");

  const publish::Plan& plan = report.plan;
  if (json) {
    nlohmann::json out;
    out["ok"] = report.ok;
    out["dryRun"] = dryRun;
    out["destination"] = destination->Describe();
    out["cancelled"] = report.cancelled;
    if (!report.ok) out["error"] = report.ErrorText();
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
    out["foreign"] = report.foreign;
    out["kept"] = report.kept;
    // The replace handler substitutes bytes that are not valid UTF-8 in names rather than letting
    // dump throw.
    io.out << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  } else {
    // Files that were not published are reported first, whatever the outcome.
    for (const auto& s : report.skipped) io.err << "Not published: " << Shown(s) << "\n";
    if (dryRun && report.ok) {
      for (const auto& f : plan.upload) {
        // Names in report.foreign are marked, so the dry run shows which uploads would overwrite
        // files no publish put there.
        bool foreign = std::find(report.foreign.begin(), report.foreign.end(), f.path) != report.foreign.end();
        io.out << (foreign ? "replace foreign " : "upload ") << Shown(f.path) << " (" << Bytes(f.entry.size) << ")\n";
      }
      for (const auto& path : plan.remove) io.out << "remove " << Shown(path) << "\n";
      io.out << plan.upload.size() << " to upload (" << Bytes(plan.uploadBytes) << "), " << plan.remove.size()
             << " to remove, " << plan.unchanged.size() << " unchanged\n";
      if (!report.foreign.empty() && !replaceForeign)
        io.out << report.foreign.size() << " of them replace files that no publish put there: publish with "
               << "--replace-foreign to replace them\n";
    } else if (report.ok) {
      // Files changed at the destination since the last publish are named on stderr.
      for (const auto& path : report.kept)
        io.err << "Kept " << Shown(path) << ": it changed at the destination since it was published\n";
      io.Progress() << "Published to " << Shown(destination->Describe()) << ": " << report.uploaded.size() << " uploaded ("
             << Bytes(report.bytesSent) << "), " << report.removed.size() << " removed, " << plan.unchanged.size()
             << " unchanged\n";
    } else {
      if (report.cancelled)
        io.err << "Publish cancelled: " << report.uploaded.size() << " uploaded; every file is old or new, and the "
               << "next publish finishes the job\n";
      else
        io.err << "Error: " << Shown(report.ErrorText()) << "\n";
      // The --replace-foreign hint is only given when the run failed without being cancelled and
      // foreign files were found.
      if (!report.cancelled && !report.foreign.empty() && !replaceForeign)
        io.err << "Publish with --replace-foreign to replace them.\n";
      // The files left behind are listed on one line, each escaped and followed by ';'.
      if (!report.left.empty()) {
        io.err << "Left for the next publish:";
        for (const auto& l : report.left) io.err << " " << Shown(l) << ";";
        io.err << "\n";
      }
    }
  }
  // The exit code follows report.ok alone, so a cancelled run also gives kExitFailed.
  return report.ok ? kExitOk : kExitFailed;
}

}  // namespace domicra::cli
