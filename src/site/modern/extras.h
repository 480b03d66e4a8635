// The modern page's listing extras: open houses, the tour address, coordinates and the page's
// language, read from their extension lines; and the calendar file of an open house.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/listing.h"

namespace domicra::site::modern {

// One open house: a day and a start and end time on it, local time.
struct OpenHouse {
  int year = 0, month = 0, day = 0;
  int startHour = 0, startMinute = 0, endHour = 0, endMinute = 0;
  bool operator==(const OpenHouse&) const = default;
};

inline constexpr int kMaxOpenHouses = 4;

// "YYYY-MM-DDTHH:MM/HH:MM" intervals separated by ";" (spaces around them allowed), at most four,
// each a real day with an end after its start. nullopt with the reason for anything else; an
// empty text is no open house.
std::optional<std::vector<OpenHouse>> ParseOpenHouses(std::string_view text, std::string* reason);
// The setting's text: intervals sorted, separated by "; ".
std::string OpenHouseSetting(const std::vector<OpenHouse>& houses);
// "2026-12-19T13:00" and "2026-12-19T16:00".
std::string StartText(const OpenHouse& h);
std::string EndText(const OpenHouse& h);
// 0 Sunday .. 6 Saturday.
int Weekday(const OpenHouse& h);

// The tour or video address: https:// only, as the shared address parser reads it (ASCII).
std::optional<std::string> TourAddress(std::string_view cp1252, std::string* reason);
// The address to embed in a frame: a YouTube or Vimeo page address becomes its player's address.
std::string TourEmbedAddress(const std::string& ascii);

struct GeoPoint {
  double latitude = 0, longitude = 0;
  std::string text;  // "lat,lon" as the page writes it (up to six decimals)
};
// "lat,lon" in decimal degrees (a point as decimal mark, spaces allowed), within -90..90 and -180..180.
std::optional<GeoPoint> ParseGeo(std::string_view text, std::string* reason);

enum class Language { En, De, Es, Fr };
// "en", "de", "es" or "fr" (any case, trimmed); nullopt for others.
std::optional<Language> ParseLanguage(std::string_view text);
std::string_view LanguageCode(Language language);

// The page's choices from the listing's settings: those that do not read are left out.
std::vector<OpenHouse> OpenHousesOf(const Listing& listing);
Language LanguageOf(const Listing& listing);

// The calendar file of one open house (RFC 5545, CR LF lines folded at 75 octets): a floating
// local time, the listing's name and address, the page's address when known. stamp is the
// DTSTAMP, "YYYYMMDDTHHMMSSZ". All texts UTF-8.
struct CalendarEvent {
  std::string uid;       // unique and stable for the listing and the date
  std::string summary;   // "Open house: Maple Grove Lane 1428"
  std::string location;  // the address, may be empty
  std::string url;       // the page, may be empty
  std::string description;
  std::string stamp;
};
std::string CalendarText(const OpenHouse& house, const CalendarEvent& event);
// The file name of the n-th open house (1..4): "open-house-N.ics".
std::string CalendarFileName(int n);

// A value for one of the extras' settings (open houses, tour, coordinates, language), Windows-1252,
// in the form the project keeps: empty for none; nullopt with the reason when it does not read.
// Other settings come back as they are.
std::optional<std::string> ExtraSetting(Extension e, std::string_view cp1252, std::string* reason);

}  // namespace domicra::site::modern
