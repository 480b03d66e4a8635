// The six pages of a site. Each appends its lines to out, ready to be written in one piece.
#pragma once

#include <string>

#include "listing/listing.h"
#include "site/page_text.h"

namespace domicra::site {

// The label fields that the main page fills with their defaults when they are blank, in order.
inline constexpr FieldId kMainPageDefaultLabels[] = {
    RE_OBJECT_BEDROOMS_NAME, RE_OBJECT_BATHROOMS_NAME, RE_OBJECT_MLS_NAME,    RE_OBJECT_FIREPLACE_NAME,
    RE_OBJECT_ROOF_NAME,     RE_OBJECT_LOTSIZE_NAME,   RE_OBJECT_HEAT_NAME,   RE_OBJECT_SQFT_NAME,
    RE_OBJECT_GARAGE_NAME,   RE_OBJECT_EXTERIOR_NAME,  RE_OBJECT_FLOORS_NAME,
};

// site: the page values shared by every page ({PageBgColor} and {MainPageName}).
// The main page sets every blank label field of the listing to its default while it is written.
void MainPageText(std::string& out, Listing& listing, const PageValues& site);
void CalculatorPageText(std::string& out, const Listing& listing, const PageValues& site);
void RealtorPageText(std::string& out, const Listing& listing, const PageValues& site);
// Sections for the pictures that exist, tested on the source paths while the page is written.
void GalleryPageText(std::string& out, const Listing& listing, const PageValues& site);
// The page of the area picture (with the listing's comments) or of the plan (with its facts).
enum class PicturePage { Area, Plan };
void PicturePageText(std::string& out, const Listing& listing, const PageValues& site, PicturePage page);

}  // namespace domicra::site
