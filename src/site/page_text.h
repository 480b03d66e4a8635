// Page text: blocks of page lines with insertions in braces, written with CR LF after every line.
//
// An insertion is one of: a field key ({RE_OBJECT_PRICE}, the field unchanged), {trim KEY} (leading
// and trailing spaces removed), {bare KEY} (ASCII capitals made small, every leading "http://"
// removed), {KEY less %} (trailing "%" removed), {ext KEY} (PictureExt of the path), or one of the
// page values {PageBgColor}, {MainPageName}, {PageTitle}, {PageHeading}, {SectionHeading},
// {SectionPicture}, {SectionComment}. Text between tags is inserted as typed (agents write their
// own HTML there); an insertion inside a quoted attribute value cannot end it: '"', '<' and '>'
// become entities, or %22, %3C and %3E in an href or src address. Style-sheet and script blocks
// are verbatim: their braces stand for themselves.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "listing/listing.h"

namespace domicra::site {

// Texts that a page gives for its insertions.
struct PageValues {
  std::string_view pageBgColor;
  std::string_view mainPageName;
  std::string_view pageTitle;
  std::string_view pageHeading;
  std::string_view sectionHeading;
  std::string_view sectionPicture;
  std::string_view sectionComment;
  // Whether each picture of the listing exists (in the order of kImageSlotFields), found once by
  // the run; null when each page looks for itself.
  const std::array<bool, 9>* picturesPresent = nullptr;
};

// Appends page lines to one buffer; the page file is written from it in one piece.
struct PageWriter {
  std::string& out;
  const Listing& listing;
  PageValues values;
};

enum class BlockKind { Notation, Verbatim };

// A block of page lines, parsed once. The lines must outlive the block (string literals).
class PageLines {
 public:
  PageLines(std::initializer_list<std::string_view> lines, BlockKind kind = BlockKind::Notation);

  int size() const { return static_cast<int>(lineStart_.size()) - 1; }
  // Writes every line.
  void Write(PageWriter& w) const { Write(w, 1, size()); }

 private:
  // Writes lines first..last, counted from 1, both included.
  void Write(PageWriter& w, int first, int last) const;

  enum class Insert : std::uint8_t {
    None,
    Field,
    Trim,
    Bare,
    LessPercent,
    Ext,
    PageBgColor,
    MainPageName,
    PageTitle,
    PageHeading,
    SectionHeading,
    SectionPicture,
    SectionComment,
  };
  // Where an insertion stands: between tags, inside a quoted attribute value, or inside an
  // href or src address.
  enum class Context : std::uint8_t { Text, Attribute, Address };
  // Text of text_, then an insertion (or none). The last piece of a line carries its CR LF.
  struct Piece {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    Insert insert = Insert::None;
    Context context = Context::Text;
    FieldId field = RE_COMPANY;
  };
  void Parse(std::string_view line);
  void AppendInsertion(PageWriter& w, const Piece& piece) const;
  void AppendRaw(PageWriter& w, const Piece& piece) const;

  std::string text_;  // every line's text with its CR LF, insertions left out
  std::vector<Piece> pieces_;
  std::vector<std::uint32_t> lineStart_;  // first piece of each line, then the end
  std::vector<std::uint32_t> lineText_;   // where each line's text starts in text_, then the end
  bool hasInsertions_ = false;
};

// Insertion rules, usable on their own.
std::string_view TrimView(std::string_view text);
// Appends {bare TEXT}.
void AppendBare(std::string& out, std::string_view text);
// Replaces '"', '<' and '>' in out from position `from` on: by entities, or for an address by
// their %-codes.
void EscapeAttributeTail(std::string& out, std::size_t from, bool address);
// Text without its trailing "%" characters.
std::string_view WithoutTrailingPercent(std::string_view text);

}  // namespace domicra::site
