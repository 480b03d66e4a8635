// The flyer tests' listing and its pictures, and the PDF read back with poppler's tools.
#pragma once

#include <vips/vips.h>

#include <filesystem>
#include <string>
#include <vector>

#include "listing/listing.h"
#include "support/run_process.h"
#include "support/sample_listing.h"
#include "support/vips_picture.h"

namespace domicra::testing {

// A filled listing whose pictures are relative paths under pics/.
inline Listing SampleListing() {
  return ListingWith({
      {RE_COMPANY, "Oak Lane Homes"},
      {RE_AGENT_NAME, "Dana Whitfield"},
      {RE_AGENT_PHOTO, "pics/agent.jpg"},
      {RE_AGENT_EMAIL, "dana@example.org"},
      {RE_AGENT_WEBPAGE, "www.example.org"},
      {RE_AGENT_OFFICE_PHONE, "(555) 010-2000"},
      {RE_AGENT_DIRECT_PHONE, "(555) 010-2001"},
      {RE_OBJECT_NAME, "Brick cottage by the river"},
      {RE_OBJECT_ADDRESS, "17 Quarry Road, Millbrook"},
      {RE_OBJECT_TYPE, "Cottage"},
      {RE_OBJECT_PRICE, "312,500"},
      {RE_OBJECT_MLS, "MB-7781"},
      {RE_OBJECT_BEDROOMS, "3"},
      {RE_OBJECT_BATHROOMS, "2"},
      {RE_OBJECT_SQFT, "1,640"},
      {RE_OBJECT_LOTSIZE, "0.4 acres"},
      {RE_OBJECT_YEAR_BUILD, "1931"},
      {RE_OBJECT_GARAGE, "Detached"},
      {RE_OBJECT_GARAGE_NAME, " Carport"},
      {RE_OBJECT_HEAT, "Heat pump"},
      {RE_OBJECT_COMMENTS, "Sunny rooms and a garden down to the water.\r\nOpen house Sunday 2 to 5."},
      {RE_OBJECT_TITLEIMAGE, "pics/title.jpg"},
      {RE_OBJECT_DOP1, "pics/a1.jpg"},
      {RE_OBJECT_DOP_NAME1, "Kitchen"},
      {RE_OBJECT_DOP2, "pics/a2.jpg"},
      {RE_OBJECT_DOP_NAME2, "Porch"},
      {RE_OBJECT_DOP3, "pics/a3.jpg"},
      {RE_OBJECT_DOP_NAME3, ""},
      {RE_HTML_COLOR, "4"},
  });
}

// The pictures SampleListing names, written under folder/pics.
inline std::string WriteSamplePictures(const std::string& folder) {
  std::string pics = folder + "/pics";
  std::filesystem::create_directories(pics);
  struct P {
    const char* name;
    int w, h;
    std::vector<double> rgb;
  } list[] = {{"agent.jpg", 200, 260, {200, 150, 120}},
              {"title.jpg", 1200, 800, {90, 140, 200}},
              {"a1.jpg", 600, 400, {220, 180, 60}},
              {"a2.jpg", 600, 400, {60, 160, 90}},
              {"a3.jpg", 600, 400, {160, 60, 160}}};
  for (const auto& p : list)
    if (auto e = WritePicture(pics + "/" + p.name, p.w, p.h, p.rgb); !e.empty()) return e;
  return {};
}

// Every text field of the flyer far longer than its place, with line breaks inside.
inline void FillWithLongTexts(Listing& l) {
  // Line breaks only where a saved project can hold them: one-line fields would not read back.
  auto longText = [](const std::string& word, int times, bool breaks = false) {
    std::string s;
    for (int i = 0; i < times; ++i) s += word + (breaks && i % 9 == 8 ? "\r\n" : " ");
    return s;
  };
  for (FieldId f : {RE_COMPANY,           RE_AGENT_NAME,         RE_AGENT_EMAIL,
                    RE_AGENT_WEBPAGE,     RE_AGENT_OFFICE_PHONE, RE_AGENT_DIRECT_PHONE,
                    RE_AGENT_FAX,         RE_OBJECT_NAME,        RE_OBJECT_ADDRESS,
                    RE_OBJECT_TYPE,       RE_OBJECT_PRICE,       RE_OBJECT_MLS,
                    RE_OBJECT_MLS_NAME,   RE_OBJECT_BEDROOMS,    RE_OBJECT_BEDROOMS_NAME,
                    RE_OBJECT_BATHROOMS,  RE_OBJECT_SQFT,        RE_OBJECT_LOTSIZE,
                    RE_OBJECT_YEAR_BUILD, RE_OBJECT_FIREPLACE,   RE_OBJECT_GARAGE,
                    RE_OBJECT_ROOF,       RE_OBJECT_HEAT,        RE_OBJECT_TAXES,
                    RE_OBJECT_FLOORS,     RE_OBJECT_INTERIOR,    RE_OBJECT_EXTERIOR,
                    RE_OBJECT_SITE,       RE_OBJECT_VIEWS,       RE_OBJECT_DOP_NAME1,
                    RE_OBJECT_DOP_NAME2,  RE_OBJECT_DOP_NAME3})
    l[f] = longText("Wonderfully", 40);
  l[RE_OBJECT_COMMENTS] = longText("Extraordinarily", 600, true);
  l[RE_AGENT_WEBPAGE] = "https://" + std::string(300, 'w') + ".example.org";
}

// A PNG as rows of RGB bytes.
struct Raster {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

inline Raster ReadRaster(const std::string& png) {
  Raster r;
  VipsImage* image = vips_image_new_from_file(png.c_str(), nullptr);
  if (!image) return r;
  if (image->Bands == 3 && image->BandFmt == VIPS_FORMAT_UCHAR) {
    size_t size = 0;
    void* bytes = vips_image_write_to_memory(image, &size);
    if (bytes) {
      r.width = image->Xsize;
      r.height = image->Ysize;
      r.rgb.assign(static_cast<unsigned char*>(bytes), static_cast<unsigned char*>(bytes) + size);
      g_free(bytes);
    }
  }
  g_object_unref(image);
  return r;
}

inline ProcessResult Tool(const std::string& name, std::vector<std::string> args) {
  args.insert(args.begin(), "/usr/bin/" + name);
  return RunProcess(args);
}

}  // namespace domicra::testing
