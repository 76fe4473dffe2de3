// A label's rewrite in place (ImproveLabels): only the record that was
// read is written over, where it is now; one changed or gone is left.

#include "labels/label_file.h"

#include <gtest/gtest.h>

#include <string>

#include "labels/label_area.h"

namespace vorlane::testing {
namespace {

// Checks that a rewrite finds its record by content, with the index only as the place where it was
// read. Each case writes the file as it stands when the rewrite comes, asks for b to be replaced,
// and compares the whole file afterwards.
LabelRecord RecordOf(const std::string& bytes) {
  std::array<uint8_t, kLabelRecordSize> raw{};
  std::copy_n(bytes.begin(), kLabelRecordSize, raw.begin());
  return LabelRecord::FromBytes(raw);
}

std::string BytesOf(const LabelRecord& record) {
  const auto bytes = record.Bytes();
  return std::string(bytes.begin(), bytes.end());
}

TEST(LabelFileRewrite, WritesOnlyTheRecordReadWhereverItIsNow) {
  const std::string a = LabelBytes("A:\\A.ZIP", "a", 1, 1);
  const std::string b = LabelBytes("A:\\B.ZIP", "b", 2, 2);
  const std::string c = LabelBytes("A:\\C.ZIP", "c", 3, 3);
  // Path, Number and filler bytes equal those of b, so a match on the path alone would wrongly
  // overwrite this text.
  const std::string b_changed = LabelBytes("A:\\B.ZIP", "a person's text", 2, 2);
  // Starting from b keeps the garbage after each NUL, which the whole-file comparison covers.
  LabelRecord better = RecordOf(b);
  SetFieldText(better.LabelText, "better");
  struct Case {
    const char* what;
    std::string file_now;  // when the rewrite comes (b was read at index 1)
    bool rewritten;
    std::string expected;
  };
  // In c + a + b, index 1 now holds a, and b must be found at index 2.
  const Case cases[] = {
      {"in its place", a + b + c, true, a + BytesOf(better) + c},
      {"moved: a label before it taken out", b + c, true, BytesOf(better) + c},
      {"moved: labels appended and one taken out", c + a + b, true, c + a + BytesOf(better)},
      {"changed meanwhile", a + b_changed + c, false, a + b_changed + c},
      {"gone", a + c, false, a + c},
      {"the file emptied", "", false, ""},
  };
  for (const Case& test : cases) {
    LabelArea area;
    area.WriteDat(test.file_now);
    LabelFile file(area.run.machine.dos());
    ASSERT_EQ(file.Open("C:\\FBB\\YAPPLBL.DAT"), DosError::None);
    // Starts as the opposite of the expected answer, so a Rewrite that never sets it fails. A
    // record not found still returns None.
    bool rewritten = !test.rewritten;
    ASSERT_EQ(file.Rewrite(1, RecordOf(b), better, rewritten), DosError::None) << test.what;
    ASSERT_EQ(file.Close(), DosError::None);
    EXPECT_EQ(rewritten, test.rewritten) << test.what;
    EXPECT_TRUE(area.Dat() == test.expected) << test.what;
  }
}

}  // namespace
}  // namespace vorlane::testing
