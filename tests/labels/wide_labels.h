#pragma once
// Label records of the 64-bit Linux FBB, built from its record's layout
// (Rlabel in include/fbb_serv.h of kuroneko/linfbb: char nomfic[80], char
// label[40], char owner[8], then fbb_long index and fbb_long date_creation,
// `long` on amd64 unless built with THIRTYTWOBITDATA, then char free[24]; 168
// bytes, the longs at 128 and 136 little-endian). Built byte by byte here,
// not by the program's own conversion. Header only.

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlane::testing {

inline constexpr size_t kWideRecord = 168;

// A record as the Linux FBB's w_label (src/yapp.c) writes one: zero-filled,
// then the texts, the owner, index and date; free stays zero unless a seed
// is given (then free holds a pattern, to see it come through).
inline std::string WideLabel(std::string_view path, std::string_view label, int64_t index, int64_t date,
                             std::string_view owner = "PA0ZEB", uint8_t seed = 0) {
  std::string record(kWideRecord, '\0');
  record.replace(0, path.size(), path);
  record.replace(80, label.size(), label);
  record.replace(120, owner.size(), owner);
  for (int i = 0; i < 8; ++i) record[128 + i] = static_cast<char>(static_cast<uint64_t>(index) >> (8 * i));
  for (int i = 0; i < 8; ++i) record[136 + i] = static_cast<char>(static_cast<uint64_t>(date) >> (8 * i));
  if (seed != 0) {
    for (size_t i = 144; i < kWideRecord; ++i) record[i] = static_cast<char>(seed + i);
  }
  return record;
}

inline int64_t WideIndex(std::string_view record) {
  uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value |= static_cast<uint64_t>(static_cast<uint8_t>(record[128 + i])) << (8 * i);
  return static_cast<int64_t>(value);
}

inline std::string WideRecordAt(std::string_view file, size_t i) {
  return std::string(file.substr(i * kWideRecord, kWideRecord));
}

}  // namespace vorlane::testing
