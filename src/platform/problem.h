// What a format or a run reports to its caller instead of showing it: the caller (a command of the
// window or of the command-line tool) shows the problems in the order they were found.
#pragma once

#include <string>
#include <vector>

namespace domicra {

enum class Severity {
  Note,   // a plain box without title or icon
  Error,  // an "Error" box
};

struct Problem {
  Severity severity = Severity::Error;
  std::string text;
  std::string details;  // the longer part (a list of files, say); empty when there is none
};

using Problems = std::vector<Problem>;

}  // namespace domicra
