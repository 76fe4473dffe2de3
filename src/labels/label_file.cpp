#include "labels/label_file.h"

#include "labels/label_record.h"

namespace vorlane {

LabelFile::~LabelFile() {
  if (handle_ >= 0) IgnoreDosError(dos_.Close(handle_));  // nothing of it is buffered
}

DosError LabelFile::Open(std::string_view path) {
  if (handle_ >= 0) IgnoreDosError(Close());  // nothing of it is buffered
  return dos_.Open(path, FileAccess::ReadWrite, handle_);
}

DosError LabelFile::Create(std::string_view path) {
  if (handle_ >= 0) IgnoreDosError(Close());  // nothing of it is buffered
  return dos_.Create(path, handle_);
}

DosError LabelFile::RecordCount(int32_t& count) {
  count = 0;
  if (handle_ < 0) return DosError::FileNotOpen;
  uint32_t size = 0;
  if (DosError error = dos_.Size(handle_, size); error != DosError::None) return error;
  count = static_cast<int32_t>(size / kLabelRecordSize);
  return DosError::None;
}

DosError LabelFile::SeekRecord(int32_t record) {
  if (handle_ < 0) return DosError::FileNotOpen;
  const uint64_t position = static_cast<uint64_t>(record) * kLabelRecordSize;
  if (record < 0 || position > 0xFFFFFFFFu) return DosError::DiskSeek;
  return dos_.Seek(handle_, static_cast<uint32_t>(position));
}

DosError LabelFile::ReadRecords(int32_t first, std::span<uint8_t> bytes) {
  if (bytes.size() % kLabelRecordSize != 0) return DosError::InvalidFunction;
  if (DosError error = SeekRecord(first); error != DosError::None) return error;
  size_t got = 0;
  if (DosError error = dos_.Read(handle_, bytes, got); error != DosError::None) return error;
  return got < bytes.size() ? DosError::DiskRead : DosError::None;
}

DosError LabelFile::WriteRecords(int32_t first, std::span<const uint8_t> bytes) {
  if (bytes.size() % kLabelRecordSize != 0) return DosError::InvalidFunction;
  if (DosError error = SeekRecord(first); error != DosError::None) return error;
  return dos_.Write(handle_, bytes);
}

DosError LabelFile::Commit() {
  if (handle_ < 0) return DosError::FileNotOpen;
  return dos_.Commit(handle_);
}

DosError LabelFile::Close() {
  if (handle_ < 0) return DosError::FileNotOpen;
  const int handle = handle_;
  handle_ = -1;
  return dos_.Close(handle);
}

}  // namespace vorlane
