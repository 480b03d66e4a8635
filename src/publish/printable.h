// Text that came from a server or a manifest, made safe to print: control characters, invalid
// UTF-8 and the characters that reorder a line are shown as escapes instead of acting on the
// terminal or the window.
#pragma once

#include <string>
#include <string_view>

namespace domicra::publish {

// Bytes below 0x20, 0x7F and bytes of invalid UTF-8 become \xNN; U+0080..U+009F and the
// bidirectional controls (U+200E, U+200F, U+202A..U+202E, U+2066..U+2069) become \uNNNN.
std::string PrintableText(std::string_view text);

}  // namespace domicra::publish
