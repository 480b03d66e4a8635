/*
 * Parses page lines once into one text buffer and a list of pieces, each a run of literal text
 * followed by at most one insertion, then writes them into a PageWriter's buffer by copying the
 * runs and appending each insertion's value from the listing or the page values. For each
 * insertion the parser records whether it stands between tags, inside a quoted attribute or inside
 * an href or src value, and the writer escapes the inserted text to match. A block with no
 * insertion at all is copied as one span. The free helpers carry out the trim, bare, less-% and
 * escaping rules.
 */
#include "site/page_text.h"

#include <stdexcept>

#include "site/site_rules.h"

namespace domicra::site {

// Only ' ' counts as a space here: tabs and line ends are kept, and a text of spaces alone gives
// an empty view.
std::string_view TrimView(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return text.substr(begin, end - begin);
}

// Folds only the text's ASCII capitals, so lowerPrefix must be given in lower case; a text shorter
// than the prefix never matches.
static bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (size_t i = 0; i < lowerPrefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerPrefix[i]) return false;
  }
  return true;
}

void AppendBare(std::string& out, std::string_view text) {
  // Lower-casing first and then removing "http://" is the same as removing it in any case.
  while (StartsWithIgnoringAsciiCase(text, "http://")) text.remove_prefix(7);
  size_t at = out.size();
  out.append(text);
  for (size_t i = at; i < out.size(); ++i)
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
}

std::string_view WithoutTrailingPercent(std::string_view text) {
  while (!text.empty() && text.back() == '%') text.remove_suffix(1);
  return text;
}

// When nothing needs escaping nothing is copied; otherwise the tail from the first such character
// is copied out, out is cut there and the tail is written back with replacements. A tail a"b>c
// becomes a&quot;b&gt;c, or a%22b%3Ec for an address.
void EscapeAttributeTail(std::string& out, std::size_t from, bool address) {
  size_t at = out.find_first_of("\"<>", from);
  if (at == std::string::npos) return;
  std::string escaped(out, at);
  out.resize(at);
  for (char c : escaped) {
    switch (c) {
      case '"': out += address ? "%22" : "&quot;"; break;
      case '<': out += address ? "%3C" : "&lt;"; break;
      case '>': out += address ? "%3E" : "&gt;"; break;
      default: out += c;
    }
  }
}

// Both offset tables take one entry per line before its pieces are added, and a final entry after
// the loop, so line i runs from entry i up to entry i + 1.
PageLines::PageLines(std::initializer_list<std::string_view> lines, BlockKind kind) {
  for (std::string_view line : lines) {
    lineStart_.push_back(static_cast<std::uint32_t>(pieces_.size()));
    lineText_.push_back(static_cast<std::uint32_t>(text_.size()));
    if (kind == BlockKind::Verbatim) {
      pieces_.push_back({static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(line.size())});
      text_.append(line);
    } else {
      Parse(line);
    }
    // The line end belongs to the line's last piece of text.
    if (pieces_.back().insert != Insert::None) pieces_.push_back({static_cast<std::uint32_t>(text_.size()), 0});
    // A piece's text is written before its insertion, so the CR LF added to the last piece's
    // length lands after everything on the line; the empty piece pushed above serves lines that
    // end in an insertion.
    text_.append("\r\n");
    pieces_.back().length += 2;
  }
  lineStart_.push_back(static_cast<std::uint32_t>(pieces_.size()));
  lineText_.push_back(static_cast<std::uint32_t>(text_.size()));
}

void PageLines::Parse(std::string_view line) {
  // Quotes are counted from the line's start: an odd count before an insertion puts it inside an
  // attribute value (the page lines never quote text between tags).
  Context context = Context::Text;
  // Each call adds one piece for the text and walks its quotes, so context carries across the
  // pieces of one line: an opening quote whose preceding text, spaces dropped, ends in href= or
  // src= in any case starts an Address, any other opening quote an Attribute, and the next quote
  // returns to Text.
  auto addText = [&](std::string_view text) {
    pieces_.push_back({static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(text.size())});
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '"') continue;
      if (context != Context::Text) {
        context = Context::Text;
        continue;
      }
      std::string_view before = text.substr(0, i);
      while (!before.empty() && before.back() == ' ') before.remove_suffix(1);
      auto endsWith = [&](std::string_view name) {
        if (before.size() < name.size()) return false;
        for (size_t k = 0; k < name.size(); ++k) {
          char c = before[before.size() - name.size() + k];
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
          if (c != name[k]) return false;
        }
        return true;
      };
      context = endsWith("href=") || endsWith("src=") ? Context::Address : Context::Attribute;
    }
    text_.append(text);
  };
  while (true) {
    size_t open = line.find('{');
    if (open == std::string_view::npos) {
      addText(line);
      return;
    }
    size_t close = line.find('}', open);
    // A '{' with no later '}' throws, as does a name that is neither a page value nor a known
    // field key; since the blocks are function-local statics, this happens on the first call of
    // the function that holds the block.
    if (close == std::string_view::npos) throw std::logic_error("unclosed insertion in page line");
    addText(line.substr(0, open));
    // The insertion goes on the piece just added for the text before the '{', with the context
    // reached at the end of that text.
    Piece& piece = pieces_.back();
    piece.context = context;
    std::string_view name = line.substr(open + 1, close - open - 1);
    auto field = [&](std::string_view key) {
      auto id = FieldByKey(key);
      if (!id) throw std::logic_error("unknown field in page line: " + std::string(key));
      return *id;
    };
    struct Named {
      std::string_view name;
      Insert insert;
    };
    static constexpr Named kValues[] = {
        {"PageBgColor", Insert::PageBgColor},       {"MainPageName", Insert::MainPageName},
        {"PageTitle", Insert::PageTitle},           {"PageHeading", Insert::PageHeading},
        {"SectionHeading", Insert::SectionHeading}, {"SectionPicture", Insert::SectionPicture},
        {"SectionComment", Insert::SectionComment},
    };
    // Page-value names match exactly and case-sensitively; any other name is a field key after a
    // "trim ", "bare " or "ext " prefix or a " less %" suffix is taken off, so
    // "RE_OBJECT_DOWNPAYMENT less %" reads RE_OBJECT_DOWNPAYMENT.
    for (const Named& v : kValues)
      if (name == v.name) piece.insert = v.insert;
    if (piece.insert == Insert::None) {
      if (name.starts_with("trim ")) {
        piece.insert = Insert::Trim;
        piece.field = field(name.substr(5));
      } else if (name.starts_with("bare ")) {
        piece.insert = Insert::Bare;
        piece.field = field(name.substr(5));
      } else if (name.starts_with("ext ")) {
        piece.insert = Insert::Ext;
        piece.field = field(name.substr(4));
      } else if (name.ends_with(" less %")) {
        piece.insert = Insert::LessPercent;
        piece.field = field(name.substr(0, name.size() - 7));
      } else {
        piece.insert = Insert::Field;
        piece.field = field(name);
      }
    }
    hasInsertions_ = true;
    line.remove_prefix(close + 1);
    // A line that ends right after an insertion leaves no text piece here; the constructor adds
    // the empty one that carries the line end.
    if (line.empty()) return;
  }
}

// Escaping covers only what this insertion appended, from the buffer size taken before it, never
// the page's own markup.
void PageLines::AppendInsertion(PageWriter& w, const Piece& piece) const {
  std::string& out = w.out;
  const size_t start = out.size();
  AppendRaw(w, piece);
  if (piece.context != Context::Text) EscapeAttributeTail(out, start, piece.context == Context::Address);
}

void PageLines::AppendRaw(PageWriter& w, const Piece& piece) const {
  std::string& out = w.out;
  const PageValues& v = w.values;
  switch (piece.insert) {
    case Insert::None: break;
    case Insert::Field: out.append(w.listing[piece.field]); break;
    case Insert::Trim: out.append(TrimView(w.listing[piece.field])); break;
    case Insert::Bare: {
      // A secure address keeps its own scheme: no "http://" goes before "https://".
      size_t before = out.size();
      AppendBare(out, w.listing[piece.field]);
      std::string_view added(out.data() + before, out.size() - before);
      if (added.starts_with("https://") && std::string_view(out.data(), before).ends_with("http://"))
        out.erase(before - 7, 7);
      break;
    }
    case Insert::LessPercent: out.append(WithoutTrailingPercent(w.listing[piece.field])); break;
    case Insert::Ext: out.append(PictureExt(w.listing[piece.field])); break;
    case Insert::PageBgColor: out.append(v.pageBgColor); break;
    case Insert::MainPageName: out.append(v.mainPageName); break;
    case Insert::PageTitle: out.append(v.pageTitle); break;
    case Insert::PageHeading: out.append(v.pageHeading); break;
    case Insert::SectionHeading: out.append(v.sectionHeading); break;
    case Insert::SectionPicture: out.append(v.sectionPicture); break;
    case Insert::SectionComment: out.append(v.sectionComment); break;
  }
}

// first and last count from 1 and are both included; when last is size(), to indexes the closing
// entry of lineText_ and lineStart_, so the whole block is in range.
void PageLines::Write(PageWriter& w, int first, int last) const {
  if (first < 1 || last > size() || first > last) throw std::logic_error("page line out of range");
  const auto from = static_cast<std::size_t>(first - 1), to = static_cast<std::size_t>(last);
  if (!hasInsertions_) {
    w.out.append(text_, lineText_[from], lineText_[to] - lineText_[from]);
    return;
  }
  const char* text = text_.data();
  for (std::uint32_t i = lineStart_[from]; i < lineStart_[to]; ++i) {
    const Piece& piece = pieces_[i];
    w.out.append(text + piece.offset, piece.length);
    if (piece.insert != Insert::None) AppendInsertion(w, piece);
  }
}

}  // namespace domicra::site
