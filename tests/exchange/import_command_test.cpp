// The window's Import listing command with a fake desktop: the chooser, the pick among several
// listings, the refusal of values a project cannot hold and the listing shown as a new project.
#include <gtest/gtest.h>

#include <deque>

#include "commands/import_command.h"
#include "project/form_sync.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace domicra::testing {
namespace {

// Three listings in RESO JSON: the second has no address and a name whose JSON escape Windows-1252
// can hold, and the third has a remark holding U+2713, which it cannot hold, so picking it must
// fail.
constexpr char kThree[] = R"({"value":[
  {"ListingId":"A-1","UnparsedAddress":"1 Oak St","ListPrice":100},
  {"ListingId":"A-2","ListPrice":200,"ListAgentFullName":"Zo\u00eb Berg"},
  {"ListingId":"A-3","UnparsedAddress":"3 Elm St","ListPrice":300,"PublicRemarks":"\u2713 sunny"}]})";

class ImportCommand : public ::testing::Test {
 protected:
  // The window's list, scripted: each call records its items and takes the next answer.
  ListChooser chooser = [this](const std::string&, const std::string&, const std::vector<std::string>& items) {
    // The items are recorded before answering, so a test can check what was shown even when the
    // list is cancelled.
    lists.push_back(items);
    // An empty queue answers as a cancelled list, so a test that queues no choice cancels the
    // list.
    if (listChoices.empty()) return std::optional<std::size_t>();
    auto choice = listChoices.front();
    listChoices.pop_front();
    return choice;
  };
  std::vector<std::vector<std::string>> lists;
  // The choices are zero-based: 1 picks the second item shown.
  std::deque<std::optional<std::size_t>> listChoices;
  void SetUp() override {
    WriteBytes(dir / "three.json", kThree);
    SetDefaultLabels(fake.p.document.listing);
    // As the change check leaves them, so that it changes nothing itself.
    fake.p.document.listing[RE_VIRTUAL_TOUR] = "0";
    fake.p.document.listing[RE_HTML_COLOR] = "0";
    // Marked saved after the setup edits, so the unsaved flag checked after an import comes from
    // the import alone.
    fake.p.document.MarkSaved();
    ShowListing(fake.p.document, *fake.p.form);  // the window shows the listing, as after start-up
  }
  TempDir dir;
  FakeProgram fake;
};

TEST_F(ImportCommand, PicksOneOfSeveralAndShowsItAsANewProject) {
  // A project path set before the import must be empty afterwards, because the imported listing
  // becomes a new project with no file.
  fake.p.session.projectPath = "/somewhere/old.qvt";
  fake.platform.answers.push_back(MessageAnswer::No);  // the change check, should it ask
  fake.platform.fileChoices.push_back(dir / "three.json");
  // Index 1 picks "2. A-2" from the three items.
  listChoices.push_back(1);
  ASSERT_TRUE(ImportListingCommand(fake.p.document, fake.p.session, *fake.p.platform, fake.p.form, chooser));
  ASSERT_EQ(fake.platform.fileDialogs.size(), 1u);
  EXPECT_EQ(fake.platform.fileDialogs[0].title, kImportChooserTitle);
  EXPECT_EQ(fake.platform.fileDialogs[0].filter, kImportChooserFilter);
  ASSERT_EQ(lists.size(), 1u);
  // Items are numbered from 1 and join ListingId and UnparsedAddress with " - "; A-2 has no
  // address, so only its id is shown.
  EXPECT_EQ(lists[0], (std::vector<std::string>{"1. A-1 - 1 Oak St", "2. A-2", "3. A-3 - 3 Elm St"}));
  EXPECT_EQ(fake.p.document.listing[RE_OBJECT_PRICE], "200");
  EXPECT_EQ(fake.p.document.listing[RE_AGENT_NAME], "Zo\xEB Berg");
  EXPECT_EQ(fake.form.boxes[BoxOf(RE_OBJECT_PRICE)], "200");
  EXPECT_EQ(fake.form.boxes[BoxOf(RE_AGENT_NAME)], "Zo\xEB Berg");
  EXPECT_EQ(fake.form.caption, kMainWindowTitle);
  EXPECT_EQ(fake.p.session.projectPath, "");
  EXPECT_TRUE(fake.p.document.unsaved);
}

TEST_F(ImportCommand, ListingWithValuesAProjectCannotHoldIsNotOpened) {
  fake.platform.answers.push_back(MessageAnswer::No);
  fake.platform.fileChoices.push_back(dir / "three.json");
  // Index 2 picks A-3, whose PublicRemarks holds U+2713.
  listChoices.push_back(2);
  const Listing before = fake.p.document.listing;
  EXPECT_FALSE(ImportListingCommand(fake.p.document, fake.p.session, *fake.p.platform, fake.p.form, chooser));
  // The listing is unchanged, so the refusal comes before anything is written to the document.
  EXPECT_EQ(fake.p.document.listing, before);
  ASSERT_FALSE(fake.platform.messages.empty());
  const ShownMessage& shown = fake.platform.messages.back();
  EXPECT_EQ(shown.title, "Error");
  // The details name the RESO field from the file, not the project key it would map to.
  EXPECT_EQ(shown.details, "PublicRemarks: holds the character U+2713, which Windows-1252 cannot hold");
}

TEST_F(ImportCommand, CancelledChoicesChangeNothing) {
  const Listing before = fake.p.document.listing;
  fake.platform.answers.push_back(MessageAnswer::No);
  // A cancelled file chooser ends the command before any list is shown.
  fake.platform.fileChoices.push_back(std::nullopt);
  EXPECT_FALSE(ImportListingCommand(fake.p.document, fake.p.session, *fake.p.platform, fake.p.form, chooser));
  fake.platform.answers.push_back(MessageAnswer::No);
  fake.platform.fileChoices.push_back(dir / "three.json");
  // No list choice is queued, so the chooser answers with an empty optional.
  EXPECT_FALSE(ImportListingCommand(fake.p.document, fake.p.session, *fake.p.platform, fake.p.form,
                                    chooser));  // the list is cancelled
  EXPECT_EQ(fake.p.document.listing, before);
}

TEST_F(ImportCommand, OneListingNeedsNoChoiceAndUnreadableFilesAreReported) {
  // One CSV row whose quoted price keeps its comma as part of the value; a single listing is taken
  // without showing the list.
  WriteBytes(dir / "one.csv", "ListingId,ListPrice\r\nC-1,\"1,000\"\r\n");
  fake.platform.answers.push_back(MessageAnswer::No);
  fake.platform.fileChoices.push_back(dir / "one.csv");
  ASSERT_TRUE(ImportListingCommand(fake.p.document, fake.p.session, *fake.p.platform, fake.p.form, chooser));
  EXPECT_TRUE(lists.empty());
  EXPECT_EQ(fake.p.document.listing[RE_OBJECT_PRICE], "1,000");

  // The array is never closed, so the file cannot be read.
  WriteBytes(dir / "bad.json", "{\"value\": [");
  fake.platform.answers.push_back(MessageAnswer::No);
  fake.platform.fileChoices.push_back(dir / "bad.json");
  EXPECT_FALSE(ImportListingCommand(fake.p.document, fake.p.session, *fake.p.platform, fake.p.form, chooser));
  ASSERT_FALSE(fake.platform.messages.empty());
  // rfind with position 0 only looks at the start, so this checks that the text begins with the
  // header line followed by the file's path.
  EXPECT_EQ(fake.platform.messages.back().text.rfind("The listings cannot be read:\r\n" + dir / "bad.json", 0), 0u)
      << fake.platform.messages.back().text;
}

}  // namespace
}  // namespace domicra::testing
