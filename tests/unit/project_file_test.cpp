/*
 * Tests the project file writer and reader directly. ProjectFileText is checked against a
 * reference file and line by line, ReadProjectFile on single reading rules and on round trips, and
 * LoadProjectFile on file size and missing paths. The DOMICRA_ extension lines are followed too,
 * including a newer version's unknown lines, which must be written back where they were read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fs.h"
#include "platform/text.h"
#include "project/project_file.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

using namespace domicra;
using namespace domicra::testing;

namespace {

// Folder of the reference files, given to the build as DOMICRA_FIXTURES.
const std::string kFixtures = DOMICRA_FIXTURES;

// Splits on CRLF only, so a lone LF stays inside a line, and a final CRLF adds no empty line:
// "a\r\nb\r\n" gives {"a", "b"}, while "a\r\n\r\n" gives {"a", ""}.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find("\r\n", pos);
    if (end == std::string::npos) {
      out.push_back(bytes.substr(pos));
      break;
    }
    out.push_back(bytes.substr(pos, end - pos));
    pos = end + 2;
  }
  return out;
}

}  // namespace

TEST(ProjectFileWriter, EmptyProjectMatchesByteForByte) {
  Listing l;
  l[RE_VIRTUAL_TOUR] = "0";
  l[RE_HTML_COLOR] = "0";
  // The reference file holds an empty project with both numeric fields at "0", compared byte for
  // byte.
  EXPECT_EQ(ProjectFileText(l, {2026, 12, 13}), ReadBytes(kFixtures + "/project/empty.qvt"));
}

TEST(ProjectFileWriter, DateLineAndKeySpacing) {
  Listing l;
  l[RE_COMPANY] = "Acme Realty";
  l[RE_OBJECT_AREA] = "/pics/area.jpg";
  l[RE_OBJECT_BATHROOMS_NAME] = " Baths";
  l[RE_HTML_COLOR] = "5";
  auto lines = Lines(ProjectFileText(l, {2027, 3, 4}));
  // This line count holds for single-line values only; a value with a CRLF adds lines, as the next
  // test shows.
  ASSERT_EQ(lines.size(), 72u);
  // The date line is padded with spaces so that its closing star lands at character 56.
  EXPECT_EQ(lines[2], "; 03-04-2027 QVT real estate config file               *");
  EXPECT_EQ(lines[2].size(), 56u);
  // Keys are padded so that shorter ones line up their '='. The longest keys get one space, and a
  // value's own leading space is kept, giving "=  Baths".
  EXPECT_EQ(lines[4], "##RE_COMPANY            = Acme Realty");
  EXPECT_EQ(lines[9], "##RE_AGENT_OFFICE_PHONE = ");
  EXPECT_EQ(lines[21], "##RE_OBJECT_INTERESTRATE = ");
  EXPECT_EQ(lines[28], "##RE_OBJECT_BATHROOMS_NAME =  Baths");
  EXPECT_EQ(lines[51], "##RE_OBJECT_AREA         = /pics/area.jpg");
  EXPECT_EQ(lines[70], "##RE_HTML_COLOR         = 5");
  EXPECT_EQ(lines[71], "; ----------- End of data --------------------");
}

TEST(ProjectFileWriter, ValuesAreWrittenAsTheyStand) {
  Listing l;
  l[RE_AGENT_WEBPAGE] = "http://x.example/?a=b&c=d";
  l[RE_AGENT_INFORMATION] = "line one\r\nline two";
  std::string text = ProjectFileText(l, {2026, 1, 2});
  EXPECT_NE(text.find("##RE_AGENT_WEBPAGE      = http://x.example/?a=b&c=d\r\n"), std::string::npos);
  EXPECT_NE(text.find("##RE_AGENT_INFORMATION  = line one\r\nline two\r\n;****"), std::string::npos);
  // The CRLF inside the agent information adds one line, 73 instead of 72.
  EXPECT_EQ(Lines(text).size(), 73u);
}

TEST(ProjectFileReader, FullRoundTrip) {
  Listing written;
  // Every field gets a distinct value, holding a byte above 127 and an '=' after the first one.
  for (int i = 0; i < kFieldCount; ++i) written.values[i] = std::string("value of ") + kFields[i].key + " \xE9=x";
  // Lines of a multi-line value that start with ';' or look like a key stay part of that value.
  written[RE_AGENT_INFORMATION] = "First line\r\n\r\nThird; with a semicolon\r\n;not a comment of ours";
  written[RE_OBJECT_COMMENTS] = "Sunny\r\n##NOT_A_KEY = still text";
  written[RE_OBJECT_COM3] = "a\r\nb";
  written[RE_OBJECT_COM5] = "last comment\r\nsecond";
  Listing read;
  // The target starts with default labels, so equality shows that every field was overwritten from
  // the file.
  SetDefaultLabels(read);
  ReadProjectFile(ProjectFileText(written, {2026, 12, 13}), read);
  EXPECT_EQ(read, written);
}

// In the last cases, one CR anywhere puts the whole file in CR mode: there ";x\n##RE_COMPANY =
// x\n" is a single line starting with ';', so it is skipped and the field stays "before".
TEST(ProjectFileReader, Rules) {
  struct Case {
    const char* name;
    std::string file;
    FieldId field;
    std::string expected;
  } cases[] = {
      {"value trimmed", "##RE_COMPANY =   Acme  \r\n", RE_COMPANY, "Acme"},
      {"label loses leading space", "##RE_OBJECT_SQFT_NAME   =  SQFT\r\n", RE_OBJECT_SQFT_NAME, "SQFT"},
      {"last line wins", "##RE_COMPANY=A\r\n##RE_COMPANY=B\r\n", RE_COMPANY, "B"},
      {"lone key empties", "##RE_COMPANY\r\n", RE_COMPANY, ""},
      {"further equals belong to the value", "##RE_AGENT_WEBPAGE = a=b=c\r\n", RE_AGENT_WEBPAGE, "a=b=c"},
      {"lower-case key ignored", "##re_company = x\r\n", RE_COMPANY, "before"},
      {"key without ## ignored", "RE_COMPANY = x\r\n", RE_COMPANY, "before"},
      {"tab before = ignored", "##RE_COMPANY\t= x\r\n", RE_COMPANY, "before"},
      {"comment skipped", ";##RE_COMPANY = x\r\n", RE_COMPANY, "before"},
      {"indented comment skipped", "   ;##RE_COMPANY = x\r\n", RE_COMPANY, "before"},
      {"indented key read", "   ##RE_COMPANY = x\r\n", RE_COMPANY, "x"},
      {"reading goes on after the end line", "; ----------- End of data --------------------\r\n##RE_COMPANY = x\r\n",
       RE_COMPANY, "x"},
      {"last line without line end", "##RE_COMPANY = x", RE_COMPANY, "x"},
      {"Ctrl+Z ends the data", "##RE_COMPANY = x\x1A\r\n##RE_COMPANY = y\r\n", RE_COMPANY, "x"},
      {"Ctrl+Z inside a value",
       "##RE_COMPANY = ab\x1A"
       "cd\r\n",
       RE_COMPANY, "ab"},
      {"lone LF is a character", "##RE_COMPANY = a\nb\r\n", RE_COMPANY, "a\nb"},
      {"lone CR ends a line", "##RE_COMPANY = a\r##RE_AGENT_NAME = b\r\n", RE_COMPANY, "a"},
      {"LF-only file ends lines at LF", ";x\n##RE_COMPANY = x\n", RE_COMPANY, "x"},
      {"LF-only file, last line without line end", ";x\n##RE_AGENT_NAME = y\n##RE_COMPANY = x", RE_COMPANY, "x"},
      {"LF-only file, Ctrl+Z ends the data", "##RE_COMPANY = x\x1A\n##RE_COMPANY = y\n", RE_COMPANY, "x"},
      {"one CR anywhere keeps CR line ends", ";x\n##RE_COMPANY = x\n\r\n", RE_COMPANY, "before"},
      {"tabs stay", "##RE_COMPANY = \tx\t\r\n", RE_COMPANY, "\tx\t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Listing l;
    // Both fields that the cases check start at "before", so a line the reader ignores shows as
    // that value.
    l[RE_COMPANY] = "before";
    l[RE_OBJECT_SQFT_NAME] = "before";
    ReadProjectFile(c.file, l);
    EXPECT_EQ(l[c.field], c.expected) << c.name;
  }
}

TEST(ProjectFileReader, MissingKeysKeepTheirValues) {
  Listing l;
  l[RE_OBJECT_DOP5] = "/old/pic5.jpg";
  ReadProjectFile("##RE_OBJECT_DOP1 = /new/pic1.jpg\r\n", l);
  EXPECT_EQ(l[RE_OBJECT_DOP5], "/old/pic5.jpg");
  EXPECT_EQ(l[RE_OBJECT_DOP1], "/new/pic1.jpg");
}

TEST(ProjectFileReader, ContinuationLinesOnlyFollowMultiLineFields) {
  Listing l;
  ReadProjectFile(
      "##RE_COMPANY = Acme\r\nstray line\r\n"
      "##RE_AGENT_INFORMATION = first\r\n  indented second  \r\n"
      ";*******************************************************\r\n"
      "after the rule\r\n",
      l);
  // The stray line after a single-line field is dropped rather than appended.
  EXPECT_EQ(l[RE_COMPANY], "Acme");
  // A continuation keeps its indentation and trailing spaces and is joined with CRLF. The ';***'
  // rule ends the value, so the line after it is dropped.
  EXPECT_EQ(l[RE_AGENT_INFORMATION], "first\r\n  indented second  ");
}

TEST(LoadProjectFile, RefusesShortOrMissingFiles) {
  TempDir dir;
  Listing l;
  // "##RE_COMPANY = " is 15 bytes, so 14 digits make 29 bytes and 15 digits make 30, one on each
  // side of the minimum.
  WriteBytes(dir / "29.qvt", std::string("##RE_COMPANY = 12345678901234"));
  WriteBytes(dir / "30.qvt", std::string("##RE_COMPANY = 123456789012345"));
  EXPECT_FALSE(LoadProjectFile(dir / "29.qvt", l));
  // A refused load leaves the listing as it was.
  EXPECT_EQ(l[RE_COMPANY], "");
  EXPECT_FALSE(LoadProjectFile(dir / "missing.qvt", l));
  // A folder path is refused like a missing file.
  EXPECT_FALSE(LoadProjectFile(dir.path(), l));
  EXPECT_TRUE(LoadProjectFile(dir / "30.qvt", l));
  EXPECT_EQ(l[RE_COMPANY], "123456789012345");
}

// --- Save and Load through the commands, with the fake desktop ---

TEST(ProjectFileExtensions, WrittenOnlyWhenSetBeforeTheEndLine) {
  Listing plain;
  plain[RE_HTML_COLOR] = "5";
  const std::string without = ProjectFileText(plain, {2026, 12, 13});
  // A listing without extension settings writes no DOMICRA_ text at all.
  EXPECT_EQ(without.find("DOMICRA_"), std::string::npos);

  Listing extended = plain;
  extended[Extension::SiteStyle] = "modern";
  extended[Extension::PublishTo] = "sftp://agent@example.org/www";
  const std::string with = ProjectFileText(extended, {2026, 12, 13});
  const std::string lines =
      "##RE_HTML_COLOR         = 5\r\n"
      "##DOMICRA_SITE_STYLE = modern\r\n"
      "##DOMICRA_PUBLISH_TO = sftp://agent@example.org/www\r\n"
      "; ----------- End of data --------------------\r\n";
  // The end line with its CRLF is 48 bytes, so the next check compares everything before it.
  EXPECT_NE(with.find(lines), std::string::npos) << with;
  // Everything before the extension lines is the plain file's text.
  EXPECT_EQ(with.substr(0, without.size() - 48), without.substr(0, without.size() - 48));
}

TEST(ProjectFileExtensions, ReadBackAndEndAMultiLineValue) {
  Listing written;
  written[RE_OBJECT_COMMENTS] = "two\r\nlines";
  written[Extension::SiteStyle] = "modern";
  written[Extension::SiteAddress] = "https://example.org/maple?a=b";
  written[Extension::Unbranded] = "1";
  Listing read;
  ReadProjectFile(ProjectFileText(written, {2026, 12, 13}), read);
  EXPECT_EQ(read, written);

  // An extension line right after a multi-line value is not part of that value.
  Listing l;
  // The extension line ends the comments value, and "c" after it is dropped, since the extension
  // is not a multi-line field.
  ReadProjectFile("##RE_OBJECT_COMMENTS = a\r\nb\r\n##DOMICRA_SITE_STYLE = classic\r\nc\r\n", l);
  EXPECT_EQ(l[RE_OBJECT_COMMENTS], "a\r\nb");
  EXPECT_EQ(l[Extension::SiteStyle], "classic");
  // Unknown DOMICRA_ keys change no field; they are kept to be written back (a newer version's).
  ReadProjectFile("##DOMICRA_SOMETHING_NEW = x\r\n", l);
  Listing e;
  e[RE_OBJECT_COMMENTS] = "a\r\nb";
  e[Extension::SiteStyle] = "classic";
  // The unknown line is kept whole, without its line end.
  e.unknownLines.push_back({-1, "##DOMICRA_SOMETHING_NEW = x"});
  EXPECT_EQ(l, e);
}

// A newer version's settings survive an older one's save: the lines as they were, where they were.
TEST(ProjectFileExtensions, UnknownLinesOfANewerVersionGoBackInPlace) {
  Listing base;
  base[RE_HTML_COLOR] = "2";
  base[RE_OBJECT_COMMENTS] = "one\r\ntwo";
  base[Extension::SiteStyle] = "modern";
  base[Extension::Unbranded] = "1";
  const std::string plain = ProjectFileText(base, {2026, 12, 13});
  const std::string style = "##DOMICRA_SITE_STYLE = modern\r\n", unbranded = "##DOMICRA_UNBRANDED = 1\r\n",
                    end = "; ----------- End of data";
  // Inserts lines before the first occurrence of a marker, and fails the test if the marker is
  // missing.
  auto insertBefore = [](std::string text, const std::string& before, const std::string& lines) {
    size_t at = text.find(before);
    EXPECT_NE(at, std::string::npos) << before;
    return text.insert(at, lines);
  };
  // The cases put unknown lines first, between known ones, last with indentation and no value, and
  // several in two places. Their spacing and a byte above 127 must come back unchanged.
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"first", insertBefore(plain, style, "##DOMICRA_ZEBRA = 1\r\n")},
      {"between", insertBefore(plain, unbranded, "##DOMICRA_NEW_THING=  spaced value  \r\n")},
      {"last, indented, no value", insertBefore(plain, end, "   ##DOMICRA_LAST\r\n")},
      {"several", insertBefore(insertBefore(plain, unbranded, "##DOMICRA_B = 2\r\n##DOMICRA_A = \x80 1\r\n"),
                               end, "##DOMICRA_C = 3\r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Listing l;
    ReadProjectFile(c.file, l);
    EXPECT_FALSE(l.unknownLines.empty());
    EXPECT_EQ(l.values, base.values);
    EXPECT_EQ(l.extensions, base.extensions);
    // Writing back reproduces the input byte for byte, unknown lines included.
    EXPECT_EQ(ProjectFileText(l, {2026, 12, 13}), c.file);
    // A setting taken out around them leaves them in their order, and the file reads back the same.
    l[Extension::Unbranded].clear();
    // Clearing Unbranded removes its line, and the unknown lines keep their order around it.
    const std::string changed = ProjectFileText(l, {2026, 12, 13});
    EXPECT_EQ(changed.find(unbranded), std::string::npos);
    Listing again;
    ReadProjectFile(changed, again);
    ASSERT_EQ(again.unknownLines.size(), l.unknownLines.size());
    for (size_t k = 0; k < l.unknownLines.size(); ++k) EXPECT_EQ(again.unknownLines[k].text, l.unknownLines[k].text);
    EXPECT_EQ(ProjectFileText(again, {2026, 12, 13}), changed);
  }

  // Reading another file replaces them; inside a multi-line value such a line is the value's text.
  Listing l;
  ReadProjectFile(cases[0].file, l);
  // This file has no unknown line, so the ones from the first read are dropped. An unknown
  // DOMICRA_ line after a multi-line value is taken as that value's text, and the next known key
  // ends it.
  ReadProjectFile("##RE_OBJECT_COMMENTS = a\r\n##DOMICRA_X = 1\r\n##RE_OBJECT_MLS = 2\r\n", l);
  EXPECT_TRUE(l.unknownLines.empty());
  EXPECT_EQ(l[RE_OBJECT_COMMENTS], "a\r\n##DOMICRA_X = 1");
  // Nothing of them in a file that had none.
  EXPECT_EQ(ProjectFileText(base, {2026, 12, 13}), plain);
}
