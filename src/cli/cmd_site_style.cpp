// Site style options shared by generate and batch, and the terminal's progress line.
#include <unistd.h>

#include <cstdio>

#include "cli/site_style_options.h"
#include "listing/text.h"
#include "site/modern/modern_page.h"
#include "site/modern/modern_site.h"

namespace domicra::cli {

int StyleOption(const std::vector<std::string>& args, size_t& i, StyleChoice& choice, std::string* error) {
  const std::string& a = args[i];
  if (a == "--unbranded") {
    choice.unbranded = true;
    return 1;
  }
  if (a != "--style" && a != "--site-address") return 0;
  if (i + 1 >= args.size()) {
    *error = a + " needs a value";
    return -1;
  }
  const std::string& value = args[++i];
  if (a == "--style") {
    if (value != "classic" && value != "modern") {
      *error = "--style takes classic or modern, not '" + value + "'";
      return -1;
    }
    choice.style = value;
  } else {
    if (site::modern::SiteFolderAddress(value).empty()) {
      *error = "--site-address takes an http:// or https:// address without spaces, not '" + value + "'";
      return -1;
    }
    choice.address = value;
  }
  return 1;
}

void ApplyStyleChoice(const StyleChoice& choice, Program& p) {
  auto set = [&](Extension e, const std::string& value) {
    p.state.Extensions[static_cast<size_t>(e)] = value;
    p.listing[e] = value;
  };
  if (choice.style) set(Extension::SiteStyle, *choice.style);
  if (choice.address) set(Extension::SiteAddress, *choice.address);
  if (choice.unbranded) set(Extension::Unbranded, "1");
}

void ShowPictureProgressOnTerminal() {
  if (!isatty(STDERR_FILENO)) return;
  site::modern::SetPictureRunner([](const site::modern::PictureWork& work) {
    pictures::WebPictureOptions options;
    options.progress = [](int done, int total) {
      std::fprintf(stderr, "\rweb pictures: %d of %d", done, total);
      if (done == total) std::fputc('\n', stderr);
      std::fflush(stderr);
    };
    return work(options);
  });
}

}  // namespace domicra::cli
