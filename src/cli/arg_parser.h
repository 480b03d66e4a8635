// The one argument parser of domicra-site's commands: options with a value (--name VALUE or
// --name=VALUE, the last one given counts), flags, refused options and the positional arguments;
// "--" ends the options, so later arguments beginning with '-' are positional. Each option can
// carry its help line, so a command's help lists exactly the options it reads.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace domicra::cli {

class CommandParser {
 public:
  // Checks one value as it is met; returns the usage error, empty when the value is fine.
  using Check = std::function<std::string(const std::string& value)>;
  using Take = std::function<void(const std::string& value)>;

  // command names the command in the message about an unknown option.
  explicit CommandParser(std::string command);

  // An option with one value. missing is the usage error when the value is missing; check runs on
  // each value given, in the order of the command line; take receives the last one.
  CommandParser& Value(const std::string& name, std::string missing, Take take, Check check = nullptr);
  CommandParser& Value(const std::string& name, std::string missing, std::string* into, Check check = nullptr);
  CommandParser& Flag(const std::string& name, bool* into);
  // An option that is never accepted, with or without a value: its use is the usage error message.
  CommandParser& Refuse(const std::string& name, std::string message);
  // The help of the option added last: the name of its value (empty for a flag) and what it does.
  CommandParser& Help(std::string valueName, std::string text);

  // Reads args; the arguments that are not options go to *positional in their order. False with
  // the first usage error of the command line, in its order, in *error.
  bool Parse(const std::vector<std::string>& args, std::vector<std::string>* positional, std::string* error);

  const std::string& command() const { return command_; }

  // The options' part of the help: one entry for every option but the refused ones, in the order
  // they were added, wrapped to 80 columns.
  std::string OptionsHelp() const;

 private:
  enum class Kind { Value, Flag, Refused };
  struct Option {
    std::string name;
    Kind kind = Kind::Value;
    std::string message;  // the missing value's usage error, or the refused option's
    Check check;
    Take take;
    bool* flag = nullptr;
    std::string valueName, help;
  };
  const Option* Find(const std::string& name) const;

  std::string command_;
  std::vector<Option> options_;
};

// True when args ask for help (-h or --help) before any "--"; help wins over every other fault.
bool AsksForHelp(const std::vector<std::string>& args);

// The text wrapped at word boundaries so that no line passes width columns, each line after the
// first (and the first too when indentFirst) starting with indent spaces. Line feeds in text are
// kept as paragraph breaks.
std::string Wrap(const std::string& text, std::size_t indent, std::size_t width = 80, bool indentFirst = true);

// The edit distance (insertions, deletions, substitutions, swaps of neighbours) between two words.
std::size_t EditDistance(const std::string& a, const std::string& b);

}  // namespace domicra::cli
