// The one argument parser of domicra-site's commands: options with a value (--name VALUE or
// --name=VALUE, the last one given counts), flags, refused options and the positional arguments;
// "--" ends the options, so later arguments beginning with '-' are positional.
#pragma once

#include <functional>
#include <memory>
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
  ~CommandParser();
  CommandParser(const CommandParser&) = delete;
  CommandParser& operator=(const CommandParser&) = delete;

  // An option with one value. missing is the usage error when the value is missing; check runs on
  // each value given, in the order of the command line; take receives the last one.
  CommandParser& Value(const std::string& name, std::string missing, Take take, Check check = nullptr);
  CommandParser& Value(const std::string& name, std::string missing, std::string* into, Check check = nullptr);
  CommandParser& Flag(const std::string& name, bool* into);
  // An option that is never accepted, with or without a value: its use is the usage error message.
  CommandParser& Refuse(const std::string& name, std::string message);

  // Reads args; the arguments that are not options go to *positional in their order. False with
  // the first usage error of the command line, in its order, in *error.
  bool Parse(const std::vector<std::string>& args, std::vector<std::string>* positional, std::string* error);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace domicra::cli
