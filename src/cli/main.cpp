// domicra-site: the headless tool for project files and web sites.
#include <cstring>
#include <iostream>

#include "cli/commands.h"

namespace domicra::cli {

const char kUsage[] =
    "Usage: domicra-site COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  show PROJECT.qvt\n"
    "      Read a project file as the program's Open Project does and print its 64 fields\n"
    "      as one JSON object, in file order, texts in UTF-8.\n"
    "\n"
    "  set PROJECT.qvt KEY=VALUE... [--output FILE]\n"
    "      Read the project (a missing file starts from an empty listing), set each field\n"
    "      (KEY is a field key such as RE_COMPANY; a line feed in VALUE becomes CR LF) and\n"
    "      write the project to FILE, or back in place.\n"
    "\n"
    "  generate [--data-folder DIR] [--open] PROJECT.qvt MAIN_PAGE.html\n"
    "      Write the web site of a project: MAIN_PAGE.html, its sub-pages and ImagexOut/\n"
    "      in MAIN_PAGE's folder (created when missing). The project is not saved.\n"
    "      Relative picture paths are taken from the current folder. DIR holds\n"
    "      Domicra_Images/ and at least one file; by default the folder of this\n"
    "      program when Domicra_Images/ lies beside it, else the installed data\n"
    "      folder. --open shows the main page in the default browser. Messages go to\n"
    "      stderr as \"TITLE: TEXT\". Fails (1) when the run stops or a file cannot be\n"
    "      written; a missing area or plan picture is reported but does not fail.\n"
    "\n"
    "  batch [--data-folder DIR] --out-dir DIR PROJECT.qvt...\n"
    "      Write one site per project into DIR/NAME/index.html, NAME being the project\n"
    "      file's name without its extension, in one process: a progress line per\n"
    "      listing and a summary on stdout, messages on stderr as \"NAME: TITLE: TEXT\".\n"
    "      Goes on past failed listings and fails (1) when any failed.\n"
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
    "Texts in project files are Windows-1252; a character it cannot hold is refused.\n"
    "\n"
    "Exit status: 0 success, 1 the operation failed, 2 usage error.\n";

int UsageError(const std::string& message) {
  std::cerr << "domicra-site: " << message << "\n"
            << "Try 'domicra-site --help' for more information.\n";
  return kExitUsage;
}

}  // namespace domicra::cli

int main(int argc, char** argv) {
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
  return UsageError("unknown command '" + command + "'");
}
