#include "project/project_file.h"

#include <cstdio>

#include "listing/text.h"
#include "platform/fs.h"
#include "project/choosers.h"
#include "project/form_sync.h"

namespace domicra {

namespace {

constexpr std::string_view kRule = ";*******************************************************";
constexpr std::string_view kRealtorHeading = ";* REALTOR'S DATA                                      *";
constexpr std::string_view kDateLineTail = " QVT real estate config file               *";
constexpr std::string_view kObjectHeading = ";* REAL ESTATE OBJECT DATA                             *";
constexpr std::string_view kEndLine = "; ----------- End of data --------------------";
constexpr std::string_view kCrLf = "\r\n";

void AppendKeyLine(std::string& out, FieldId id, const std::string& value) {
  std::string_view key = Info(id).key;
  size_t spaces = key.size() < 21 ? 22 - key.size() : 1;
  if (id == RE_OBJECT_AREA) spaces = 9;
  out += "##";
  out += key;
  out.append(spaces, ' ');
  out += "= ";
  out += value;
  out += kCrLf;
}

bool IsMultiLineValue(FieldId id) {
  FieldKind k = Info(id).kind;
  return k == FieldKind::MultiLine || k == FieldKind::Comment;
}

// The comment lines that the writer itself puts into a file.
bool IsWriterCommentLine(std::string_view line) {
  if (line == kRule || line == kRealtorHeading || line == kObjectHeading || line == kEndLine) return true;
  return line.size() == 2 + 10 + kDateLineTail.size() && line.substr(0, 2) == "; " &&
         line.substr(12) == kDateLineTail;
}

struct KeyLine {
  std::optional<FieldId> field;         // one of the 64 keys,
  std::optional<Extension> extension;   // or an extension key
  std::string value;
};

// A trimmed line that names one of the 64 keys or an extension key, with its value.
std::optional<KeyLine> ParseKeyLine(std::string_view rawLine) {
  std::string line = Trim(rawLine);
  if (line.empty() || line[0] == ';') return std::nullopt;
  size_t eq = line.find('=');
  std::string key = Trim(std::string_view(line).substr(0, eq));
  if (key.size() < 3 || key[0] != '#' || key[1] != '#') return std::nullopt;
  std::string_view name = std::string_view(key).substr(2);
  KeyLine k;
  k.field = FieldByKey(name);
  if (!k.field) k.extension = ExtensionByKey(name);
  if (!k.field && !k.extension) return std::nullopt;
  if (eq != std::string::npos) k.value = Trim(std::string_view(line).substr(eq + 1));
  return k;
}

}  // namespace

std::string ProjectFileText(const Listing& listing, LocalDate date) {
  std::string out;
  size_t valueBytes = 0;
  for (const auto& v : listing.values) valueBytes += v.size();
  out.reserve(5000 + valueBytes);

  char dateText[32];
  std::snprintf(dateText, sizeof dateText, "%02d-%02d-%04d", date.month, date.day, date.year);

  out += kRule;
  out += kCrLf;
  out += kRealtorHeading;
  out += kCrLf;
  out += "; ";
  out += dateText;
  out += kDateLineTail;
  out += kCrLf;
  out += kRule;
  out += kCrLf;
  for (int i = RE_COMPANY; i <= RE_AGENT_INFORMATION; ++i)
    AppendKeyLine(out, static_cast<FieldId>(i), listing[static_cast<FieldId>(i)]);
  out += kRule;
  out += kCrLf;
  out += kObjectHeading;
  out += kCrLf;
  out += kRule;
  out += kCrLf;
  for (int i = RE_OBJECT_NAME; i <= RE_HTML_COLOR; ++i)
    AppendKeyLine(out, static_cast<FieldId>(i), listing[static_cast<FieldId>(i)]);
  for (int i = 0; i < kExtensionCount; ++i) {
    const std::string& value = listing.extensions[static_cast<size_t>(i)];
    if (value.empty()) continue;
    out += "##";
    out += kExtensionKeys[static_cast<size_t>(i)];
    out += " = ";
    out += value;
    out += kCrLf;
  }
  out += kEndLine;
  out += kCrLf;
  return out;
}

bool WriteProjectFile(const std::string& path, const Listing& listing, LocalDate date, std::string* reason) {
  return fs::ReplaceFileSafely(path, ProjectFileText(listing, date), reason);
}

void ReadProjectFile(std::string_view bytes, Listing& listing) {
  // Ctrl+Z ends the data.
  size_t stop = bytes.find('\x1A');
  if (stop != std::string_view::npos) bytes = bytes.substr(0, stop);

  // Multi-line field whose value the following physical lines continue.
  std::optional<FieldId> open;
  size_t pos = 0;
  while (pos < bytes.size()) {
    // A line ends at CR; a LF right after it belongs to the line end. A lone LF is a character.
    size_t cr = bytes.find('\r', pos);
    std::string_view line = bytes.substr(pos, cr == std::string_view::npos ? std::string_view::npos : cr - pos);
    if (cr == std::string_view::npos) {
      pos = bytes.size();
    } else {
      pos = cr + 1;
      if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
    }

    auto key = ParseKeyLine(line);
    if (key) {
      if (key->extension) {
        listing[*key->extension] = std::move(key->value);
        open.reset();
        continue;
      }
      listing[*key->field] = std::move(key->value);
      open = IsMultiLineValue(*key->field) ? key->field : std::nullopt;
      continue;
    }
    if (open) {
      if (IsWriterCommentLine(Trim(line))) {
        open.reset();
      } else {
        std::string& value = listing[*open];
        value += kCrLf;
        value += line;
      }
    }
  }
}

bool LoadProjectFile(const std::string& path, Listing& listing) {
  if (auto size = fs::FileSize(path); size && *size > kMaxProjectFileSize) return false;
  std::string bytes;
  if (!fs::ReadWholeFile(path, bytes) || bytes.size() < kMinProjectFileSize) return false;
  ReadProjectFile(bytes, listing);
  return true;
}

void SaveProject(Program& p, bool saveAs) {
  std::string target;
  if (!saveAs && !Trim(p.state.ProjectPath).empty()) {
    target = p.state.ProjectPath;
  } else {
    auto chosen = ChooseFile(p, "Save Domicra project", "QVT Files (*.qvt)| *.QVT|", p.state.SaveFolder,
                             FileDialogKind::Save);
    if (!chosen || Trim(*chosen).empty()) return;
    target = *chosen;
  }
  p.state.SaveFolder = FolderOf(target);
  p.state.ProjectPath = target;
  if (p.form) p.form->SetCaption(p.state.ProjectPath);
  if (p.form) CaptureWindow(p, p.listing);
  for (int n = 1; n <= 5; ++n) p.listing[AdditionalComment(n)] = p.state.ImageComment[n - 1];

  std::string reason;
  if (!WriteProjectFile(target, p.listing, p.platform->Today(), &reason)) {
    p.platform->ShowMessage("The project could not be saved to\r\n" + target + "\r\n" + reason, "Error",
                            MessageIcon::Error, MessageButtons::Ok);
  }
}

void LoadProject(Program& p) {
  if (!CheckUnsavedChanges(p)) return;
  p.state.ProjectPath.clear();
  auto chosen =
      ChooseFile(p, "Load Domicra project", "QVT Files (*.QVT)| *.QVT|", p.state.OpenFolder, FileDialogKind::Open);
  if (!chosen || Trim(*chosen).empty()) return;
  const std::string& path = *chosen;
  p.state.OpenFolder = FolderOf(path);
  auto refuse = [&](const std::string& why) {
    p.platform->ShowMessage("The project cannot be opened:\r\n" + path + "\r\n" + why, "Error", MessageIcon::Error,
                            MessageButtons::Ok);
  };
  if (auto size = fs::FileSize(path); size && *size > kMaxProjectFileSize) {
    refuse("The file holds " + std::to_string(*size) + " bytes; a project file holds at most " +
           std::to_string(kMaxProjectFileSize >> 20) + " MB.");
    return;
  }
  Listing loaded = p.listing;
  if (!LoadProjectFile(path, loaded)) {
    p.platform->ShowMessage("Bad file mode", "Error", MessageIcon::Error, MessageButtons::Ok);
    return;
  }
  // A line box would cut a longer value (its rest lost at the next save), and a multi-line box
  // with millions of characters takes seconds for each keystroke.
  for (int i = 0; i < kFieldCount; ++i) {
    const std::string& value = loaded.values[static_cast<size_t>(i)];
    if (value.size() > kMaxBoxChars) {
      refuse("The value of " + std::string(kFields[static_cast<size_t>(i)].key) + " holds " +
             std::to_string(value.size()) + " characters; a box holds at most " + std::to_string(kMaxBoxChars) + ".");
      return;
    }
  }
  p.listing = std::move(loaded);
  for (int n = 1; n <= 5; ++n) p.state.ImageComment[n - 1] = p.listing[AdditionalComment(n)];
  p.state.Extensions = p.listing.extensions;
  p.state.ProjectPath = path;
  if (p.form) {
    p.form->SetCaption(p.state.ProjectPath);
    ShowListing(p);
  }
}

}  // namespace domicra
