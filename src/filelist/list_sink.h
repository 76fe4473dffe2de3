#pragma once
// Where a list's bytes go: a list writes its text to a sink and never asks
// what lies behind it. The run's sink is a DOS text file (FileSink); a test
// can hold the bytes in memory instead.

#include <string_view>

#include "platform/dos/dos.h"

namespace vorlane {

class TextFile;

class ListSink {
 public:
  virtual ~ListSink() = default;
  virtual DosError Write(std::string_view bytes) = 0;
  // Writes what is buffered and closes.
  virtual DosError Close() = 0;
};

// A text file opened for writing (TextFile::CreateReplacement).
class FileSink final : public ListSink {
 public:
  explicit FileSink(TextFile& file) : file_(file) {}
  DosError Write(std::string_view bytes) override;
  DosError Close() override;

 private:
  TextFile& file_;
};

}  // namespace vorlane
