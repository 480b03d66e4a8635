// The argument parser every command of domicra-site reads its options with.
#include "cli/arg_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace domicra::cli {
namespace {

// One command line and what the parser should make of it. name becomes the test's name, and args
// follows the command's name "cmd", which errors are prefixed with. flag is the expected state of
// --flag.
struct ParseCase {
  const char* name;
  std::vector<std::string> args;
  std::string error;                    // empty: the line is accepted
  std::vector<std::string> positional;  // when accepted
  std::string value = "(none)";         // --name's value; "(none)" when not given
  bool flag = false;
};

// A command with an option with a value (whose value "bad" is refused), a flag and a refused option.
const ParseCase kParseCases[] = {
    {"ValueApart", {"a", "--name", "x", "b"}, "", {"a", "b"}, "x"},
    {"ValueJoined", {"a", "--name=x", "b"}, "", {"a", "b"}, "x"},
    {"JoinedValueKeepsLaterEquals", {"--name=a=b"}, "", {}, "a=b"},
    {"EmptyJoinedValueStaysEmpty", {"--name=", "p"}, "", {"p"}, ""},
    {"EmptyValueApart", {"--name", "", "p"}, "", {"p"}, ""},
    {"ValueMayBeginWithDash", {"--name", "-p"}, "", {}, "-p"},
    {"ValueMayBeTwoDashes", {"--name", "--", "-p"}, "cmd: unknown option '-p'", {}},
    {"LastRepeatedValueCounts", {"--name", "a", "--name=b", "--name", "c"}, "", {}, "c"},
    {"MissingValue", {"p", "--name"}, "--name needs a value", {}},
    {"EveryRepeatedValueIsChecked", {"--name", "bad", "--name", "x"}, "--name cannot be 'bad'", {}},
    {"Flag", {"p", "--flag"}, "", {"p"}, "(none)", true},
    {"RepeatedFlag", {"--flag", "--flag"}, "", {}, "(none)", true},
    {"FlagTakesNoValue", {"--flag=1"}, "cmd: unknown option '--flag=1'", {}},
    {"FlagDoesNotTakeTheNextArgument", {"--flag", "1"}, "", {"1"}, "(none)", true},
    {"UnknownOption", {"p", "--other"}, "cmd: unknown option '--other'", {}},
    {"UnknownOptionWithValue", {"--other=1"}, "cmd: unknown option '--other=1'", {}},
    {"UnknownShortOption", {"-x"}, "cmd: unknown option '-x'", {}},
    {"DashNumberIsAnOption", {"-5"}, "cmd: unknown option '-5'", {}},
    {"SingleDashIsPositional", {"-", "--name", "x"}, "", {"-"}, "x"},
    {"EmptyArgumentIsPositional", {""}, "", {""}},
    {"DoubleDashEndsOptions", {"--name", "x", "--", "--flag", "-p", "--name=y"}, "", {"--flag", "-p", "--name=y"}, "x"},
    {"SecondDoubleDashIsPositional", {"--", "--"}, "", {"--"}},
    {"RefusedOption", {"--secret"}, "never on the command line", {}},
    {"RefusedOptionWithValue", {"--secret=x"}, "never on the command line", {}},
    {"FirstFaultInLineOrderUnknown", {"--other", "--name", "bad"}, "cmd: unknown option '--other'", {}},
    {"FirstFaultInLineOrderValue", {"--name", "bad", "--other"}, "--name cannot be 'bad'", {}},
    {"NothingGiven", {}, "", {}},
};

// A case shows as its command line.
void PrintTo(const ParseCase& c, std::ostream* os) {
  // Each argument is bracketed so that empty ones stay visible: {"--name", ""} prints as
  // [--name][].
  for (const std::string& arg : c.args) *os << '[' << arg << ']';
}

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

// Each row is parsed with the same parser: --name with a value check, a flag, and --secret refused
// with its own message.
TEST_P(ParseTable, ReadsTheLine) {
  const ParseCase& c = GetParam();
  std::string value = "(none)";
  bool flag = false;
  CommandParser parser("cmd");
  parser.Value("--name", "--name needs a value", &value,
               [](const std::string& v) { return v == "bad" ? "--name cannot be '" + v + "'" : std::string(); });
  parser.Flag("--flag", &flag);
  parser.Refuse("--secret", "never on the command line");
  // Starting non-empty proves that Parse replaces the positional list; an appending parser would
  // leave "left over" and fail every accepted row.
  std::vector<std::string> positional{"left over"};
  std::string error;
  bool ok = parser.Parse(c.args, &positional, &error);
  // On a refused line, only the result and the exact message are compared; value, flag and
  // positional may be half filled.
  if (!c.error.empty()) {
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, c.error);
    return;
  }
  // ASSERT so that a refused line does not also report three misleading mismatches.
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(positional, c.positional);
  EXPECT_EQ(value, c.value);
  EXPECT_EQ(flag, c.flag);
}

// The row names become the test names, so each must be unique and made of letters only.
INSTANTIATE_TEST_SUITE_P(Lines, ParseTable, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A value is taken as it is met: a callback sees only the last value of a repeated option, once.
TEST(CommandParser, TakeSeesTheLastValueOnce) {
  std::vector<std::string> taken;
  CommandParser parser("cmd");
  parser.Value("--name", "missing", [&](const std::string& v) { taken.push_back(v); });
  std::vector<std::string> positional;
  std::string error;
  // The option comes before and after the positional "p". The callback must fire only once, with
  // "b", and "p" must stay positional.
  ASSERT_TRUE(parser.Parse({"--name", "a", "p", "--name=b"}, &positional, &error)) << error;
  EXPECT_EQ(taken, std::vector<std::string>{"b"});
  EXPECT_EQ(positional, std::vector<std::string>{"p"});
}

// The help lists every option the parser reads (described or not, never a refused one), wrapped
// within 80 columns with the descriptions in one column.
TEST(CommandParser, HelpListsEveryOptionItReads) {
  std::string value;
  bool flag = false;
  CommandParser parser("cmd");
  // The description is 25 + 1 + 25 characters and starts at column 26, reaching column 77. Adding
  // " end" would make 81, so "end" wraps to its own line, indented 26 spaces.
  parser.Value("--name", "missing", &value).Help("VALUE", std::string(25, 'w') + " " + std::string(25, 'w') + " end");
  // A flag given no Help is still listed, bare, with no description.
  parser.Flag("--flag", &flag);
  parser.Refuse("--secret", "never");
  // The option name runs past column 26, so its description starts on the next line, in the same
  // column.
  parser.Value("--a-rather-long-option-name", "missing", &value).Help("NAME", "short");
  EXPECT_EQ(parser.OptionsHelp(),
            "  --name VALUE            " + std::string(25, 'w') + " " + std::string(25, 'w') +
                "\n"
                "                          end\n"
                "  --flag\n"
                "  --a-rather-long-option-name NAME\n"
                "                          short\n");
}

TEST(Wrap, BreaksAtWordsWithinTheWidth) {
  // "  one two" is exactly 9 characters, so " three" starts a new line. Without a width, blank
  // lines are kept. A word longer than the width stays whole on its own line.
  EXPECT_EQ(Wrap("one two three", 2, 9), "  one two\n  three\n");
  EXPECT_EQ(Wrap("one\n\ntwo", 0), "one\n\ntwo\n");
  EXPECT_EQ(Wrap("averyveryverylongword x", 2, 10), "  averyveryverylongword\n  x\n");
}

TEST(EditDistance, CountsEditsAndSwaps) {
  EXPECT_EQ(EditDistance("generate", "generate"), 0u);
  EXPECT_EQ(EditDistance("genrate", "generate"), 1u);
  // "shwo" to "show" is one swap of neighbouring letters and counts 1, not the 2 that two
  // substitutions would give.
  EXPECT_EQ(EditDistance("shwo", "show"), 1u);
  EXPECT_EQ(EditDistance("", "set"), 3u);
  // "flyer" to "fryer" is one substitution; "" to "set" above is three insertions.
  EXPECT_EQ(EditDistance("flyer", "fryer"), 1u);
}

}  // namespace
}  // namespace domicra::cli
