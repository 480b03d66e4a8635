// domicra-site: the headless tool for project files and web sites.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <unistd.h>
#include <iostream>

#include "cli/commands.h"
#include "domicra_config.h"

namespace domicra::cli {

const char kUsage[] =
    "Usage: domicra-site COMMAND [ARGUMENTS]\n"
    "       domicra-site --version\n"
    "\n"
    "Commands:\n"
    "  show PROJECT.qvt\n"
    "      Read a project file as the program's Open Project does and print its 64 fields\n"
    "      as one JSON object, in file order, texts in UTF-8.\n"
    "\n"
    "  set PROJECT.qvt KEY=VALUE... [--output FILE]\n"
    "      Read the project (a missing file starts from an empty listing), set each field\n"
    "      (KEY is a field key such as RE_COMPANY; a line feed in VALUE becomes CR LF) and\n"
    "      write the project to FILE, or back in place. A value that would not read back\n"
    "      (a line break in a one-line field) is refused. A first argument that looks like\n"
    "      KEY=VALUE is a usage error; write ./NAME for a file of such a name.\n"
    "\n"
    "  generate [--data-folder DIR] [--open] [STYLE OPTIONS] PROJECT.qvt MAIN_PAGE.html\n"
    "      Write the web site of a project: MAIN_PAGE.html, its sub-pages and ImagexOut/\n"
    "      in MAIN_PAGE's folder (created when missing). The project is not saved.\n"
    "      Relative picture paths are taken from the current folder. DIR holds\n"
    "      Domicra_Images/ and at least one file; by default the folder of this\n"
    "      program when Domicra_Images/ lies beside it, else the installed data\n"
    "      folder. --open shows the main page in the default browser. Messages go to\n"
    "      stderr as \"TITLE: TEXT\". Fails (1) when the run stops or a file cannot be\n"
    "      written; a missing area or plan picture is reported but does not fail.\n"
    "\n"
    "  batch [--data-folder DIR] [--jobs N] [STYLE OPTIONS] --out-dir DIR PROJECT.qvt...\n"
    "      Write one site per project into DIR/NAME/index.html, NAME being the project\n"
    "      file's name without its extension, in one process: a progress line per\n"
    "      listing and a summary on stdout, messages on stderr as \"NAME: TITLE: TEXT\".\n"
    "      N listings are written side by side (default: the number of cores); the\n"
    "      lines still come in the order of the projects. Goes on past failed\n"
    "      listings and fails (1) when any failed.\n"
    "\n"
    "  flyer PROJECT.qvt OUT.pdf [--paper letter|a4] [--site-address URL] [--unbranded]\n"
    "      Write the listing's open-house flyer: one PDF page (letter by default) with the\n"
    "      title picture, price, facts, up to four more pictures, the first lines of the\n"
    "      comments, the agent's card and a QR code of the site address. URL replaces the\n"
    "      project's site address; without one the flyer has no QR code. --unbranded leaves\n"
    "      out the agent. Relative picture paths are taken from the current folder; a\n"
    "      missing picture is reported and its place left out. Fails (1) when the project\n"
    "      cannot be read, the address is not a web address or the PDF cannot be written\n"
    "      (no file is left then).\n"
    "\n"
    "  publish [OPTIONS] SITE_FOLDER DESTINATION\n"
    "      Upload a generated site, only the files that changed. DESTINATION is a folder\n"
    "      (a mounted share) or sftp://[USER@]HOST[:PORT]/PATH (PATH from the server's\n"
    "      root; /~/PATH from the log-in folder). A manifest, .domicra-publish.json, at\n"
    "      the destination records each file's size and SHA-256; files this program put\n"
    "      there earlier that the site no longer has are removed, others never touched.\n"
    "      Each file is uploaded under a temporary name and renamed; the manifest goes\n"
    "      last, so an interrupted publish leaves every file old or new and the next one\n"
    "      finishes the job. The log-in uses --identity's key, else the ssh agent and\n"
    "      the keys in ~/.ssh, then a password from DOMICRA_SFTP_PASSWORD or a prompt\n"
    "      on the terminal (never from the command line). Ctrl+C stops like Cancel.\n"
    "        --identity KEYFILE       private key to log in with\n"
    "        --known-hosts FILE       known server keys (default ~/.ssh/known_hosts)\n"
    "        --accept-new-host-key    record an unknown server key (a changed one is\n"
    "                                 always refused)\n"
    "        --dry-run                list what would be uploaded and removed\n"
    "        --json                   print a summary as JSON on stdout\n"
    "\n"
    "Style options (they override the project's own settings):\n"
    "  --style classic|modern\n"
    "      classic writes the pages above; modern writes one page for phones and\n"
    "      desktops (MAIN_PAGE.html, style.css, script.js and images/ with the\n"
    "      pictures in several widths, WebP and JPEG).\n"
    "  --site-address URL\n"
    "      The public https:// address of the site's folder, for absolute links\n"
    "      in the modern page's sharing and search data.\n"
    "  --unbranded\n"
    "      Leave out the agent's details.\n"
    "\n"
    "Texts in project files are Windows-1252; a character it cannot hold is refused.\n"
    "\n"
    "Exit status: 0 success, 1 the operation failed (also when standard output cannot\n"
    "be written), 2 usage error.\n";

int UsageError(const std::string& message) {
  std::cerr << "domicra-site: " << message << "\n"
            << "Try 'domicra-site --help' for more information.\n";
  return kExitUsage;
}

}  // namespace domicra::cli

namespace {

int Dispatch(int argc, char** argv) {
  using namespace domicra::cli;
  if (argc < 2) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  std::string command = argv[1];
  Args args(argv + 2, argv + argc);
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kUsage;
    return kExitOk;
  }
  if (command == "--version") {
    std::cout << "domicra-site " << DOMICRA_VERSION << "\n";
    return kExitOk;
  }
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return kExitOk;
    }
  }
  if (command == "show") return RunShow(args);
  if (command == "set") return RunSet(args);
  if (command == "generate") return RunGenerate(args);
  if (command == "batch") return RunBatch(args);
  if (command == "publish") return RunPublish(args);
  if (command == "flyer") return RunFlyer(args);
  return UsageError("unknown command '" + command + "'");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace domicra::cli;
  // A closed pipe is a write error that ends the run with status 1, not a silent kill.
  std::signal(SIGPIPE, SIG_IGN);
  // Into a file or pipe, one buffer holds the whole of show's and --help's output, so their one
  // write happens below, where its failure and the system's reason are seen. A terminal keeps its
  // line buffering for batch's progress lines.
  static char outputBuffer[1 << 16];
  if (!isatty(STDOUT_FILENO)) std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
  int status = Dispatch(argc, argv);
  // Output that never arrived (a full disk, /dev/full, a closed pipe) is a failure.
  errno = 0;
  std::cout.flush();  // flushes stdout too, since cout writes through it
  bool flushed = std::fflush(stdout) == 0;
  int err = errno;
  if (!flushed || std::ferror(stdout) || !std::cout) {
    std::cerr << "Error: cannot write the standard output: "
              << (err ? std::strerror(err) : "a write failed") << "\n";
    return status == kExitOk ? kExitFailed : status;
  }
  return status;
}
