/*
 * Tests the listing's field table. Keys must be in file order and found back by exact key. Fields
 * must split into kinds and boxes in fixed counts. SetDefaultLabels must fill only the labels, and
 * the additional-picture helpers must number from 1.
 */
#include <gtest/gtest.h>

#include <set>

#include "listing/listing.h"
#include "project/form_sync.h"

using namespace domicra;

// FieldByKey matches the whole key exactly, so lower case or a "##" prefix finds no field.
TEST(Listing, FieldTableInFileOrder) {
  EXPECT_STREQ(kFields[0].key, "RE_COMPANY");
  EXPECT_STREQ(kFields[9].key, "RE_AGENT_INFORMATION");
  EXPECT_STREQ(kFields[10].key, "RE_OBJECT_NAME");
  EXPECT_STREQ(kFields[44].key, "RE_OBJECT_AREA");
  EXPECT_STREQ(kFields[63].key, "RE_HTML_COLOR");
  for (int i = 0; i < kFieldCount; ++i) EXPECT_EQ(FieldByKey(kFields[i].key), static_cast<FieldId>(i));
  EXPECT_FALSE(FieldByKey("re_company"));
  EXPECT_FALSE(FieldByKey("##RE_COMPANY"));
}

// Every field lands in one counter, so the counts sum to kFieldCount: 41 + 16 + 5 + 1 + 1 = 64,
// which makes RE_HTML_COLOR at index 63 the last field.
TEST(Listing, KindsAndBoxesAddUp) {
  int valueBoxes = 0, labelBoxes = 0, comments = 0, flags = 0, colours = 0;
  std::set<ControlId> controls;
  for (int i = 0; i < kFieldCount; ++i) {
    auto id = static_cast<FieldId>(i);
    switch (Info(id).kind) {
      case FieldKind::Label: ++labelBoxes; break;
      case FieldKind::Comment: ++comments; break;
      case FieldKind::Flag: ++flags; break;
      case FieldKind::Colour: ++colours; break;
      default: ++valueBoxes;
    }
    // Each box shows one field only.
    if (BoxOf(id) != ControlId::None) {
      EXPECT_TRUE(controls.insert(BoxOf(id)).second) << Info(id).key;
    }
  }
  EXPECT_EQ(valueBoxes, 41);
  EXPECT_EQ(labelBoxes, 16);
  EXPECT_EQ(comments, 5);
  EXPECT_EQ(flags, 1);
  EXPECT_EQ(colours, 1);
  int boxes = 0;
  for (int i = 0; i < kFieldCount; ++i) boxes += IsBoxField(static_cast<FieldId>(i));
  // 57 = 41 + 16, the value boxes plus the label boxes.
  EXPECT_EQ(boxes, 57);
}

// 17 filled = the 16 default labels plus the company set beforehand, which SetDefaultLabels leaves
// alone; the flag and colour stay empty.
TEST(Listing, DefaultLabels) {
  Listing l;
  l[RE_COMPANY] = "Acme";
  SetDefaultLabels(l);
  EXPECT_EQ(l[RE_OBJECT_SQFT_NAME], " SQFT");
  EXPECT_EQ(l[RE_OBJECT_MLS_NAME], " MLS ID");
  EXPECT_EQ(l[RE_OBJECT_FIREPLACE_NAME], " Fareplace");
  EXPECT_EQ(l[RE_OBJECT_DOP_NAME1], "Add.1");
  EXPECT_EQ(l[RE_OBJECT_DOP_NAME5], "Add.5");
  EXPECT_EQ(l[RE_COMPANY], "Acme");
  int filled = 0;
  for (const auto& v : l.values) filled += !v.empty();
  EXPECT_EQ(filled, 17);
  EXPECT_EQ(l[RE_VIRTUAL_TOUR], "");
  EXPECT_EQ(l[RE_HTML_COLOR], "");
}

// The number counts from 1: AdditionalPicture(2) is RE_OBJECT_DOP2, and RE_OBJECT_DOP1 sits at
// slot 4 of kImageSlotFields.
TEST(Listing, AdditionalPictureTriples) {
  EXPECT_EQ(AdditionalPicture(2), RE_OBJECT_DOP2);
  EXPECT_EQ(AdditionalComment(2), RE_OBJECT_COM2);
  EXPECT_EQ(AdditionalName(5), RE_OBJECT_DOP_NAME5);
  EXPECT_EQ(kImageSlotFields[4], RE_OBJECT_DOP1);
}
