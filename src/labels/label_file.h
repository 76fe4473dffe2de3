#pragma once
// The label files as files of 160-byte records, read and written a run of
// records at a time: the sort takes the whole file in one read and writes the
// new one in blocks, instead of one DOS call per record.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/dos/dos.h"

namespace vorlane {

inline constexpr std::string_view kLabelFileName = "YAPPLBL.DAT";
inline constexpr std::string_view kNewLabelFileName = "YAPPLBL.NEW";
inline constexpr std::string_view kOldLabelFileName = "YAPPLBL.OLD";

// Records are counted from 0 here. Every operation returns its DOS error; the
// file closes itself (quietly) when destroyed.
class LabelFile {
 public:
  explicit LabelFile(Dos& dos) : dos_(dos) {}
  ~LabelFile();
  LabelFile(const LabelFile&) = delete;
  LabelFile& operator=(const LabelFile&) = delete;

  DosError Open(std::string_view path);    // an existing file, reading and writing
  DosError Create(std::string_view path);  // created empty (an old one is cut)
  bool IsOpen() const { return handle_ >= 0; }
  // The file size divided by 160; a partial record at the end does not count.
  DosError RecordCount(int32_t& count);
  // Whole records from record first on: bytes.size() is a multiple of 160. A
  // file that ends before them gives DiskRead.
  DosError ReadRecords(int32_t first, std::span<uint8_t> bytes);
  DosError WriteRecords(int32_t first, std::span<const uint8_t> bytes);
  DosError Commit();  // flush the file to the disk
  DosError Close();

 private:
  DosError SeekRecord(int32_t record);

  Dos& dos_;
  int handle_ = -1;
};

}  // namespace vorlane
