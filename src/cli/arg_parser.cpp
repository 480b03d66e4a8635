/*
 * Each builder call appends one Option to options_ in call order and returns the parser so calls
 * chain, and Help then fills in whichever option came last. Parse makes two passes: the first
 * walks the arguments, checking every option occurrence and queuing it, and the second, reached
 * only when nothing failed, hands each option its last queued occurrence. OptionsHelp lays the
 * options out as a two-column table through Wrap, and EditDistance scores a typed word against a
 * known one.
 */
#include "cli/arg_parser.h"

#include <algorithm>
#include <optional>

namespace domicra::cli {

CommandParser::CommandParser(std::string command) : command_(std::move(command)) {}

// The first option of a name wins, so an option added again under the same name is never found.
const CommandParser::Option* CommandParser::Find(const std::string& name) const {
  for (const Option& o : options_)
    if (o.name == name) return &o;
  return nullptr;
}

CommandParser& CommandParser::Value(const std::string& name, std::string missing, Take take, Check check) {
  Option o;
  o.name = name;
  o.kind = Kind::Value;
  o.message = std::move(missing);
  o.check = std::move(check);
  o.take = std::move(take);
  options_.push_back(std::move(o));
  return *this;
}

CommandParser& CommandParser::Value(const std::string& name, std::string missing, std::string* into, Check check) {
  return Value(
      name, std::move(missing), [into](const std::string& value) { *into = value; }, std::move(check));
}

// into is only ever set to true, and only by a successful Parse; an absent flag leaves its old
// value.
CommandParser& CommandParser::Flag(const std::string& name, bool* into) {
  Option o;
  o.name = name;
  o.kind = Kind::Flag;
  o.flag = into;
  options_.push_back(std::move(o));
  return *this;
}

CommandParser& CommandParser::Refuse(const std::string& name, std::string message) {
  Option o;
  o.name = name;
  o.kind = Kind::Refused;
  o.message = std::move(message);
  options_.push_back(std::move(o));
  return *this;
}

CommandParser& CommandParser::Help(std::string valueName, std::string text) {
  if (!options_.empty()) {
    options_.back().valueName = std::move(valueName);
    options_.back().help = std::move(text);
  }
  return *this;
}

bool CommandParser::Parse(const std::vector<std::string>& args, std::vector<std::string>* positional,
                          std::string* error) {
  // The whole line is checked before anything is taken, so a refused line leaves every target as
  // it was; then each option takes its last value, once.
  std::vector<std::pair<const Option*, std::optional<std::string>>> taken;
  std::vector<std::string> rest;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and anything not starting with '-' are positional.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      rest.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    // Only a long option splits at the first '=': "--style=modern" is name "--style" with value
    // "modern", "--out=" gives an empty value, and "-x=1" is looked up whole.
    if (size_t eq = arg.find('='); arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    const Option* option = Find(name);
    // A flag given a value is no option this command knows.
    if (!option || (option->kind == Kind::Flag && value)) {
      *error = command_ + ": unknown option '" + arg + "'";
      return false;
    }
    if (option->kind == Kind::Refused) {
      *error = option->message;
      return false;
    }
    // The next argument is taken as the value whatever it looks like, so in "--out-dir --jobs" the
    // folder is "--jobs".
    if (option->kind == Kind::Value && !value) {
      if (i + 1 >= args.size()) {
        *error = option->message;
        return false;
      }
      value = args[++i];
    }
    // check runs on every occurrence, so a bad early value fails the line even when a later one is
    // fine.
    if (option->check) {
      if (std::string problem = option->check(*value); !problem.empty()) {
        *error = problem;
        return false;
      }
    }
    taken.emplace_back(option, std::move(value));
  }
  // An entry is applied only when no later entry names the same option: for "--jobs 2 --jobs 4"
  // the first is skipped and take receives "4".
  for (size_t k = 0; k < taken.size(); ++k) {
    const auto& [option, value] = taken[k];
    const Option* self = option;
    if (std::any_of(taken.begin() + static_cast<std::ptrdiff_t>(k) + 1, taken.end(),
                    [self](const auto& later) { return later.first == self; }))
      continue;
    if (option->kind == Kind::Flag)
      *option->flag = true;
    else
      option->take(*value);
  }
  *positional = std::move(rest);
  return true;
}

std::string CommandParser::OptionsHelp() const {
  constexpr size_t kColumn = 26;
  std::string out;
  // Every option the command reads is listed, described or not; refused ones are not options.
  for (const Option& o : options_) {
    if (o.kind == Kind::Refused) continue;
    std::string head = "  " + o.name + (o.valueName.empty() ? "" : " " + o.valueName);
    if (o.help.empty()) {
      out += head + "\n";
    } else if (head.size() + 2 > kColumn) {
      out += head + "\n" + Wrap(o.help, kColumn);
    } else {
      // Padded to the column, the head supplies the first help line's indent, so Wrap counts those
      // columns as used without writing them.
      head.resize(kColumn, ' ');
      out += head + Wrap(o.help, kColumn, 80, false);
    }
  }
  return out;
}

// Every argument before "--" counts, including one that would be an option's value: "--output -h"
// asks for help.
bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--") return false;
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

// Each paragraph between line feeds is wrapped on its own and every output line ends in a line
// feed, so empty text gives "\n" and a trailing line feed gives an empty last line.
std::string Wrap(const std::string& text, std::size_t indent, std::size_t width, bool indentFirst) {
  std::string out;
  size_t start = 0;
  bool first = true;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string paragraph = text.substr(start, end - start);
    std::string line = (first && !indentFirst) ? std::string() : std::string(indent, ' ');
    size_t used = first && !indentFirst ? indent : line.size();
    bool empty = true;
    size_t pos = 0;
    while (pos < paragraph.size()) {
      size_t space = paragraph.find(' ', pos);
      if (space == std::string::npos) space = paragraph.size();
      const std::string word = paragraph.substr(pos, space - pos);
      pos = space + 1;
      // Runs of spaces give empty words, which are skipped, so they collapse to one space.
      if (word.empty()) continue;
      // A word is moved only off a line that already holds one, so a word longer than width stands
      // alone, unbroken.
      if (!empty && used + 1 + word.size() > width) {
        out += line + "\n";
        line = std::string(indent, ' ');
        used = indent;
        empty = true;
      }
      if (!empty) {
        line += ' ';
        ++used;
      }
      line += word;
      used += word.size();
      empty = false;
    }
    out += (empty ? std::string() : line) + "\n";
    first = false;
    if (end == text.size()) break;
    start = end + 1;
  }
  return out;
}

// d[i][j] is the distance between the first i letters of a and the first j of b; the table takes
// (|a|+1)(|b|+1) entries.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  // Damerau-Levenshtein in its restricted form (optimal string alignment).
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // Swapping two neighbouring letters costs one edit, so "sohw" is 1 from "show" rather than
      // 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

}  // namespace domicra::cli
