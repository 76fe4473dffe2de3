#include "platform/dos/dos_files.h"

#include <algorithm>

#include "platform/exit.h"
#include "platform/ctrl_break.h"

namespace vorlane {
namespace {

constexpr size_t kTextBufferSize = 4096;
// A replacement (a list, the label file) is written whole in one go: in
// blocks this large a list of many thousand files takes a few dozen writes
// rather than thousands.
constexpr size_t kReplacementBufferSize = 64 * 1024;
constexpr size_t kLongestLine = 255;
constexpr uint8_t kCtrlZ = 0x1A;
// An editor's end-of-file marks stand at most in the file's last 128-byte
// block; appending writes over them.
constexpr uint32_t kLastBlock = 128;

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A record or byte file closed when it is destroyed or opened again. Nothing
// of it waits in a buffer, so a close that fails loses nothing.
void CloseUnbuffered(Dos& dos, int& handle) {
  if (handle >= 0) IgnoreDosError(dos.Close(handle));
  handle = -1;
}

}  // namespace

// ---- TextFile ----

TextFile::~TextFile() { CloseQuietly(); }

void TextFile::CloseQuietly() {
  if (handle_ < 0) return;
  try {
    // A destructor reports nothing: what did not reach the disk is lost.
    if (writing_) IgnoreDosError(Flush());
  } catch (const RunExit&) {
    // A break arrived during the flush: the run ends at the next DOS call,
    // as it would have without this file.
    RequestBreak();
  }
  IgnoreDosError(dos_.Close(handle_));
  handle_ = -1;
}

void TextFile::MakeBuffer(size_t size) {
  if (buffer_size_ == size) return;
  buffer_ = std::make_unique_for_overwrite<uint8_t[]>(size);  // no byte is set
  buffer_size_ = size;
}

DosError TextFile::OpenRead(std::string_view path) {
  CloseQuietly();
  int handle;
  if (DosError error = dos_.Open(path, FileAccess::Read, handle); error != DosError::None) {
    return error;
  }
  handle_ = handle;
  writing_ = false;
  MakeBuffer(kTextBufferSize);
  pos_ = end_ = 0;
  eof_ = false;
  return DosError::None;
}

DosError TextFile::Create(std::string_view path) {
  CloseQuietly();
  int handle = -1;
  const DosError opened = dos_.Create(path, handle);
  return StartWriting(opened, handle, kTextBufferSize);
}

DosError TextFile::Create(const OwnFile& file) {
  CloseQuietly();
  int handle = -1;
  const DosError opened = dos_.Create(file, handle);
  return StartWriting(opened, handle, kTextBufferSize);
}

DosError TextFile::CreateReplacement(std::string_view path) {
  CloseQuietly();
  int handle = -1;
  const DosError opened = dos_.CreateReplacement(path, handle);
  return StartWriting(opened, handle, kReplacementBufferSize);
}

DosError TextFile::OpenAppend(std::string_view path) {
  CloseQuietly();
  int handle = -1;
  const DosError opened = dos_.Open(path, FileAccess::ReadWrite, handle);
  return StartAppending(opened, handle);
}

DosError TextFile::OpenAppend(const OwnFile& file) {
  CloseQuietly();
  int handle = -1;
  const DosError opened = dos_.Open(file, FileAccess::ReadWrite, handle);
  return StartAppending(opened, handle);
}

DosError TextFile::StartWriting(DosError opened, int handle, size_t buffer_size) {
  if (opened != DosError::None) return opened;
  handle_ = handle;
  writing_ = true;
  MakeBuffer(buffer_size);
  pos_ = end_ = 0;
  eof_ = false;
  return DosError::None;
}

DosError TextFile::StartAppending(DosError opened, int handle) {
  if (opened != DosError::None) return opened;
  // Append after the text, over any run of Ctrl-Z that ends the file.
  uint32_t size = 0;
  DosError error = dos_.Size(handle, size);
  uint32_t append_at = size;
  if (error == DosError::None && size > 0) {
    const uint32_t start = size > kLastBlock ? size - kLastBlock : 0;
    std::vector<uint8_t> tail(size - start);
    size_t got = 0;
    error = dos_.Seek(handle, start);
    if (error == DosError::None) error = dos_.Read(handle, tail, got);
    while (got > 0 && tail[got - 1] == kCtrlZ) {
      --got;
      --append_at;
    }
  }
  if (error == DosError::None) error = dos_.Seek(handle, append_at);
  if (error != DosError::None) {
    IgnoreDosError(dos_.Close(handle));  // the first failure is the one to report
    return error;
  }
  return StartWriting(DosError::None, handle, kTextBufferSize);
}

DosError TextFile::Fill() {
  pos_ = end_ = 0;
  if (eof_) return DosError::None;
  size_t got = 0;
  if (DosError error = dos_.Read(handle_, std::span<uint8_t>(buffer_.get(), buffer_size_), got);
      error != DosError::None)
    return error;
  end_ = got;
  if (got == 0) eof_ = true;
  return DosError::None;
}

DosError TextFile::ReadLine(std::string& line) {
  line.clear();
  if (handle_ < 0) return DosError::FileNotOpen;
  if (writing_) return DosError::FileNotOpenForInput;
  while (true) {
    if (pos_ == end_) {
      if (DosError error = Fill(); error != DosError::None) return error;
      if (end_ == 0) return DosError::None;  // the end of the file
    }
    const uint8_t c = buffer_[pos_];
    // Ctrl-Z stays unread: it ends the file for every later read too.
    if (c == kCtrlZ) return DosError::None;
    ++pos_;
    if (c == '\n') return DosError::None;
    if (c == '\r') {
      if (pos_ == end_) {
        if (DosError error = Fill(); error != DosError::None) return error;
      }
      if (pos_ < end_ && buffer_[pos_] == '\n') ++pos_;
      return DosError::None;
    }
    // The rest of an overlong line is read and dropped.
    if (line.size() < kLongestLine) line += static_cast<char>(c);
  }
}

bool TextFile::AtEnd() {
  bool at_end = true;
  IgnoreDosError(AtEnd(at_end));  // a read that fails is taken for the end
  return at_end;
}

DosError TextFile::AtEnd(bool& at_end) {
  at_end = true;
  if (handle_ < 0 || writing_) return DosError::None;
  if (pos_ == end_) {
    if (DosError error = Fill(); error != DosError::None) return error;
    if (end_ == 0) return DosError::None;
  }
  at_end = buffer_[pos_] == kCtrlZ;
  return DosError::None;
}

DosError TextFile::Flush() {
  if (end_ == 0) return DosError::None;
  const size_t pending = end_;
  // What did not reach the disk is lost either way; the error says so once.
  end_ = 0;
  return dos_.Write(handle_, std::span<const uint8_t>(buffer_.get(), pending));
}

DosError TextFile::Write(std::string_view text) {
  if (handle_ < 0) return DosError::FileNotOpen;
  if (!writing_) return DosError::FileNotOpenForOutput;
  std::span<const uint8_t> rest = Bytes(text);
  while (!rest.empty()) {
    const size_t room = buffer_size_ - end_;
    const size_t take = std::min(room, rest.size());
    std::copy_n(rest.begin(), take, buffer_.get() + end_);
    end_ += take;
    rest = rest.subspan(take);
    if (end_ == buffer_size_) {
      if (DosError error = Flush(); error != DosError::None) return error;
    }
  }
  return DosError::None;
}

DosError TextFile::WriteLine(std::string_view text) {
  if (DosError error = Write(text); error != DosError::None) return error;
  return Write("\r\n");
}

DosError TextFile::Close() {
  if (handle_ < 0) return DosError::FileNotOpen;
  const DosError flushed = writing_ ? Flush() : DosError::None;
  const DosError closed = dos_.Close(handle_);
  handle_ = -1;
  return flushed != DosError::None ? flushed : closed;
}

void TextFile::Discard() {
  end_ = 0;
  CloseQuietly();
}

// ---- RecordFile ----

RecordFile::~RecordFile() { CloseUnbuffered(dos_, handle_); }

DosError RecordFile::Open(std::string_view path) { return OpenFor(path, FileAccess::ReadWrite); }

DosError RecordFile::OpenRead(std::string_view path) { return OpenFor(path, FileAccess::Read); }

DosError RecordFile::OpenFor(std::string_view path, FileAccess access) {
  CloseUnbuffered(dos_, handle_);
  int handle;
  if (DosError error = dos_.Open(path, access, handle); error != DosError::None) return error;
  handle_ = handle;
  return DosError::None;
}

DosError RecordFile::Create(std::string_view path) {
  CloseUnbuffered(dos_, handle_);
  int handle;
  if (DosError error = dos_.Create(path, handle); error != DosError::None) return error;
  handle_ = handle;
  return DosError::None;
}

DosError RecordFile::RecordCount(int32_t& count) {
  count = 0;
  if (handle_ < 0) return DosError::FileNotOpen;
  uint32_t size = 0;
  if (DosError error = dos_.Size(handle_, size); error != DosError::None) return error;
  if (record_size_ > 0) count = static_cast<int32_t>(size / record_size_);
  return DosError::None;
}

DosError RecordFile::Seek(int32_t record) {
  if (handle_ < 0) return DosError::FileNotOpen;
  const uint64_t position = static_cast<uint64_t>(record) * record_size_;
  if (record < 0 || position > 0xFFFFFFFFu) return DosError::DiskSeek;
  return dos_.Seek(handle_, static_cast<uint32_t>(position));
}

DosError RecordFile::Read(std::span<uint8_t> record) {
  if (handle_ < 0) return DosError::FileNotOpen;
  if (record.size() < record_size_) return DosError::InvalidFunction;
  size_t got = 0;
  if (DosError error = dos_.Read(handle_, record.first(record_size_), got); error != DosError::None) {
    return error;
  }
  if (got == record_size_) return DosError::None;
  dos_.NoteShortRead(handle_);
  return DosError::DiskRead;
}

DosError RecordFile::ReadRecords(std::span<uint8_t> records) {
  if (handle_ < 0) return DosError::FileNotOpen;
  if (record_size_ == 0 || records.size() % record_size_ != 0) return DosError::InvalidFunction;
  size_t got = 0;
  if (DosError error = dos_.Read(handle_, records, got); error != DosError::None) return error;
  if (got == records.size()) return DosError::None;
  dos_.NoteShortRead(handle_);
  return DosError::DiskRead;
}

DosError RecordFile::Write(std::span<const uint8_t> record) {
  if (handle_ < 0) return DosError::FileNotOpen;
  if (record.size() < record_size_) return DosError::InvalidFunction;
  return dos_.Write(handle_, record.first(record_size_));
}

DosError RecordFile::WriteRecords(std::span<const uint8_t> records) {
  if (handle_ < 0) return DosError::FileNotOpen;
  if (record_size_ == 0 || records.size() % record_size_ != 0) return DosError::InvalidFunction;
  return dos_.Write(handle_, records);
}

DosError RecordFile::Append(std::span<const uint8_t> records) {
  if (handle_ < 0) return DosError::FileNotOpen;
  if (record_size_ == 0 || records.size() % record_size_ != 0) return DosError::InvalidFunction;
  uint32_t at = 0;
  if (DosError error = dos_.Append(handle_, records, at); error != DosError::None) return error;
  // Where they went is known only now: a size asked before would be taken
  // while another program's append is under way. Behind a part of a record
  // (a write that failed halfway) they stand off their boundaries: they
  // go once more, behind NULs up to the next one.
  const size_t torn = at % record_size_;
  if (torn == 0) return DosError::None;
  std::vector<uint8_t> again(record_size_ - torn, 0);
  again.insert(again.end(), records.begin(), records.end());
  return dos_.Append(handle_, again, at);
}

DosError RecordFile::Truncate(int32_t records) {
  if (handle_ < 0) return DosError::FileNotOpen;
  const uint64_t size = static_cast<uint64_t>(records) * record_size_;
  if (records < 0 || size > 0xFFFFFFFFu) return DosError::DiskSeek;
  return dos_.Truncate(handle_, static_cast<uint32_t>(size));
}

DosError RecordFile::Stamp(FileStamp& stamp) {
  stamp = FileStamp{};
  if (handle_ < 0) return DosError::FileNotOpen;
  return dos_.Stamp(handle_, stamp);
}

DosError RecordFile::Commit() {
  if (handle_ < 0) return DosError::FileNotOpen;
  return dos_.Commit(handle_);
}

DosError RecordFile::Close() {
  if (handle_ < 0) return DosError::FileNotOpen;
  const DosError error = dos_.Close(handle_);
  handle_ = -1;
  return error;
}

// ---- ByteFile ----

ByteFile::~ByteFile() { CloseUnbuffered(dos_, handle_); }

DosError ByteFile::Open(std::string_view path, FileAccess access) {
  CloseUnbuffered(dos_, handle_);
  int handle;
  if (DosError error = dos_.Open(path, access, handle); error != DosError::None) return error;
  handle_ = handle;
  return DosError::None;
}

DosError ByteFile::Read(std::span<uint8_t> buffer, size_t& bytes_read) {
  bytes_read = 0;
  if (handle_ < 0) return DosError::FileNotOpen;
  return dos_.Read(handle_, buffer, bytes_read);
}

DosError ByteFile::Seek(uint32_t position) {
  if (handle_ < 0) return DosError::FileNotOpen;
  return dos_.Seek(handle_, position);
}

DosError ByteFile::Position(uint32_t& position) {
  position = 0;
  if (handle_ < 0) return DosError::FileNotOpen;
  return dos_.Position(handle_, position);
}

DosError ByteFile::Size(uint32_t& size) {
  size = 0;
  if (handle_ < 0) return DosError::FileNotOpen;
  return dos_.Size(handle_, size);
}

DosError ByteFile::Write(std::span<const uint8_t> data) {
  if (handle_ < 0) return DosError::FileNotOpen;
  return dos_.Write(handle_, data);
}

DosError ByteFile::Truncate(uint32_t size) {
  if (handle_ < 0) return DosError::FileNotOpen;
  return dos_.Truncate(handle_, size);
}

DosError ByteFile::Close() {
  if (handle_ < 0) return DosError::FileNotOpen;
  const DosError error = dos_.Close(handle_);
  handle_ = -1;
  return error;
}

}  // namespace vorlane
