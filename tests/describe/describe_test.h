#pragma once
// A run for the description tests: drive C: is an empty temporary folder for
// files a test builds, drive F: the committed fixtures made by real packers.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "describe/archive_reader.h"
#include "platform/dos/dos_files.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane::testing {

inline constexpr std::string_view kDefault = "No description yet";

class DescribeTest : public ::testing::Test {
 protected:
  DescribeTest() : test_run_(Options(temp_)) { run().state.DefaultDescription = std::string(kDefault); }

  static MachineOptions Options(const TempDir& temp) {
    MachineOptions options;
    options.drives.Map('C', temp.MakeDir("c"));
    options.drives.Map('F', VORLANE_SOURCE_DIR "/tests/describe/fixtures");
    return options;
  }

  vorlane::Run& run() { return test_run_.run; }
  Dos& dos() { return run().machine.dos(); }

  // Writes a file on drive C: and returns its DOS path.
  std::string Put(std::string_view name, std::string_view bytes) {
    temp_.WriteFile("c/" + std::string(name), bytes);
    return "C:\\" + std::string(name);
  }

  // The names of every member the reader reports, and the error that ended
  // the walk (the error of FindFirstMember when it found nothing).
  struct Walk {
    std::vector<std::string> names;
    int16_t error = 0;
  };
  Walk WalkArchive(std::string_view path, std::string_view pattern = "*.*") {
    Walk walk;
    ArchiveReader reader(dos());
    reader.FindFirstMember(path, pattern, walk.error);
    if (walk.error != 0) {
      EXPECT_FALSE(reader.IsOpen()) << path;
      return walk;
    }
    while (walk.error == 0) {
      walk.names.push_back(reader.CurrentMemberName());
      reader.FindNextMember(walk.error);
    }
    EXPECT_TRUE(reader.IsOpen()) << path;  // open at the end until closed
    reader.CloseArchive();
    return walk;
  }

  // Handles DOS still has free: all of them when nothing was left open.
  int FreeHandles() {
    Put("HANDLES.TMP", "x");
    std::vector<std::unique_ptr<ByteFile>> files;
    while (files.size() < static_cast<size_t>(Dos::kMaxOpenFiles) + 1) {
      auto file = std::make_unique<ByteFile>(dos());
      if (file->Open("C:\\HANDLES.TMP", FileAccess::Read) != DosError::None) break;
      files.push_back(std::move(file));
    }
    return static_cast<int>(files.size());
  }

  TempDir temp_;
  TestRun test_run_;
};

}  // namespace vorlane::testing
