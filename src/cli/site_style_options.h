// The site style options of generate and batch: --style, --site-address and --unbranded.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "project/app_state.h"

namespace domicra::cli {

// What the command line chose; unset parts leave the project's own choice.
struct StyleChoice {
  std::optional<std::string> style;    // "classic" or "modern"
  std::optional<std::string> address;  // http(s) address of the site's folder
  bool unbranded = false;
};

// Takes a style option at args[i] (advancing i past its value). 1 when it was one, 0 when args[i]
// is another argument, -1 with a usage error in *error.
int StyleOption(const std::vector<std::string>& args, size_t& i, StyleChoice& choice, std::string* error);

// Puts the choice into the listing's settings, over the project's own.
void ApplyStyleChoice(const StyleChoice& choice, Program& p);

// Shows the picture work of a modern site as one progress line on stderr when stderr is a terminal.
void ShowPictureProgressOnTerminal();

}  // namespace domicra::cli
