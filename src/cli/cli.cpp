// domicra-site's command line: the usage text, the choice of command and the usage errors.
#include "cli/cli.h"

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
    "  show [--format reso] PROJECT.qvt\n"
    "      Read a project file as the program's Open Project does and print its 64 fields\n"
    "      as one JSON object, in file order, texts in UTF-8. --format reso prints the\n"
    "      listing as export --format reso does.\n"
    "\n"
    "  set PROJECT.qvt KEY=VALUE... [--output FILE] [--currency CODE]\n"
    "      Read the project (a missing file starts from an empty listing), set each field\n"
    "      (KEY is a field key such as RE_COMPANY; a line feed in VALUE becomes CR LF) and\n"
    "      write the project to FILE, or back in place. A value that would not read back\n"
    "      (a line break in a one-line field) is refused. A first argument that looks like\n"
    "      KEY=VALUE is a usage error; write ./NAME for a file of such a name.\n"
    "      --currency sets the listing's currency (DOMICRA_CURRENCY), an ISO 4217 code.\n"
    "      Settings of a newer version (##DOMICRA_... lines) are kept as they are.\n"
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
    "  batch [--data-folder DIR] [--jobs N] [--from FILE] [--shard I/N] [STYLE OPTIONS]\n"
    "        [--copy-fixed-images] --out-dir DIR [PROJECT.qvt... | LISTINGS.json | LISTINGS.csv]\n"
    "      Write one site per project into DIR/NAME/index.html, NAME being the project\n"
    "      file's name without its extension, in one process: a progress line per\n"
    "      listing and a summary on stdout, messages on stderr as \"NAME: TITLE: TEXT\".\n"
    "      N listings are written side by side (default: the number of cores); the\n"
    "      lines still come in the order of the projects. Goes on past failed\n"
    "      listings and fails (1) when any failed. --from FILE adds the projects named\n"
    "      in FILE, one path a line (- reads standard input), for more projects than a\n"
    "      command line holds. --shard I/N writes only the I-th of N disjoint parts of\n"
    "      the listings, chosen by listing name, so N machines can share a batch.\n"
    "      The fixed site images of the sites are hard links to one copy where the\n"
    "      file system allows; --copy-fixed-images gives each site copies of its own.\n"
    "      A single .json or .csv file is imported in memory as import does (its\n"
    "      pictures into --pictures-dir DIR, default OUT/pictures) and each of its\n"
    "      listings gets its site, named as import names its project.\n"
    "\n"
    "  import [--format reso|csv] [--out-dir DIR] [--pictures-dir DIR] FILE\n"
    "      Write one project per listing of FILE into DIR (default: the current folder),\n"
    "      named by its ListingId made safe as a file name (letters, digits, - _ . kept,\n"
    "      others become _; listing-N without one; -2, -3... after a name taken). FILE is\n"
    "      RESO Data Dictionary JSON (the Web API's {\"value\": [Property...]}, an array\n"
    "      or one Property, with Media and OpenHouse expanded in each) or CSV with a header\n"
    "      row of RESO names or of project keys (RFC 4180 quoting, UTF-8 with or without\n"
    "      BOM, or Windows-1252); by default the format follows the name (.json, .csv),\n"
    "      else the first character. RESO fields: ListPrice (CurrencyCode to\n"
    "      DOMICRA_CURRENCY), UnparsedAddress (or StreetNumber StreetName, City,\n"
    "      StateOrProvince PostalCode), ListingId (MLS number), BedroomsTotal,\n"
    "      BathroomsTotalInteger (or BathroomsFull + BathroomsHalf), LivingArea (\" m\xC2\xB2\"\n"
    "      added for LivingAreaUnits in meters), LotSizeArea LotSizeUnits or\n"
    "      LotSizeSquareFeet, YearBuilt, PropertyType, PropertySubType, PublicRemarks,\n"
    "      Stories, Heating, Roof, GarageSpaces, FireplacesTotal, TaxAnnualAmount,\n"
    "      ListAgentFullName, ListOfficeName, ListAgentEmail, ListAgentDirectPhone,\n"
    "      ListAgentOfficePhone, ListAgentFax, ListAgentURL. Media photos by Order: the\n"
    "      first is the title picture, the next five additional pictures 1 to 5 (their\n"
    "      ShortDescription the comment); the first Floor Plan is the plan. OpenHouse\n"
    "      times become DOMICRA_OPEN_HOUSE (the first four). A field named by a project\n"
    "      key (RE_..., DOMICRA_...) is taken exactly and wins. A picture at an http(s)\n"
    "      address is downloaded into the pictures folder (default DIR/pictures) as\n"
    "      NAME-SLOT.EXT, at most 50 MB in 60 s, and on a later import only when it\n"
    "      changed; a file:// address or a path is used as it is. A value a project\n"
    "      cannot hold (a character outside Windows-1252, more than 32767 characters, a\n"
    "      line break in a one-line field) is reported as \"ID: FIELD: REASON\" and its\n"
    "      listing not written; a picture that cannot be fetched is reported and left\n"
    "      out. Fails (1) when any listing failed or any picture was left out.\n"
    "\n"
    "  export --format reso|csv [--output FILE] PROJECT.qvt...\n"
    "      Write the projects as RESO JSON ({\"value\": [...]}: the RESO fields above, Media,\n"
    "      OpenHouse and every value under its project key) or as CSV (a header of the\n"
    "      project keys, one row per project), to FILE or standard output. Importing the\n"
    "      export gives back the same projects.\n"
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
    "      root; /~/PATH from the log-in folder; %XX escapes decoded once; no password\n"
    "      in it). Other addresses (ftp://, file://, ...) are refused. A manifest,\n"
    "      .domicra-publish.json, at the destination records each file's size and\n"
    "      SHA-256; files this program put there earlier that the site no longer has\n"
    "      are removed, others never touched.\n"
    "      Each file is uploaded under a temporary name and renamed; the manifest goes\n"
    "      last, so an interrupted publish leaves every file old or new and the next one\n"
    "      finishes the job. The log-in uses --identity's key, else the ssh agent and\n"
    "      the keys in ~/.ssh, then a password from --password-file,\n"
    "      DOMICRA_SFTP_PASSWORD or a prompt on the terminal (never from the command\n"
    "      line). Ctrl+C stops like Cancel.\n"
    "        --identity KEYFILE       private key to log in with\n"
    "        --password-file FILE     the password in a small file (one trailing line\n"
    "                                 end is dropped); never printed\n"
    "        --known-hosts FILE       known server keys (default ~/.ssh/known_hosts)\n"
    "        --accept-new-host-key    record an unknown server key (a changed one is\n"
    "                                 always refused)\n"
    "        --dry-run                list what would be uploaded and removed\n"
    "        --json                   print a summary as JSON on stdout\n"
    "        --timeout SECONDS        give up on a server that does not answer for\n"
    "                                 that long (default 30)\n"
    "        --replace-foreign        replace files at the destination that have a site\n"
    "                                 file's name but that no publish put there\n"
    "                                 (otherwise they are named and nothing is\n"
    "                                 published)\n"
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
    "  --currency CODE\n"
    "      The ISO 4217 code of the price's currency (USD, EUR, CHF, BRL...): the\n"
    "      modern page reads the price with its marks and names it. By default the\n"
    "      project's, else that of the system's locale, else USD.\n"
    "\n"
    "Texts in project files are Windows-1252; a character it cannot hold is refused.\n"
    "\n"
    "Exit status: 0 success, 1 the operation failed (also when standard output cannot\n"
    "be written), 2 usage error.\n";

int UsageError(Console& io, const std::string& message) {
  io.err << "domicra-site: " << message << "\n"
         << "Try 'domicra-site --help' for more information.\n";
  return kExitUsage;
}

bool IsTerminal(const std::ostream& stream) {
  if (&stream == &std::cout) return isatty(STDOUT_FILENO) != 0;
  if (&stream == &std::cerr) return isatty(STDERR_FILENO) != 0;
  return false;
}

int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  Console io{out, err};
  if (arguments.empty()) {
    err << kUsage;
    return kExitUsage;
  }
  const std::string& command = arguments[0];
  Args args(arguments.begin() + 1, arguments.end());
  if (command == "--help" || command == "-h" || command == "help") {
    out << kUsage;
    return kExitOk;
  }
  if (command == "--version") {
    out << "domicra-site " << DOMICRA_VERSION << "\n";
    return kExitOk;
  }
  // Help asked anywhere among the options wins; after "--" it would be a file's name.
  for (const auto& a : args) {
    if (a == "--") break;
    if (a == "--help" || a == "-h") {
      out << kUsage;
      return kExitOk;
    }
  }
  if (command == "show") return RunShow(args, io);
  if (command == "set") return RunSet(args, io);
  if (command == "generate") return RunGenerate(args, io);
  if (command == "batch") return RunBatch(args, io);
  if (command == "publish") return RunPublish(args, io);
  if (command == "flyer") return RunFlyer(args, io);
  if (command == "import") return RunImport(args, io);
  if (command == "export") return RunExport(args, io);
  return UsageError(io, "unknown command '" + command + "'");
}

}  // namespace domicra::cli
