/*
 * Checks how a label file's record width is judged and how one record is converted between the
 * 168-byte and 160-byte layouts. Files are built in memory as strings and handed over as byte
 * spans, so no label file is opened. The judgement is tested on whole files, for both its width
 * and whether the contents decided it; the conversion is tested by narrowing a wide record and
 * widening it back.
 */
#include "labels/record_width.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "labels/label_area.h"
#include "labels/wide_labels.h"

namespace vorlane::testing {
namespace {

// The span only borrows the text's bytes: the string must outlive it, so callers pass a named
// string.
std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Gives n records with differing paths, 168 * n bytes when wide and 160 * n when classic.
std::string Repeat(size_t n, bool wide) {
  std::string file;
  for (size_t i = 0; i < n; ++i) {
    const std::string path = "C:\\yapp\\util\\file" + std::to_string(i) + ".zip";
    file += wide ? WideLabel(path, "A label", static_cast<int64_t>(i) + 100, 1700000000, "PA0ZEB", 3)
                 : LabelBytes(path, "A label", static_cast<int32_t>(i) + 1, static_cast<uint8_t>(i));
  }
  return file;
}

TEST(RecordWidthTest, JudgesAFileByItsRecordsAndElseByItsSize) {
  struct Case {
    const char* name;
    std::string file;
    RecordWidth width;
    bool by_contents;
  };
  // 3360 is the least common multiple of 160 and 168, the smallest size that fits both widths.
  // Seven records fit only their own: 1120 is no multiple of 168, nor 1176 of 160.
  const Case cases[] = {
      {"classic", Repeat(7, false), RecordWidth::Classic, true},
      {"wide", Repeat(7, true), RecordWidth::Wide, true},
      // 3360 bytes: 21 classic records or 20 wide ones.
      {"classic, fits both", Repeat(21, false), RecordWidth::Classic, true},
      {"wide, fits both", Repeat(20, true), RecordWidth::Wide, true},
      {"classic, a torn append", Repeat(7, false) + "C:\\yapp\\new", RecordWidth::Classic, true},
      {"wide, a torn append", Repeat(7, true) + "C:\\yapp\\new", RecordWidth::Wide, true},
      // The Linux FBB's compaction leaves zero records at the end.
      {"wide, zero records behind", Repeat(4, true) + std::string(3 * kWideRecord, '\0'), RecordWidth::Wide, true},
      {"zeros, fit wide only", std::string(7 * kWideRecord, '\0'), RecordWidth::Wide, false},
      {"zeros, fit classic only", std::string(7 * kLabelRecordSize, '\0'), RecordWidth::Classic, false},
      {"zeros, fit both", std::string(3360, '\0'), RecordWidth::Undecided, false},
      {"text, fits neither", std::string(1000, 'x'), RecordWidth::Undecided, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordWidthJudgement judged = JudgeRecordWidth(Bytes(c.file), c.file.size());
    EXPECT_EQ(judged.width, c.width);
    EXPECT_EQ(judged.by_contents, c.by_contents);
  }
}

// A wide record whose number's upper half is more than a sign, or whose
// date needs more than 32 bits, is no Linux FBB record: it counts against
// the wide reading.
TEST(RecordWidthTest, WideRecordsWithValuesBeyond32BitsCountAgainstTheWideReading) {
  std::string file;
  for (int i = 0; i < 7; ++i) file += WideLabel("C:\\yapp\\a.zip", "x", int64_t{1} << 40, 1700000000);
  // The seven records make 1176 bytes, which by size alone would fit only the wide width, so the
  // contents must outweigh the size here.
  EXPECT_NE(JudgeRecordWidth(Bytes(file), file.size()).width, RecordWidth::Wide);
}

TEST(RecordWidthTest, NarrowAndWidenGiveBackEveryByte) {
  struct Case {
    int64_t index, date;
    bool narrows;
  };
  // The refused values sit just past the limits: 2^31 is the first number too large for int32_t,
  // 2^32 the first date too large for uint32_t.
  const Case cases[] = {
      {1, 1700000000, true},
      {0, 0, true},
      {-5, 4000000000, true},        // a date beyond 2038 still fits unsigned
      {int64_t{1} << 31, 1, false},  // beyond a signed 32-bit number
      {1, int64_t{1} << 32, false},  // beyond an unsigned 32-bit date
      {1, -1, false},                // a date before 1970
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    SCOPED_TRACE(c.date);
    const std::string wide = WideLabel("C:\\yapp\\util\\pkz204g.exe", "PKZIP 2.04g", c.index, c.date, "F6FBB", 9);
    std::array<uint8_t, kLabelRecordSize> narrow{};
    ASSERT_EQ(
        NarrowRecord(std::span<const uint8_t, kWideLabelRecordSize>(Bytes(wide).first<kWideLabelRecordSize>()), narrow),
        c.narrows);
    // A refused record has nothing to compare, as the content of narrow is checked only after a
    // success.
    if (!c.narrows) continue;
    const LabelRecord record = LabelRecord::FromBytes(narrow);
    EXPECT_EQ(record.Number, static_cast<int32_t>(c.index));
    EXPECT_EQ(record.Created, static_cast<uint32_t>(c.date));
    EXPECT_EQ(FieldText(record.LabelText, WithoutNul::Empty), "PKZIP 2.04g");
    std::array<uint8_t, kWideLabelRecordSize> back{};
    WidenRecord(narrow, back);
    // The two fields widen differently: -5 needs its upper four bytes filled with the sign, while
    // 4000000000, whose top bit is set in 32 bits, needs zeros there.
    EXPECT_EQ(std::string(back.begin(), back.end()), wide);
  }
}

}  // namespace
}  // namespace vorlane::testing
