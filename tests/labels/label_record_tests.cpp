#include "labels/label_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

namespace vorlane::testing {
namespace {

TEST(LabelRecordTest, FieldsComeAndGoAtTheirOffsetsAndEveryOtherByteIsKept) {
  std::array<uint8_t, kLabelRecordSize> bytes;
  std::iota(bytes.begin(), bytes.end(), uint8_t{1});
  bytes[3] = 0;       // Path "\x01\x02\x03", garbage after its NUL
  bytes[128] = 0x78;  // Number 0x12345678, little-endian
  bytes[129] = 0x56;
  bytes[130] = 0x34;
  bytes[131] = 0x12;
  bytes[132] = 0xFF;  // Created 0xFFFFFFFF: unsigned
  bytes[133] = 0xFF;
  bytes[134] = 0xFF;
  bytes[135] = 0xFF;
  const LabelRecord record = LabelRecord::FromBytes(bytes);
  EXPECT_EQ(record.Number, 0x12345678);
  EXPECT_EQ(record.Created, 0xFFFFFFFFu);
  EXPECT_EQ(record.LabelText[0], 81);
  EXPECT_EQ(record.Creator[0], 121);
  EXPECT_EQ(record.Tail[0], 137);
  EXPECT_EQ(record.Tail[23], 160);
  EXPECT_EQ(FieldText(record.Path, WithoutNul::Empty), "\x01\x02\x03");
  EXPECT_EQ(record.Bytes(), bytes);

  LabelRecord negative;
  negative.Number = -2;
  EXPECT_EQ(LabelRecord::FromBytes(negative.Bytes()).Number, -2);
}

TEST(LabelRecordTest, TextFieldsEndAtTheirNul) {
  std::array<uint8_t, 8> field;
  field.fill('x');
  EXPECT_EQ(FieldText(field, WithoutNul::Empty), "");
  EXPECT_EQ(FieldText(field, WithoutNul::WholeField), "xxxxxxxx");
  SetFieldText(field, "AB");
  EXPECT_EQ(FieldText(field, WithoutNul::Empty), "AB");
  EXPECT_EQ(field[3], 'x');           // the bytes after the NUL stay
  SetFieldText(field, "ABCDEFGHIJ");  // cut to the width less its NUL
  EXPECT_EQ(FieldText(field, WithoutNul::Empty), "ABCDEFG");
  CopyIntoField(field, "12345678");  // raw: no NUL is added
  EXPECT_EQ(FieldText(field, WithoutNul::Empty), "");
  EXPECT_EQ(FieldText(field, WithoutNul::WholeField), "12345678");
}

// A description in the label's text field: a NUL after a shorter one, none
// after one of 40 (it fills the field), a longer one cut; the bytes after
// the NUL stay as they were.
TEST(LabelRecordTest, ADescriptionFillsTheLabelTextWithANulWhenShorter) {
  for (size_t length : {size_t{0}, size_t{5}, size_t{39}, size_t{40}, size_t{45}}) {
    LabelRecord record;
    record.LabelText.fill('x');
    const std::string description(length, 'D');
    SetLabelText(record, description);
    const size_t kept = std::min(length, kLabelTextFieldSize);
    EXPECT_EQ(FieldText(record.LabelText, WithoutNul::WholeField), description.substr(0, kept)) << length;
    for (size_t i = kept + 1; i < kLabelTextFieldSize; ++i) EXPECT_EQ(record.LabelText[i], 'x') << length << " " << i;
    if (kept < kLabelTextFieldSize) {
      EXPECT_EQ(record.LabelText[kept], 0) << length;
    }
  }
}

}  // namespace
}  // namespace vorlane::testing
