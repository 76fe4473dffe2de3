#pragma once
// A list's sink in memory, for tests: the bytes written, whether it was
// closed, and a room that a write past fails with a disk write error, as a
// full disk fails it.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "filelist/list_sink.h"

namespace vorlane::testing {

class StringSink final : public ListSink {
 public:
  DosError Write(std::string_view bytes) override {
    if (text.size() + bytes.size() > room) return DosError::DiskWrite;
    text += bytes;
    ++writes;
    return DosError::None;
  }
  DosError Close() override {
    ++closes;
    return DosError::None;
  }

  std::string text;
  size_t room = std::numeric_limits<size_t>::max();
  int writes = 0;
  int closes = 0;
};

}  // namespace vorlane::testing
