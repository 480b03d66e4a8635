// The modern page's own texts (headings, buttons, the calculator's messages, alt texts) in the
// languages the page offers. "{}" marks where a value goes. UTF-8.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "site/modern/extras.h"

namespace domicra::site::modern {

struct Words {
  std::string_view lang;
  std::string_view propertyForSale, theProperty, skip, sections;
  std::string_view photos, facts, description, calculator, areaAndPlan, virtualTour, agent, openHouse, share;
  std::string_view selectTop, selectPhoto, enlargePhoto, photoOf;
  std::string_view price, type, yearBuilt, interior, site, noDescription;
  std::string_view mortgage, priceIn, rate, down, downHint, term, termHint, enterFirst, note;
  // The script's messages: every box empty, rate above 100, term, down payment above the price,
  // the result with its three amounts.
  std::string_view enterAll, rateTooHigh, termRange, downTooHigh, monthly;
  std::string_view areaMap, area, floorPlan, plan, enlargeArea, enlargePlan;
  std::string_view takeTour, playTour, tourFrame;
  std::string_view agentPhoto, photoOfPerson, callOffice, callDirect, emailTo, visitWeb, fax;
  std::string_view enlarged, previous, next, close, zoomIn, zoomOut;
  std::string_view addToCalendar, timeRange;
  std::array<std::string_view, 7> weekdays;    // Sunday first
  std::array<std::string_view, 12> months;
  std::string_view dateForm;                   // W weekday, D day, M month, Y year as the language writes them
  std::string_view shareButton, copyLink, linkCopied, shareByEmail, shareOn, shareMessage;
  std::string_view viewOnMap;
  std::string_view contactAgent, call, text, email;
  std::string_view flyer, scanQr;
};

const Words& WordsFor(Language language);

// text with each "{}" replaced by the next value.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> values);

// "Saturday, December 19, 2026" in the language.
std::string DayText(const Words& w, const OpenHouse& h);
// "13:00–16:00" (en: "1:00 PM–4:00 PM").
std::string TimeText(const Words& w, const OpenHouse& h);

}  // namespace domicra::site::modern
