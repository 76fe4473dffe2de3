#pragma once
// A DOS over a temporary directory: drive C: is the folder "c" inside it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/drives.h"
#include "support/temp_dir.h"

namespace vorlane::testing {

class DosOnTempDrive : public ::testing::Test {
 protected:
  DosOnTempDrive() {
    temp_.MakeDir("c");
    DriveMap drives;
    drives.Map('C', temp_.Path("c"));
    dos_ = std::make_unique<Dos>(std::move(drives), clock_);
  }

  // Host path of a file on drive C:.
  std::string Host(std::string_view relative) const {
    return temp_.Path("c/" + std::string(relative));
  }
  std::string Write(std::string_view relative, std::string_view bytes) const {
    return temp_.WriteFile("c/" + std::string(relative), bytes);
  }
  std::string Read(std::string_view relative) const {
    return temp_.ReadFile("c/" + std::string(relative));
  }

  TempDir temp_;
  Clock clock_;
  std::unique_ptr<Dos> dos_;
};

}  // namespace vorlane::testing
