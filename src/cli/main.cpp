// domicra-site: the headless tool for project files and web sites.
#include <cstring>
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
    "  batch [--data-folder DIR] [--jobs N] --out-dir DIR PROJECT.qvt...\n"
    "      Write one site per project into DIR/NAME/index.html, NAME being the project\n"
    "      file's name without its extension, in one process: a progress line per\n"
    "      listing and a summary on stdout, messages on stderr as \"NAME: TITLE: TEXT\".\n"
    "      N listings are written side by side (default: the number of cores); the\n"
    "      lines still come in the order of the projects. Goes on past failed\n"
    "      listings and fails (1) when any failed.\n"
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
  return UsageError("unknown command '" + command + "'");
}
