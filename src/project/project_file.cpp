/*
 * Converts a Listing into the text of a project file and back. ProjectFileText writes fixed
 * comment headings, one padded "##KEY = value" line per field, the non-empty extension settings
 * with any kept unknown lines in their places, and an end line. ReadProjectFile walks the bytes
 * line by line. It uses ParseKeyLine to set values, and lets the lines after a multi-line key
 * continue that value until a writer comment line or another key. CheckProjectValues finds values
 * this reader would not give back unchanged, and WriteProjectFile refuses to save while any exist.
 * LoadProjectFile adds size limits and leaves the listing untouched on failure.
 */
#include "project/project_file.h"

#include <algorithm>
#include <cstdio>

#include "platform/fs.h"
#include "platform/text.h"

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
  // Pads keys shorter than 21 characters so that "=" lands at the same column; a 10-character key
  // gets 12 spaces, while keys of 21 or more characters get one.
  size_t spaces = key.size() < 21 ? 22 - key.size() : 1;
  // The area key always gets nine spaces, whatever its length.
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
  // Matches the date line by its length, its "; " prefix and its tail; any ten characters are
  // accepted in the date slot.
  return line.size() == 2 + 10 + kDateLineTail.size() && line.substr(0, 2) == "; " && line.substr(12) == kDateLineTail;
}

struct KeyLine {
  std::optional<FieldId> field;        // one of the 64 keys,
  std::optional<Extension> extension;  // or an extension key
  std::string value;
};

// A trimmed line that names one of the 64 keys or an extension key, with its value.
std::optional<KeyLine> ParseKeyLine(std::string_view rawLine) {
  std::string line = Trim(rawLine);
  // Blank lines and lines starting with ';' are never key lines.
  if (line.empty() || line[0] == ';') return std::nullopt;
  size_t eq = line.find('=');
  // With no '=', substr(0, npos) takes the whole line as the key, and the value stays empty.
  std::string key = Trim(std::string_view(line).substr(0, eq));
  if (key.size() < 3 || key[0] != '#' || key[1] != '#') return std::nullopt;
  std::string_view name = std::string_view(key).substr(2);
  KeyLine k;
  k.field = FieldByKey(name);
  // A name that matches a field is never looked up as an extension.
  if (!k.field) k.extension = ExtensionByKey(name);
  if (!k.field && !k.extension) return std::nullopt;
  if (eq != std::string::npos) k.value = Trim(std::string_view(line).substr(eq + 1));
  return k;
}

// A "##DOMICRA_..." line of a key this version does not know.
bool IsUnknownExtensionLine(std::string_view rawLine) {
  std::string line = Trim(rawLine);
  // rfind with position 0 is a prefix test: the line must start with "##" followed by the
  // extension key prefix.
  if (line.rfind("##", 0) != 0 || std::string_view(line).substr(2, kExtensionKeyPrefix.size()) != kExtensionKeyPrefix)
    return false;
  const std::size_t eq = line.find('=');
  // Takes the text between "##" and '=' (eq - 2 characters); the line counts only when that name
  // matches no known key.
  const std::string key = Trim(std::string_view(line).substr(2, eq == std::string::npos ? eq : eq - 2));
  return !ExtensionByKey(key) && !FieldByKey(key);
}

}  // namespace

std::string ProjectFileText(const Listing& listing, LocalDate date) {
  std::string out;
  size_t valueBytes = 0;
  for (const auto& v : listing.values) valueBytes += v.size();
  // 5000 bytes covers the headings and key lines, so appending the values rarely reallocates.
  out.reserve(5000 + valueBytes);

  char dateText[32];
  // Dated as month-day-year, which gives the ten characters IsWriterCommentLine expects.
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
  // Lines of a newer version go back where they were: after the extension line they followed.
  auto unknownAfter = [&](int extension) {
    for (const UnknownExtensionLine& line : listing.unknownLines) {
      if (line.after != extension) continue;
      out += line.text;
      out += kCrLf;
    }
  };
  // Kept lines anchored at -1 come before any extension line.
  unknownAfter(-1);
  for (int i = 0; i < kExtensionCount; ++i) {
    const std::string& value = listing.extensions[static_cast<size_t>(i)];
    // An empty extension is not written, but the kept lines anchored to it still follow at its
    // place.
    if (!value.empty()) {
      out += "##";
      out += kExtensionKeys[static_cast<size_t>(i)];
      out += " = ";
      out += value;
      out += kCrLf;
    }
    unknownAfter(i);
  }
  out += kEndLine;
  out += kCrLf;
  return out;
}

bool WriteProjectFile(const std::string& path, const Listing& listing, LocalDate date, std::string* reason,
                      const fs::FileStamp* expected, fs::FileStamp* written) {
  // Every value is checked before anything is written; all problems are reported together,
  // separated by CR LF.
  if (auto problems = CheckProjectValues(listing); !problems.empty()) {
    if (reason) {
      reason->clear();
      for (const auto& problem : problems)
        *reason += (reason->empty() ? "" : "\r\n") + problem.key + ": " + problem.reason;
    }
    return false;
  }
  return fs::SaveFileSafely(path, ProjectFileText(listing, date), reason, expected, written);
}

std::vector<ValueProblem> CheckProjectValues(const Listing& listing) {
  std::vector<ValueProblem> out;
  auto check = [&](std::optional<FieldId> field, std::optional<Extension> extension, std::string_view key,
                   const std::string& value, bool multiLine) {
    auto add = [&](std::string reason) { out.push_back({field, extension, std::string(key), std::move(reason)}); };
    // Checked first because the reader cuts the whole file at Ctrl+Z, losing every later line as
    // well.
    if (value.find('\x1A') != std::string::npos) {
      add("holds the character Ctrl+Z (byte 26), which ends the data of a project file");
      return;
    }
    // A one-line value is refused only for CR; a lone LF is an ordinary character in a file that
    // has CRs.
    if (!multiLine) {
      if (value.find('\r') != std::string::npos) add("holds a line break, which a one-line field cannot keep");
      return;
    }
    size_t start = 0;
    // Walks the value's CR LF separated lines; in "a\r\nb" the second line starts at offset 3.
    for (int line = 1;; ++line) {
      size_t end = value.find("\r\n", start);
      std::string_view text =
          std::string_view(value).substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (text.find('\r') != std::string_view::npos) {
        add("line " + std::to_string(line) + " holds a line break that is not CR LF");
        return;
      }
      if (line > 1) {
        if (auto k = ParseKeyLine(text)) {
          add("line " + std::to_string(line) + " would read as the key line of ##" +
              (k->field ? std::string(Info(*k->field).key)
                        : std::string(kExtensionKeys[static_cast<size_t>(*k->extension)])));
          return;
        }
        if (IsWriterCommentLine(Trim(text))) {
          add("line " + std::to_string(line) + " would read as a comment line of the file and end the value");
          return;
        }
      }
      if (end == std::string::npos) break;
      start = end + 2;
    }
  };
  for (int i = 0; i < kFieldCount; ++i) {
    auto id = static_cast<FieldId>(i);
    check(id, std::nullopt, Info(id).key, listing[id], IsMultiLineValue(id));
  }
  for (int i = 0; i < kExtensionCount; ++i)
    check(std::nullopt, static_cast<Extension>(i), kExtensionKeys[static_cast<size_t>(i)],
          listing.extensions[static_cast<size_t>(i)], false);
  return out;
}

std::size_t ReadProjectFile(std::string_view bytes, Listing& listing) {
  // A file without any CR was written with LF line ends (Unix editors, git checkouts).
  const char lineEnd = bytes.find('\r') == std::string_view::npos ? '\n' : '\r';
  // Ctrl+Z ends the data.
  size_t stop = bytes.find('\x1A');
  // Everything from Ctrl+Z onwards is dropped before the lines are split.
  if (stop != std::string_view::npos) bytes = bytes.substr(0, stop);
  std::size_t keyLines = 0;

  // Multi-line field whose value the following physical lines continue.
  std::optional<FieldId> open;
  // The extension line last read, for the place of a newer version's lines.
  int lastExtension = -1;
  // Only this file's unknown lines are kept; other fields keep their earlier values.
  listing.unknownLines.clear();
  size_t pos = 0;
  while (pos < bytes.size()) {
    // A line ends at CR; a LF right after it belongs to the line end. A lone LF is a character,
    // except in a file without CR.
    size_t cr = bytes.find(lineEnd, pos);
    std::string_view line = bytes.substr(pos, cr == std::string_view::npos ? std::string_view::npos : cr - pos);
    if (cr == std::string_view::npos) {
      pos = bytes.size();
    } else {
      pos = cr + 1;
      // In "a\r\nb", the line "a" is followed by pos at 'b', not at the LF.
      if (lineEnd == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
    }

    auto key = ParseKeyLine(line);
    if (key) {
      ++keyLines;
      if (key->extension) {
        // A key line for an extension also ends any multi-line value that is still open.
        listing[*key->extension] = std::move(key->value);
        lastExtension = static_cast<int>(*key->extension);
        open.reset();
        continue;
      }
      listing[*key->field] = std::move(key->value);
      // Only MultiLine and Comment fields take continuation lines; any other key closes the open
      // value.
      open = IsMultiLineValue(*key->field) ? key->field : std::nullopt;
      continue;
    }
    // Inside an open multi-line value, an unknown extension line is part of the text instead of a
    // kept line.
    if (!open && IsUnknownExtensionLine(line)) {
      listing.unknownLines.push_back({lastExtension, std::string(line)});
      continue;
    }
    if (open) {
      // A writer comment line ends the value. Every other line, blank ones included, is appended
      // after CR LF.
      if (IsWriterCommentLine(Trim(line))) {
        open.reset();
      } else {
        std::string& value = listing[*open];
        value += kCrLf;
        value += line;
      }
    }
  }
  // Each kept line follows the last extension line that is written (one with a value), in the
  // order the writer puts them: what is written reads back the same.
  for (UnknownExtensionLine& kept : listing.unknownLines)
    while (kept.after >= 0 && listing.extensions[static_cast<size_t>(kept.after)].empty()) --kept.after;
  // Each anchor has just been moved back past extensions without a value. For example, an anchor
  // at 3 with extension 3 empty and extension 2 set becomes 2. The stable sort then groups lines
  // by anchor while keeping file order, as ProjectFileText writes them.
  std::stable_sort(listing.unknownLines.begin(), listing.unknownLines.end(),
                   [](const UnknownExtensionLine& a, const UnknownExtensionLine& b) { return a.after < b.after; });
  return keyLines;
}

bool LoadProjectFile(const std::string& path, Listing& listing, std::string* reason, fs::FileStamp* stamp) {
  std::string bytes, why;
  // Reads at most kMaxProjectFileSize bytes; each outcome other than Read fails with its own
  // reason.
  switch (fs::ReadRegularFile(path, kMaxProjectFileSize, bytes, &why, stamp)) {
    case fs::ReadOutcome::Read: break;
    case fs::ReadOutcome::Failed:
      if (reason) *reason = why;
      return false;
    case fs::ReadOutcome::NotRegular:
      if (reason) *reason = fs::kNotRegularReason;
      return false;
    case fs::ReadOutcome::TooLarge:
      // Shifting right by 20 turns the byte limit into megabytes, which is 128 here.
      if (reason) *reason = "the file holds more than " + std::to_string(kMaxProjectFileSize >> 20) + " MB";
      return false;
  }
  if (bytes.size() < kMinProjectFileSize) {
    if (reason)
      *reason = "the file holds " + std::to_string(bytes.size()) + " bytes; a project file holds at least " +
                std::to_string(kMinProjectFileSize);
    return false;
  }
  // Reads into a copy, so a file naming no key leaves the caller's listing unchanged. Keys the
  // file lacks keep the caller's values.
  Listing read = listing;
  if (ReadProjectFile(bytes, read) == 0) {
    if (reason) *reason = kNoFieldsReason;
    return false;
  }
  listing = std::move(read);
  return true;
}

}  // namespace domicra
