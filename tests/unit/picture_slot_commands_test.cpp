/*
 * Tests the picture-slot commands on a program wired to fakes. It checks which listing field and
 * which additional comment belong to each slot 0 to 8, when a chosen path is kept, and what Ok
 * (ConfirmSlot) and the close box (CloseSlot) store and which messages they show. It also checks
 * how ShowSlotInForm fills one box. Each case builds a fresh Slots, so every slot starts at
 * kOldPath and every comment at kKept, and any unexpected write shows as a changed value. Answers
 * to questions must be queued in the fake platform's answers before the call.
 */
#include <gtest/gtest.h>

#include <optional>

#include "commands/picture_slot_commands.h"
#include "project/form_sync.h"
#include "support/fakes.h"

using namespace domicra;
using namespace domicra::testing;

namespace {

constexpr const char* kTitle = "Main picture";
constexpr const char* kOldPath = "/old/before.jpg";
constexpr const char* kKept = "kept comment";

// A program whose slots all hold kOldPath and whose additional pictures all keep kKept.
struct Slots : FakeProgram {
  // Fills all five additional comments as well as every slot field, so a test can check that a
  // command touched only the entry it should.
  Slots() {
    for (FieldId field : kImageSlotFields) p.document.listing[field] = kOldPath;
    for (int n = 1; n <= 5; ++n) p.document.listing[AdditionalComment(n)] = kKept;
  }
  const std::string& Path(int slot) const { return p.document.listing[kImageSlotFields[static_cast<size_t>(slot)]]; }
};

// The exact refusal text for the path "/p/?.jpg", which it embeds, so it matches only the cases
// that choose that path.
const std::string kUnstorable =
    "The name of this picture holds characters that a project cannot keep:\n/p/?.jpg"
    "\nRename the file and pick it again.";

}  // namespace

TEST(PictureSlot, EachAdditionalSlotShowsItsOwnComment) {
  FakePlatform platform;
  Program p;
  p.platform = &platform;
  // A different comment per index lets a slot mapped to the wrong comment show up as a wrong
  // number.
  for (int n = 1; n <= 5; ++n) p.document.listing[AdditionalComment(n)] = "comment " + std::to_string(n);
  for (int slot = 0; slot <= 8; ++slot) {
    SCOPED_TRACE(slot);
    // Slots 4 to 8 map to comments 1 to 5 by slot - 3, so slot 6 reads "comment 3"; slots 0 to 3
    // have no comment and read as empty.
    EXPECT_EQ(SlotComment(p.document, slot), slot >= 4 ? "comment " + std::to_string(slot - 3) : "");
    EXPECT_EQ(SlotHasComment(slot), slot >= 4);
  }
  EXPECT_TRUE(platform.messages.empty());
}

// The cases show that the ending check ignores letter case and trailing spaces, takes jpg, jpeg,
// gif and bmp but not png, needs the dot, and must see the picture ending last in the name.
TEST(PictureSlot, PathKeptOnlyWithPictureEnding) {
  struct Case {
    const char* path;
    bool kept;
  } cases[] = {
      {"/p/a.jpg", true},      {"/p/a.JPG", true},   {"/p/a.gif", true},  {"/p/a.Bmp", true},
      {"/p/a.jpeg", true},     {"/p/a.jpg  ", true}, {"/p/a.png", false}, {"/p/", false},
      {"/p/a.jpg.txt", false}, {"jpg", false},       {"", false},         {"/p/ajpg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A fresh fixture per case keeps a path kept in one case from leaking into the next.
    Slots s;
    KeepSlotPath(s.p.document, 2, c.path);
    // A refused path leaves the old one in place rather than clearing the field.
    EXPECT_EQ(s.Path(2), c.kept ? c.path : kOldPath);
    EXPECT_EQ(HasPictureEnding(c.path), c.kept);
    // Only slot 2 is written; its neighbours and both far ends stay as they were.
    for (int other : {0, 1, 3, 8}) EXPECT_EQ(s.Path(other), kOldPath) << other;
  }
}

TEST(PictureSlot, Ok) {
  struct Case {
    const char* name;
    int slot;
    SlotPicture picture;
    bool closes;
    const char* path;     // the slot's field afterwards
    const char* comment;  // the slot's kept comment afterwards (slots 4 to 8)
    bool refused;         // the unstorable-name message was shown
  } cases[] = {
      {"picture without comment", 2, {"/p/new.jpg", true}, true, "/p/new.jpg", nullptr, false},
      {"picture and comment", 6, {"/p/new.gif", true}, true, "/p/new.gif", "typed", false},
      {"folder shown keeps nothing", 6, {"/p/", true}, true, kOldPath, kKept, false},
      {"unstorable picture", 6, {"/p/?.jpg", false}, false, kOldPath, kKept, true},
      {"unstorable folder", 1, {"/p/?", false}, true, kOldPath, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Slots s;
    // "typed" is the text in the comment box, and only slots 4 to 8 can store it. A folder closes
    // the box but keeps neither path nor comment. An unstorable picture keeps the box open behind
    // the refusal message, and an unstorable folder closes it with no message at all.
    EXPECT_EQ(ConfirmSlot(s.p.document, *s.p.platform, c.slot, kTitle, c.picture, "typed"), c.closes);
    EXPECT_EQ(s.Path(c.slot), c.path);
    if (c.comment) {
      EXPECT_EQ(s.p.document.listing[AdditionalComment(c.slot - 3)], c.comment);
    }
    // Ok never touches another slot's comment.
    for (int n = 1; n <= 5; ++n) {
      // When the case expects no comment all five are checked, otherwise every comment but the
      // slot's own.
      if (!c.comment || n != c.slot - 3) {
        EXPECT_EQ(s.p.document.listing[AdditionalComment(n)], kKept) << n;
      }
    }
    if (c.refused) {
      ASSERT_EQ(s.platform.messages.size(), 1u);
      EXPECT_EQ(s.platform.messages[0].text, kUnstorable);
      EXPECT_EQ(s.platform.messages[0].title, kTitle);
      EXPECT_EQ(s.platform.messages[0].icon, MessageIcon::Error);
      EXPECT_EQ(s.platform.messages[0].buttons, MessageButtons::Ok);
    } else {
      EXPECT_TRUE(s.platform.messages.empty());
    }
  }
}

// The question is asked only for slots 4 to 8 whose typed comment differs from the kept one;
// without a question the box closes without storing the picture either, as the two first cases
// show. Yes stores both, No stores nothing and closes, and Cancel keeps the box open.
TEST(PictureSlot, CloseBoxQuestion) {
  struct Case {
    const char* name;
    int slot;
    const char* typed;                    // the comment in the box (ignored for slots 0 to 3)
    std::optional<MessageAnswer> answer;  // nullopt: no question expected
    SlotPicture picture;
    bool closes;
    const char* path;         // the slot's field afterwards
    const char* keptComment;  // the slot's kept comment afterwards (slots 4 to 8)
    bool refused;             // the unstorable-name message followed the question
  } cases[] = {
      {"no comment, nothing asked", 2, "typed", std::nullopt, {"/p/new.jpg", true}, true, kOldPath, nullptr, false},
      {"comment unchanged", 5, kKept, std::nullopt, {"/p/new.jpg", true}, true, kOldPath, kKept, false},
      {"yes keeps comment and picture",
       5,
       "typed",
       MessageAnswer::Yes,
       {"/p/new.jpg", true},
       true,
       "/p/new.jpg",
       "typed",
       false},
      {"yes keeps comment, not a folder",
       8,
       "typed",
       MessageAnswer::Yes,
       {"/p/", true},
       true,
       kOldPath,
       "typed",
       false},
      {"no keeps nothing", 5, "typed", MessageAnswer::No, {"/p/new.jpg", true}, true, kOldPath, kKept, false},
      {"cancel stays open", 5, "typed", MessageAnswer::Cancel, {"/p/new.jpg", true}, false, kOldPath, kKept, false},
      {"yes with unstorable picture stays open",
       4,
       "typed",
       MessageAnswer::Yes,
       {"/p/?.jpg", false},
       false,
       kOldPath,
       kKept,
       true},
      {"no with unstorable picture closes",
       4,
       "typed",
       MessageAnswer::No,
       {"/p/?.jpg", false},
       true,
       kOldPath,
       kKept,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Slots s;
    // The one queued answer goes to the expected question; cases without a question queue none.
    if (c.answer) s.platform.answers.push_back(*c.answer);
    EXPECT_EQ(CloseSlot(s.p.document, *s.p.platform, c.slot, kTitle, c.picture, c.typed), c.closes);
    EXPECT_EQ(s.Path(c.slot), c.path);
    if (c.keptComment) {
      EXPECT_EQ(s.p.document.listing[AdditionalComment(c.slot - 3)], c.keptComment);
    }
    for (int n = 1; n <= 5; ++n) {
      if (!c.keptComment || n != c.slot - 3) {
        EXPECT_EQ(s.p.document.listing[AdditionalComment(n)], kKept) << n;
      }
    }
    // The question, when asked, is message 0 and the refusal follows as message 1; every refused
    // case also asks, so index 1 is in range.
    const size_t expected = (c.answer ? 1u : 0u) + (c.refused ? 1u : 0u);
    ASSERT_EQ(s.platform.messages.size(), expected);
    if (c.answer) {
      EXPECT_EQ(s.platform.messages[0].text, "Save current changes?");
      EXPECT_EQ(s.platform.messages[0].title, "Exit");
      EXPECT_EQ(s.platform.messages[0].icon, MessageIcon::Exclamation);
      EXPECT_EQ(s.platform.messages[0].buttons, MessageButtons::YesNoCancel);
    }
    if (c.refused) {
      EXPECT_EQ(s.platform.messages[1].text, kUnstorable);
      EXPECT_EQ(s.platform.messages[1].title, kTitle);
      EXPECT_EQ(s.platform.messages[1].icon, MessageIcon::Error);
    }
  }
}

// A comment typed and then dropped with No is in no copy of the listing: the next opening of
// the slot shows the kept one, and the change check sees nothing.
TEST(PictureSlot, CommentDroppedAtTheCloseBoxLeavesNoTrace) {
  Slots s;
  // Makes the current listing the saved state, so Changed afterwards reports only what CloseSlot
  // wrote.
  s.p.document.MarkSaved();
  s.platform.answers.push_back(MessageAnswer::No);
  EXPECT_TRUE(CloseSlot(s.p.document, *s.p.platform, 5, kTitle, {"/p/new.jpg", true}, "typed"));
  ASSERT_EQ(s.platform.messages.size(), 1u);
  // After No, the slot still shows the kept comment rather than the typed one.
  EXPECT_EQ(SlotComment(s.p.document, 5), kKept);
  EXPECT_FALSE(s.p.document.Changed());
}

TEST(PictureSlot, ShowSlotInFormGivesTheSlotsBoxItsField) {
  for (int slot = 0; slot <= 8; ++slot) {
    SCOPED_TRACE(slot);
    Slots s;
    const FieldId field = kImageSlotFields[static_cast<size_t>(slot)];
    // A path unique to the slot lets a box mapped to the wrong field be caught.
    s.p.document.listing[field] = "/p/slot" + std::to_string(slot) + ".jpg";
    ShowSlotInForm(s.p.document, s.p.form, slot);
    EXPECT_EQ(s.form.boxes[BoxOf(field)], s.p.document.listing[field]);
    EXPECT_EQ(s.form.boxes.size(), 1u);
  }
  // Without a window there is nothing to show, and nothing fails.
  Slots s;
  // Only the program's window pointer is nulled; s.form itself lives on, so its boxes can still be
  // checked to be empty.
  s.p.form = nullptr;
  ShowSlotInForm(s.p.document, s.p.form, 3);
  EXPECT_TRUE(s.form.boxes.empty());
}
