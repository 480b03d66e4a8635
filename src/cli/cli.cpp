// domicra-site's command line: the commands and their help, the choice of command and the usage
// errors.
#include "cli/cli.h"

#include <unistd.h>

#include <iostream>
#include <streambuf>

#include "cli/commands.h"
#include "domicra_config.h"

namespace domicra::cli {

namespace {

// One entry of kCommands: run gets the arguments after the command name and returns the exit
// status, and the texts feed CommandHelpText.
struct Command {
  const char* name;
  int (*run)(const Args&, Console&);
  const char* summary;   // one line of the overview
  const char* synopsis;  // after "domicra-site NAME "
  const char* about;     // what it does; an empty line between paragraphs
  const char* example;   // one command line after "domicra-site "
};

// FindCommand and NearestCommand scan this table in order, so on equal distance the earlier
// command is the one suggested.
const Command kCommands[] = {
    {"show", RunShow, "print a project's fields as JSON", "[OPTIONS] PROJECT.qvt",
     "Read a project file as the program's Open Project does and print its 64 fields as one JSON "
     "object, in file order, texts in UTF-8.",
     "show house.qvt"},
    {"set", RunSet, "set fields of a project", "PROJECT.qvt KEY=VALUE... [OPTIONS]",
     "Read the project (a missing file starts from an empty listing), set each field and write "
     "the project to FILE, or back in place. KEY is a field key such as RE_COMPANY; a line feed "
     "in VALUE becomes CR LF. A value that would not read back (a line break in a one-line "
     "field, a character outside Windows-1252, a picture path a project cannot hold) is refused. "
     "A first argument that looks like KEY=VALUE is a usage error; write ./NAME for a file of "
     "such a name. Settings of a newer version (##DOMICRA_... lines) are kept as they are.",
     "set house.qvt RE_OBJECT_PRICE=450000 'RE_COMPANY=Acme Homes'"},
    {"generate", RunGenerate, "write the web site of a project", "[OPTIONS] PROJECT.qvt MAIN_PAGE.html",
     "Write the web site of a project: MAIN_PAGE.html, its sub-pages and ImagexOut/ in "
     "MAIN_PAGE's folder (created when missing). The project is not saved. Relative picture "
     "paths are taken from the current folder. Messages go to standard error as \"TITLE: TEXT\". "
     "Fails (1) when the run stops or a file cannot be written; a missing area or plan picture "
     "is reported but does not fail.",
     "generate --style modern house.qvt site/index.html"},
    {"batch", RunBatch, "write one site per project", "--out-dir DIR [OPTIONS] [PROJECT.qvt... | LISTINGS.json | LISTINGS.csv]",
     "Write one site per project into DIR/NAME/index.html, NAME being the project file's name "
     "without its extension, in one process: a progress line per listing and a summary on "
     "standard output, messages on standard error as \"NAME: TITLE: TEXT\". Goes on past failed "
     "listings and fails (1) when any failed.\n\n"
     "A single .json or .csv file is imported in memory as import does and each of its listings "
     "gets its site, named as import names its project.",
     "batch --out-dir sites --jobs 2 *.qvt"},
    {"import", RunImport, "make projects from a RESO JSON or CSV file", "[OPTIONS] FILE",
     "Write one project per listing of FILE, named by its ListingId made safe as a file name "
     "(listing-N without one; -2, -3... after a name taken). FILE is RESO Data Dictionary JSON "
     "(the Web API's {\"value\": [...]}, an array or one Property) or CSV with a header row of "
     "RESO names or of project keys. A picture at an http(s) address is downloaded, at most "
     "50 MB in 60 s. A value a project cannot hold is reported as \"ID: FIELD: REASON\" and its "
     "listing not written. Fails (1) when any listing failed or any picture was left out.",
     "import --out-dir projects listings.json"},
    {"export", RunExport, "write projects as RESO JSON or CSV", "--format reso|csv [OPTIONS] PROJECT.qvt...",
     "Write the projects as RESO JSON ({\"value\": [...]}) or as CSV (a header of the project "
     "keys, one row per project), to FILE or standard output. Importing the export gives back "
     "the same projects.",
     "export --format csv --output listings.csv *.qvt"},
    {"flyer", RunFlyer, "write the open-house flyer as PDF", "PROJECT.qvt OUT.pdf [OPTIONS]",
     "Write the listing's open-house flyer: one PDF page with the title picture, price, facts, "
     "up to four more pictures, the first lines of the comments, the agent's card and a QR code "
     "of the site address. Relative picture paths are taken from the current folder; a missing "
     "picture is reported and its place left out. Fails (1) when the project cannot be read, the "
     "address is not a web address or the PDF cannot be written (no file is left then).",
     "flyer house.qvt flyer.pdf --paper a4"},
    {"publish", RunPublish, "upload a generated site", "[OPTIONS] SITE_FOLDER DESTINATION",
     "Upload a generated site, only the files that changed. DESTINATION is a folder (a mounted "
     "share) or sftp://[USER@]HOST[:PORT]/PATH (PATH from the server's root; /~/PATH from the "
     "log-in folder; no password in it). A manifest, .domicra-publish.json, at the destination "
     "records each file; files an earlier publish put there that the site no longer has are "
     "removed, others never touched. Each file is uploaded under a temporary name and renamed, "
     "the manifest last. The log-in uses --identity's key, else the ssh agent and the keys in "
     "~/.ssh, then a password from --password-file, DOMICRA_SFTP_PASSWORD or a prompt. Ctrl+C "
     "stops like Cancel.",
     "publish site sftp://me@example.com/~/www/house"},
};

// An exact, case-sensitive match of the whole name; nullptr for anything else.
const Command* FindCommand(const std::string& name) {
  for (const Command& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

// The command nearest to a mistyped one, when it is near enough to be meant.
const Command* NearestCommand(const std::string& typed) {
  const Command* best = nullptr;
  std::size_t bestDistance = 0;
  // Every command is scored and the strict < keeps the earliest of equally near ones; for
  // "publsh", publish is 1 edit away and 1 * 2 < 6, so it is suggested, while for "st", set is 1
  // away but 2 is not below 2, so nothing is.
  for (const Command& c : kCommands) {
    std::size_t d = EditDistance(typed, c.name);
    if (!best || d < bestDistance) {
      best = &c;
      bestDistance = d;
    }
  }
  // At most two edits, and fewer than half the letters: "nonsense" suggests nothing.
  return best && bestDistance <= 2 && bestDistance * 2 < typed.size() ? best : nullptr;
}

// A stream buffer that discards everything: overflow reports success for each character and xsputn
// claims all n were written, so a stream on it never enters a failed state.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

// The overview printed for --help, -h and a bare help; its command list is written out by hand, so
// a command added to kCommands must be added here and to kShortUsage to be shown.
const char kUsage[] =
    "Usage: domicra-site [--quiet] COMMAND [OPTIONS] [ARGUMENTS]\n"
    "       domicra-site COMMAND --help\n"
    "       domicra-site --version\n"
    "\n"
    "Read and edit Domicra projects (.qvt) and make their web sites and flyers.\n"
    "\n"
    "Commands:\n"
    "  show      print a project's fields as JSON\n"
    "  set       set fields of a project\n"
    "  generate  write the web site of a project\n"
    "  batch     write one site per project\n"
    "  import    make projects from a RESO JSON or CSV file\n"
    "  export    write projects as RESO JSON or CSV\n"
    "  flyer     write the open-house flyer as PDF\n"
    "  publish   upload a generated site\n"
    "\n"
    "Options:\n"
    "  -h, --help  show this help, or a command's help after its name\n"
    "  --version   show the version\n"
    "  --quiet     leave out the lines that only say what went well\n"
    "\n"
    "Options may stand anywhere among a command's arguments; --name VALUE and\n"
    "--name=VALUE are the same, the last of a repeated option counts, and -- ends the\n"
    "options. Paths are taken as the file system names them; texts stored in project\n"
    "files (picture paths included) are Windows-1252, and a character it cannot hold\n"
    "is refused.\n"
    "\n"
    "Exit status: 0 success, 1 the operation failed (also when standard output cannot\n"
    "be written), 2 usage error.\n"
    "\n"
    "Run 'domicra-site COMMAND --help' for a command's options and an example.\n";

// Printed to the error stream when no command is given, with exit status 2.
const char kShortUsage[] =
    "Usage: domicra-site [--quiet] COMMAND [OPTIONS] [ARGUMENTS]\n"
    "Commands: show set generate batch import export flyer publish\n"
    "Try 'domicra-site --help' for more information.\n";

// With quiet set, progress lines go to one stream, shared by every Console, that drops what it is
// given; other output still reaches out.
std::ostream& Console::Progress() {
  static NullBuffer nothing;
  static std::ostream dropped(&nothing);
  return quiet ? dropped : out;
}

// Always returns kExitUsage, so a command can return its result directly.
int UsageError(Console& io, const std::string& message) {
  io.err << "domicra-site: " << message << "\n"
         << "Try 'domicra-site --help' for more information.\n";
  return kExitUsage;
}

// A parser whose command is not in kCommands gets "[OPTIONS]" as synopsis and no description or
// example.
std::string CommandHelpText(const CommandParser& parser) {
  const Command* c = FindCommand(parser.command());
  std::string text = "Usage: domicra-site " + parser.command() + " " + (c ? c->synopsis : "[OPTIONS]") + "\n";
  // A usage line past 80 columns plus its line feed moves the synopsis below, wrapped and indented
  // 7 spaces to sit under the text after "Usage: "; batch's comes to 98 characters and is wrapped.
  if (text.size() > 81) text = "Usage: domicra-site " + parser.command() + "\n" + Wrap(c->synopsis, 7);
  // Wrap keeps the about text's line feeds, so its empty lines stay between paragraphs.
  if (c) text += "\n" + Wrap(c->about, 0);
  text += "\nOptions:\n" + parser.OptionsHelp();
  // Written by hand with its text at column 26, where OptionsHelp puts every other option's help.
  text += "  -h, --help              show this help\n";
  if (c) text += "\nExample:\n  domicra-site " + std::string(c->example) + "\n";
  return text;
}

// Returns an exit status when the command must stop there (help printed, or a usage error
// reported) and nullopt when it should go on with *positional; --quiet is appended after the
// options the command added before the call, so every command accepts it.
std::optional<int> ParseCommandLine(CommandParser& parser, const Args& args, std::vector<std::string>* positional,
                                    Console& io) {
  parser.Flag("--quiet", &io.quiet).Help("", "leave out the lines that only say what went well");
  // Help is looked for before parsing, so "set --bogus --help" prints help instead of an
  // unknown-option error.
  if (AsksForHelp(args)) {
    io.out << CommandHelpText(parser);
    return kExitOk;
  }
  // Parse sets io.quiet only once the whole line has passed.
  if (std::string error; !parser.Parse(args, positional, &error)) return UsageError(io, error);
  return std::nullopt;
}

// Streams are recognised by address, so any stream other than std::cout and std::cerr, such as a
// string stream, is never a terminal.
bool IsTerminal(const std::ostream& stream) {
  if (&stream == &std::cout) return isatty(STDOUT_FILENO) != 0;
  if (&stream == &std::cerr) return isatty(STDERR_FILENO) != 0;
  return false;
}

// The first argument that is not "--quiet" picks the command; the rest go to it unchanged, and a
// --quiet among them is handled by the command's own parser.
int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  Console io{out, err};
  // --quiet before the command counts for it, as after it.
  size_t first = 0;
  while (first < arguments.size() && arguments[first] == "--quiet") {
    io.quiet = true;
    ++first;
  }
  // No command at all, also after only --quiet options, is a usage error shown with the short
  // usage.
  if (first == arguments.size()) {
    err << kShortUsage;
    return kExitUsage;
  }
  const std::string& command = arguments[first];
  Args args(arguments.begin() + static_cast<std::ptrdiff_t>(first) + 1, arguments.end());
  // Whatever follows -h or --help in this place is ignored.
  if (command == "--help" || command == "-h") {
    out << kUsage;
    return kExitOk;
  }
  if (command == "help") {
    // "help COMMAND" is "COMMAND --help".
    if (args.empty()) {
      out << kUsage;
      return kExitOk;
    }
    // The command gets only "--help", so any further arguments after its name are ignored.
    if (const Command* c = FindCommand(args[0])) return c->run({"--help"}, io);
    return UsageError(io, "help: unknown command '" + args[0] + "'");
  }
  // Any argument after --version is ignored.
  if (command == "--version") {
    out << "domicra-site " << DOMICRA_VERSION << "\n";
    return kExitOk;
  }
  if (const Command* c = FindCommand(command)) return c->run(args, io);
  // An unknown leading option gets no suggestion, since only commands are matched by edit
  // distance.
  if (!command.empty() && command[0] == '-') return UsageError(io, "unknown option '" + command + "'");
  if (const Command* near = NearestCommand(command))
    return UsageError(io, "unknown command '" + command + "'; did you mean '" + near->name + "'?");
  return UsageError(io, "unknown command '" + command + "'");
}

}  // namespace domicra::cli
