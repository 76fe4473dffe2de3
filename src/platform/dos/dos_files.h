#pragma once
// The program's three kinds of files over DOS handles: text files (lines in CP437
// with CR LF), files of fixed-size records, and files of bytes. Each operation
// returns its DOS error; a file object closes itself when destroyed.

#include <cstdint>
#include <span>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace vorlane {

class TextFile {
 public:
  explicit TextFile(Dos& dos) : dos_(dos) {}
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  DosError OpenRead(std::string_view path);  // Reset
  DosError Create(std::string_view path);    // Rewrite: created empty
  // Rewrite by a replacement (Dos::CreateReplacement): the file at path is
  // replaced when Dos::CommitReplacement is called after the close.
  DosError CreateReplacement(std::string_view path);
  DosError OpenAppend(std::string_view path);  // Append: must exist
  // The same for one of the program's own files (the debug log).
  DosError Create(const OwnFile& file);
  DosError OpenAppend(const OwnFile& file);
  bool IsOpen() const { return handle_ >= 0; }

  // Reads one line without its end. A line ends at CR LF, a lone LF or a lone
  // CR; a Ctrl-Z ends the file. A line longer than 255 characters is cut after
  // its 255th and the rest of it is skipped. At the end of the file the line is
  // empty (and the result is None).
  DosError ReadLine(std::string& line);
  bool AtEnd();  // Eof; a read that fails is taken for the end
  // Eof under I/O checking: the error of a read that fails, for the caller
  // to end the run with (at_end is then true).
  DosError AtEnd(bool& at_end);

  DosError Write(std::string_view text);
  DosError WriteLine(std::string_view text);  // text, CR, LF
  DosError Close();                           // writes what is buffered
  // Closes without writing what is buffered: a file given up.
  void Discard();

 private:
  DosError StartWriting(DosError opened, int handle, size_t buffer_size);
  DosError StartAppending(DosError opened, int handle);
  DosError Fill();
  DosError Flush();
  void CloseQuietly();  // for the destructor and a reopen: no error, no break

  Dos& dos_;
  int handle_ = -1;
  bool writing_ = false;
  // Its bytes are not set before they are read or written into: a list's
  // 64 KB costs the pages the list fills.
  std::unique_ptr<uint8_t[]> buffer_;
  size_t buffer_size_ = 0;
  void MakeBuffer(size_t size);
  size_t pos_ = 0;
  size_t end_ = 0;
  bool eof_ = false;
};

// A file of fixed-size records. Records are counted from 0 here.
class RecordFile {
 public:
  RecordFile(Dos& dos, size_t record_size) : dos_(dos), record_size_(record_size) {}
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  DosError Open(std::string_view path);      // existing file, reading and writing
  DosError OpenRead(std::string_view path);  // existing file, reading only
  DosError Create(std::string_view path);    // created empty, reading and writing
  bool IsOpen() const { return handle_ >= 0; }
  // The records' size for what follows (a file whose width is found only
  // once it is open).
  void SetRecordSize(size_t record_size) { record_size_ = record_size; }
  DosError RecordCount(int32_t& count);  // file size div record size
  DosError Seek(int32_t record);
  DosError Read(std::span<uint8_t> record);  // DiskRead past the end
  // Whole records from the position on, in one DOS read: records.size() is a
  // multiple of the record size; a file that ends before them gives DiskRead.
  DosError ReadRecords(std::span<uint8_t> records);
  DosError Write(std::span<const uint8_t> record);
  // Whole records from the position on, in one DOS write: records.size() is
  // a multiple of the record size.
  DosError WriteRecords(std::span<const uint8_t> records);
  // Whole records at the file's end as it is at that moment (Dos::Append),
  // behind whatever another program appended since the file was counted; a
  // write that fails is taken back as Dos::Append does. Behind a part of a
  // record there (someone's write that failed halfway) they are written
  // once more behind NULs up to the next record boundary, so that they
  // start on one.
  DosError Append(std::span<const uint8_t> records);
  // Cuts the file after its first `records` records (and positions there).
  DosError Truncate(int32_t records);
  DosError Stamp(FileStamp& stamp);  // Dos::Stamp of the open file
  DosError Commit();
  DosError Close();

 private:
  DosError OpenFor(std::string_view path, FileAccess access);

  Dos& dos_;
  size_t record_size_;
  int handle_ = -1;
};

// A file of bytes.
class ByteFile {
 public:
  explicit ByteFile(Dos& dos) : dos_(dos) {}
  ~ByteFile();
  ByteFile(const ByteFile&) = delete;
  ByteFile& operator=(const ByteFile&) = delete;

  DosError Open(std::string_view path, FileAccess access);
  bool IsOpen() const { return handle_ >= 0; }
  DosError Read(std::span<uint8_t> buffer, size_t& bytes_read);  // BlockRead
  DosError Seek(uint32_t position);
  DosError Position(uint32_t& position);
  DosError Size(uint32_t& size);
  DosError Write(std::span<const uint8_t> data);  // in place
  DosError Truncate(uint32_t size);               // cut at size, the position there
  DosError Close();

 private:
  Dos& dos_;
  int handle_ = -1;
};

}  // namespace vorlane
