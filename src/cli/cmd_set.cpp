// set: editing a project file's fields from the command line.
#include <algorithm>
#include <cstdio>
#include <ostream>

#include "cli/arg_parser.h"
#include "cli/commands.h"
#include "cli/console_platform.h"
#include "cli/site_style_options.h"
#include "commands/project_commands.h"
#include "platform/cp1252.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "project/project_file.h"
#include "site/modern/extras.h"
#include "site/modern/numbers.h"

namespace domicra::cli {

namespace {

// A line feed not preceded by a carriage return becomes CR LF.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// An argument such as RE_COMPANY=Foo: an upper-case key, "=" and a value.
bool LooksLikeKeyValue(const std::string& arg) {
  size_t eq = arg.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  std::string key = arg.substr(0, eq);
  if (FieldByKey(key) || ExtensionByKey(key)) return true;
  if (key[0] < 'A' || key[0] > 'Z') return false;
  return key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos;
}

Listing FreshListing() {
  Listing listing;
  SetDefaultLabels(listing);
  return listing;
}

}  // namespace

int RunSet(const Args& arguments, Console& io) {
  std::string project, output;
  std::optional<std::string> currency;
  std::vector<std::pair<FieldId, std::string>> changes;
  std::vector<std::pair<Extension, std::string>> extensionChanges;
  CommandParser parser("set");
  parser.Value("--output", "--output needs a file name", &output).Help("FILE", "write the project to FILE instead of back in place");
  AddCurrencyOption(parser, &currency).Help("CODE", "set the listing's currency (DOMICRA_CURRENCY), an ISO 4217 code");
  StyleChoice extras;
  AddExtrasOptions(parser, extras);
  Args args;
  if (auto done = ParseCommandLine(parser, arguments, &args, io)) return *done;
  for (const std::string& a : args) {
    if (project.empty()) {
      if (LooksLikeKeyValue(a))
        return UsageError(io, "'" + a + "' looks like KEY=VALUE, but set needs the project file first (write ./" + a +
                                  " for a file of that name)");
      project = a;
    } else {
      size_t eq = a.find('=');
      if (eq == std::string::npos) return UsageError(io, "'" + a + "' is not KEY=VALUE");
      std::string key = a.substr(0, eq);
      auto field = FieldByKey(key);
      std::optional<Extension> extension;
      if (!field) extension = ExtensionByKey(key);
      if (!field && !extension) return UsageError(io, "unknown key '" + key + "'");
      char32_t bad = 0;
      auto value = Utf8ToCp1252(WithCrLf(a.substr(eq + 1)), &bad);
      if (!value) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(bad));
        // A picture's path is stored in the project: the file must be named so that it can hold it.
        if (field && std::find(kImageSlotFields.begin(), kImageSlotFields.end(), *field) != kImageSlotFields.end())
          return UsageError(io, "the picture path of " + key +
                                    " cannot be stored in a project file, which holds only Windows-1252 (" + buf +
                                    "); rename the picture or its folder to letters Windows-1252 holds, or copy "
                                    "it to such a place");
        return UsageError(io, "the value of " + key + " holds a character that Windows-1252 cannot hold (" + buf + ")");
      }
      if (extension == Extension::Currency && !value->empty()) {
        auto code = site::modern::ChosenCurrency(*value);
        if (!code) return UsageError(io, site::modern::CurrencyOptionError(key, a.substr(eq + 1)));
        *value = *code;
      }
      if (extension) {
        std::string why;
        auto setting = site::modern::ExtraSetting(*extension, *value, &why);
        if (!setting) return UsageError(io, key + " does not take '" + a.substr(eq + 1) + "': " + why);
        *value = *setting;
      }
      if (extension)
        extensionChanges.emplace_back(*extension, std::move(*value));
      else
        changes.emplace_back(*field, std::move(*value));
    }
  }
  if (project.empty()) return UsageError(io, "set needs a project file");
  // Paths are the file system's bytes, whatever letters they hold.
  const std::string &projectPath = project, &outputPath = output.empty() ? project : output;

  // Reading, changing and writing back take the folder's lock, so two saves of the same file
  // take turns instead of one silently undoing the other.
  fs::SaveLock lock(outputPath);
  if (lock.Busy()) {
    io.err << ConsoleMessageLine(SaveFailedText(outputPath) + "\r\nanother program is saving in this folder", "Error")
           << '\n';
    return kExitFailed;
  }
  Listing listing = FreshListing();
  fs::FileStamp readStamp;
  bool read = false;
  if (fs::Exists(projectPath)) {
    std::string reason;
    if (!LoadProjectFile(projectPath, listing, &reason, &readStamp)) {
      io.err << ConsoleMessageLine(BadProjectFileText(projectPath, reason), "Error") << '\n';
      return kExitFailed;
    }
    read = true;
  }
  for (auto& [field, value] : changes) listing[field] = std::move(value);
  for (auto& [extension, value] : extensionChanges) listing[extension] = std::move(value);
  if (currency) listing[Extension::Currency] = *currency;
  ApplyExtras(extras, listing);
  for (FieldId flag : {RE_VIRTUAL_TOUR, RE_HTML_COLOR})
    if (Trim(listing[flag]).empty()) listing[flag].assign(1, '0');

  if (auto problems = CheckProjectValues(listing); !problems.empty()) {
    std::string text = SaveFailedText(outputPath);
    for (const auto& problem : problems) text += "\r\n" + problem.key + ": " + problem.reason;
    io.err << ConsoleMessageLine(text + "\r\nNothing was written.", "Error") << '\n';
    return kExitFailed;
  }
  // Written back in place: a program that does not take the lock (an editor) and changed the file
  // since it was read is not overwritten.
  const bool inPlace = read && (outputPath == projectPath || fs::StampOf(outputPath) == readStamp);
  std::string reason;
  if (!WriteProjectFile(outputPath, listing, SystemToday(), &reason, inPlace ? &readStamp : nullptr)) {
    io.err << "Error: cannot write " << outputPath << ": " << Cp1252ToUtf8(reason) << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace domicra::cli
