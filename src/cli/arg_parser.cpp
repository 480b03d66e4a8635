#include "cli/arg_parser.h"

#include <CLI/CLI.hpp>
#include <map>
#include <optional>

namespace domicra::cli {

namespace {

enum class Kind { Value, Flag, Refused };

struct OptionRule {
  Kind kind = Kind::Value;
  std::string message;  // the missing value's usage error, or the refused option's
  CommandParser::Check check;
};

}  // namespace

// CLI11 stores the values; the walk in Parse comes first because the command line's usage errors
// keep their own wording and their order (the first fault of the line is the one reported), an
// empty "--name=" value stays empty, and a flag never takes a value.
struct CommandParser::Parts {
  std::string command;
  CLI::App app;
  std::map<std::string, OptionRule> rules;
  std::vector<std::string> positional;
};

CommandParser::CommandParser(std::string command) : parts_(std::make_unique<Parts>()) {
  parts_->command = std::move(command);
  parts_->app.name(parts_->command);
  parts_->app.set_help_flag();
  parts_->app.add_option("arguments", parts_->positional);
}

CommandParser::~CommandParser() = default;

CommandParser& CommandParser::Value(const std::string& name, std::string missing, Take take, Check check) {
  parts_->rules[name] = {Kind::Value, std::move(missing), std::move(check)};
  parts_->app.add_option_function<std::string>(name, std::move(take))
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  return *this;
}

CommandParser& CommandParser::Value(const std::string& name, std::string missing, std::string* into, Check check) {
  return Value(
      name, std::move(missing), [into](const std::string& value) { *into = value; }, std::move(check));
}

CommandParser& CommandParser::Flag(const std::string& name, bool* into) {
  parts_->rules[name] = {Kind::Flag, {}, nullptr};
  parts_->app.add_flag(name, *into)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  return *this;
}

CommandParser& CommandParser::Refuse(const std::string& name, std::string message) {
  parts_->rules[name] = {Kind::Refused, std::move(message), nullptr};
  return *this;
}

bool CommandParser::Parse(const std::vector<std::string>& args, std::vector<std::string>* positional,
                          std::string* error) {
  // The options in CLI11's spelling, each value apart from its name, then "--" and the positional
  // arguments, so that none of these is taken for an option.
  std::vector<std::string> options, rest;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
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
    if (size_t eq = arg.find('='); arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    auto rule = parts_->rules.find(name);
    // A flag given a value is no option this command knows.
    if (rule == parts_->rules.end() || (rule->second.kind == Kind::Flag && value)) {
      *error = parts_->command + ": unknown option '" + arg + "'";
      return false;
    }
    if (rule->second.kind == Kind::Refused) {
      *error = rule->second.message;
      return false;
    }
    options.push_back(name);
    if (rule->second.kind == Kind::Flag) continue;
    if (!value) {
      if (i + 1 >= args.size()) {
        *error = rule->second.message;
        return false;
      }
      value = args[++i];
    }
    if (rule->second.check) {
      if (std::string problem = rule->second.check(*value); !problem.empty()) {
        *error = problem;
        return false;
      }
    }
    options.push_back(*value);
  }
  options.push_back("--");
  options.insert(options.end(), rest.begin(), rest.end());
  // CLI11 takes its arguments last first.
  std::vector<std::string> reversed(options.rbegin(), options.rend());
  try {
    parts_->positional.clear();
    parts_->app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    *error = parts_->command + ": " + e.what();
    return false;
  }
  *positional = parts_->positional;
  return true;
}

}  // namespace domicra::cli
