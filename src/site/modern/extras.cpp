/*
 * Reads and checks the modern page's extra listing settings (open-house intervals, a tour video
 * address, map coordinates and the page language), and writes one open house as a calendar file.
 * Each setting's parser returns nullopt with a reason on bad input. ExtraSetting picks the parser
 * by extension and turns the parsed value back into the text the project stores. OpenHousesOf and
 * LanguageOf read that stored text and fall back to no open houses or English. Open houses are
 * ordered through their fixed-width start and end texts, so sorting and the stored form agree.
 * CalendarText builds its lines through escaping and 75-octet folding.
 */
#include "site/modern/extras.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "address/address.h"
#include "platform/cp1252.h"
#include "platform/text.h"

namespace domicra::site::modern {

namespace {

// Reads exactly count ASCII digits starting at at. Returns false, leaving *value untouched, when
// the text is too short or a character is not a digit. Counts here are at most 4, so the int
// cannot overflow.
bool Digits(std::string_view s, size_t at, size_t count, int* value) {
  if (at + count > s.size()) return false;
  int v = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  *value = v;
  return true;
}

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A fixed layout check: the text is 22 characters, with separators at offsets 4, 7, 10, 13, 16 and
// 19, as in "2026-12-19T13:00/16:00". A lower-case t is also accepted.
std::optional<OpenHouse> ParseOne(std::string_view s) {
  // YYYY-MM-DDTHH:MM/HH:MM
  if (s.size() != 22 || s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != 't') || s[13] != ':' ||
      s[16] != '/' || s[19] != ':')
    return std::nullopt;
  OpenHouse h;
  if (!Digits(s, 0, 4, &h.year) || !Digits(s, 5, 2, &h.month) || !Digits(s, 8, 2, &h.day) ||
      !Digits(s, 11, 2, &h.startHour) || !Digits(s, 14, 2, &h.startMinute) || !Digits(s, 17, 2, &h.endHour) ||
      !Digits(s, 20, 2, &h.endMinute))
    return std::nullopt;
  using namespace std::chrono;
  // ok() rejects impossible days such as February 30, and years before 1900 are refused as well.
  const year_month_day ymd{year{h.year}, month{static_cast<unsigned>(h.month)}, day{static_cast<unsigned>(h.day)}};
  if (!ymd.ok() || h.year < 1900) return std::nullopt;
  if (h.startHour > 23 || h.endHour > 23 || h.startMinute > 59 || h.endMinute > 59) return std::nullopt;
  // Compares minutes since midnight. For 13:00/13:00 both sides are 780, so it fails, and a span
  // that crosses midnight fails too.
  if (h.endHour * 60 + h.endMinute <= h.startHour * 60 + h.startMinute) return std::nullopt;
  return h;
}

std::string Two(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

std::string DateText(const OpenHouse& h) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", h.year, h.month, h.day);
  return buf;
}

// Every field is zero-padded to a fixed width, so comparing the joined texts orders houses by
// date, then start, then end.
bool Before(const OpenHouse& a, const OpenHouse& b) { return StartText(a) + EndText(a) < StartText(b) + EndText(b); }

// TEXT value escaping of RFC 5545 3.3.11.
std::string IcsEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Backslash, semicolon and comma get a backslash. LF becomes the two characters \n and CR is
    // dropped, so CR LF yields one \n. Other control bytes, tab included, become a space. Bytes at
    // or above 0x80 pass through unchanged.
    if (c == '\\' || c == ';' || c == ',') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      continue;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// One content line folded at 75 octets, never inside a UTF-8 sequence.
void AppendLine(std::string& out, const std::string& line) {
  // The first physical line holds 75 octets and each continuation holds 74 plus its leading space.
  // Example: 160 ASCII octets come out as 75, 74 and 11.
  size_t at = 0, limit = 75;
  while (line.size() - at > limit) {
    // Steps the cut back over UTF-8 continuation bytes (10xxxxxx), so a multi-byte character stays
    // on one line.
    size_t cut = at + limit;
    while (cut > at && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out.append(line, at, cut - at);
    out += "\r\n ";
    at = cut;
    limit = 74;  // the leading space counts
  }
  out.append(line, at, std::string::npos);
  out += "\r\n";
}

}  // namespace

std::optional<std::vector<OpenHouse>> ParseOpenHouses(std::string_view text, std::string* reason) {
  std::vector<OpenHouse> houses;
  // Text that is empty after trimming yields an empty list, not an error.
  text = TrimView(text);
  if (text.empty()) return houses;
  size_t start = 0;
  int n = 0;
  // Parts are split at each ";". A trailing ";" leaves an empty part that fails ParseOne, so the
  // whole text is refused.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    std::string_view part = TrimView(text.substr(start, end == std::string_view::npos ? std::string_view::npos
                                                                                       : end - start));
    ++n;
    // The count is checked before parsing, so a fifth part is refused even when it is valid.
    if (n > kMaxOpenHouses) {
      if (reason) *reason = "at most " + std::to_string(kMaxOpenHouses) + " open houses";
      return std::nullopt;
    }
    auto one = ParseOne(part);
    if (!one) {
      if (reason)
        *reason = "open house " + std::to_string(n) + " is not a day with a start and a later end time of the form "
                  "YYYY-MM-DDTHH:MM/HH:MM";
      return std::nullopt;
    }
    houses.push_back(*one);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // The result is sorted whatever the input order.
  std::sort(houses.begin(), houses.end(), Before);
  return houses;
}

std::string StartText(const OpenHouse& h) { return DateText(h) + "T" + Two(h.startHour) + ":" + Two(h.startMinute); }
std::string EndText(const OpenHouse& h) { return DateText(h) + "T" + Two(h.endHour) + ":" + Two(h.endMinute); }

std::string OpenHouseSetting(const std::vector<OpenHouse>& houses) {
  std::vector<OpenHouse> sorted = houses;
  std::sort(sorted.begin(), sorted.end(), Before);
  std::string out;
  for (const OpenHouse& h : sorted) {
    if (!out.empty()) out += "; ";
    // The end repeats only the time, because both times fall on one day: "2026-12-19T13:00/16:00",
    // with entries joined by "; ".
    out += StartText(h) + "/" + Two(h.endHour) + ":" + Two(h.endMinute);
  }
  return out;
}

int Weekday(const OpenHouse& h) {
  using namespace std::chrono;
  const sys_days d{year{h.year} / month{static_cast<unsigned>(h.month)} / day{static_cast<unsigned>(h.day)}};
  // c_encoding numbers Sunday as 0 and Saturday as 6.
  return static_cast<int>(weekday{d}.c_encoding());
}

std::optional<std::string> TourAddress(std::string_view cp1252, std::string* reason) {
  // The text is trimmed, converted from Windows-1252 to UTF-8 and checked for tour use. The
  // parser's own text is what comes back.
  std::string text = Trim(std::string(cp1252));
  auto parsed = address::ParseWebAddress(Cp1252ToUtf8(text), address::WebUse::Tour, reason);
  if (!parsed) return std::nullopt;
  return parsed->text;
}

std::string TourEmbedAddress(const std::string& ascii) {
  // The parser keeps no query, so YouTube's watch?v= form cannot come; its short and embed forms can.
  auto after = [&](std::string_view prefix) -> std::string {
    // Gives an empty string when ascii does not start with prefix, which makes the loops below
    // skip that prefix.
    return ascii.rfind(prefix, 0) == 0 ? ascii.substr(prefix.size()) : std::string();
  };
  auto id = [](std::string s) {
    size_t end = s.find_first_of("/?#");
    if (end != std::string::npos) s.resize(end);
    return s;
  };
  for (std::string_view p : {"https://youtu.be/", "https://www.youtube.com/shorts/", "https://youtube.com/shorts/"})
    if (std::string rest = id(after(p)); !rest.empty()) return "https://www.youtube-nocookie.com/embed/" + rest;
  for (std::string_view p : {"https://vimeo.com/", "https://www.vimeo.com/"}) {
    std::string rest = id(after(p));
    // Video ids on this service must be all digits. Its other addresses, and any address matching
    // no prefix, come back unchanged.
    if (!rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos)
      return "https://player.vimeo.com/video/" + rest;
  }
  return ascii;
}

std::optional<GeoPoint> ParseGeo(std::string_view text, std::string* reason) {
  auto fail = [&](const char* why) -> std::optional<GeoPoint> {
    if (reason) *reason = why;
    return std::nullopt;
  };
  text = TrimView(text);
  size_t comma = text.find(',');
  // A comma must separate the two numbers. Texts over 64 characters are refused before any
  // parsing.
  if (comma == std::string_view::npos || text.size() > 64)
    return fail("coordinates are two decimal numbers, latitude,longitude (e.g. 52.5163,13.3777)");
  auto number = [](std::string_view s, double* v) {
    s = TrimView(s);
    if (s.empty() || s.size() > 24) return false;
    // One leading plus is allowed. The character filter refuses exponents and letters, so
    // from_chars sees only plain decimals. It must also consume the whole part.
    if (s.front() == '+') s.remove_prefix(1);
    for (char c : s)
      if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), *v);
    return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(*v);
  };
  GeoPoint g;
  if (!number(text.substr(0, comma), &g.latitude) || !number(text.substr(comma + 1), &g.longitude))
    return fail("coordinates are two decimal numbers, latitude,longitude (e.g. 52.5163,13.3777)");
  if (g.latitude < -90 || g.latitude > 90) return fail("the latitude is not within -90 and 90");
  if (g.longitude < -180 || g.longitude > 180) return fail("the longitude is not within -180 and 180");
  // Prints six decimals, then drops trailing zeros and a bare point. 52.51630 gives "52.5163" and
  // 13.0 gives "13". -0.0000001 prints as "-0.000000", is trimmed to "-0", and is then written
  // "0".
  auto form = [](double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
  };
  g.text = form(g.latitude) + "," + form(g.longitude);
  return g;
}

std::optional<Language> ParseLanguage(std::string_view text) {
  std::string t = AsciiLower(Trim(std::string(text)));
  if (t == "en") return Language::En;
  if (t == "de") return Language::De;
  if (t == "es") return Language::Es;
  if (t == "fr") return Language::Fr;
  return std::nullopt;
}

std::string_view LanguageCode(Language language) {
  switch (language) {
    case Language::De: return "de";
    case Language::Es: return "es";
    case Language::Fr: return "fr";
    case Language::En: break;
  }
  return "en";
}

std::vector<OpenHouse> OpenHousesOf(const Listing& listing) {
  // A stored value that no longer parses gives no open houses rather than an error.
  return ParseOpenHouses(listing[Extension::OpenHouse], nullptr).value_or(std::vector<OpenHouse>{});
}

Language LanguageOf(const Listing& listing) {
  return ParseLanguage(listing[Extension::SiteLanguage]).value_or(Language::En);
}

std::string CalendarText(const OpenHouse& h, const CalendarEvent& e) {
  // Seconds are fixed at 00 and there is no trailing Z, so both times are floating local times on
  // the house's own day.
  auto compact = [&](int hour, int minute) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d00", h.year, h.month, h.day, hour, minute);
    return std::string(buf);
  };
  std::string out;
  AppendLine(out, "BEGIN:VCALENDAR");
  AppendLine(out, "VERSION:2.0");
  AppendLine(out, "PRODID:-//Domicra//Listing page//EN");
  AppendLine(out, "CALSCALE:GREGORIAN");
  AppendLine(out, "METHOD:PUBLISH");
  AppendLine(out, "BEGIN:VEVENT");
  // uid, stamp and url go in unescaped; only the free texts pass through IcsEscape.
  AppendLine(out, "UID:" + e.uid);
  AppendLine(out, "DTSTAMP:" + e.stamp);
  AppendLine(out, "DTSTART:" + compact(h.startHour, h.startMinute));
  AppendLine(out, "DTEND:" + compact(h.endHour, h.endMinute));
  AppendLine(out, "SUMMARY:" + IcsEscape(e.summary));
  // Optional properties are written only when they are non-empty.
  if (!e.location.empty()) AppendLine(out, "LOCATION:" + IcsEscape(e.location));
  if (!e.description.empty()) AppendLine(out, "DESCRIPTION:" + IcsEscape(e.description));
  if (!e.url.empty()) AppendLine(out, "URL:" + e.url);
  AppendLine(out, "END:VEVENT");
  AppendLine(out, "END:VCALENDAR");
  return out;
}

std::string CalendarFileName(int n) { return "open-house-" + std::to_string(n) + ".ics"; }

std::optional<std::string> ExtraSetting(Extension e, std::string_view cp1252, std::string* reason) {
  const std::string text = Trim(std::string(cp1252));
  // For every extension, a value that is empty after trimming means none.
  if (text.empty()) return std::string();
  switch (e) {
    case Extension::OpenHouse: {
      auto houses = ParseOpenHouses(text, reason);
      if (!houses) return std::nullopt;
      return OpenHouseSetting(*houses);
    }
    case Extension::TourUrl: return TourAddress(text, reason);
    case Extension::Geo: {
      auto geo = ParseGeo(text, reason);
      if (!geo) return std::nullopt;
      return geo->text;
    }
    case Extension::SiteLanguage: {
      auto language = ParseLanguage(text);
      if (!language) {
        if (reason) *reason = "the page's language is en, de, es or fr";
        return std::nullopt;
      }
      return std::string(LanguageCode(*language));
    }
    // Settings outside the extras come back as given, not even trimmed.
    default: return std::string(cp1252);
  }
}

}  // namespace domicra::site::modern
