// A QR code as a small inline SVG, for the printed page.
#pragma once

#include <string>
#include <string_view>

namespace domicra::site::modern {

// The QR code of an ASCII address as an <svg> element labelled by label (UTF-8, escaped already);
// empty when the address is too long for a QR code.
std::string QrSvg(std::string_view ascii, std::string_view labelHtml, std::string_view className);

}  // namespace domicra::site::modern
