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

// What a long run (the site, the flyer, a publish) reports besides its own results: whether the
// user stopped it, and its problems in the order found. An Error among them means the run failed.
struct RunReport {
  bool cancelled = false;  // stopped by the user (Cancel); a flag, never a text to compare
  Problems problems;

  void Fail(std::string text, std::string details = {}) {
    problems.push_back({Severity::Error, std::move(text), std::move(details)});
  }
  void Note(std::string text, std::string details = {}) {
    problems.push_back({Severity::Note, std::move(text), std::move(details)});
  }
  // The text of the first Error, "" when there is none: the one line a failed run is shown by.
  std::string ErrorText() const {
    for (const Problem& problem : problems)
      if (problem.severity == Severity::Error) return problem.text;
    return {};
  }
};

}  // namespace domicra
