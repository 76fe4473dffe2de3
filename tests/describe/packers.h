#pragma once
// Archives made by the real packers (zip, tar with gzip, bzip2 and xz, 7z,
// lha) in a temporary folder, for the tests of the readers that take text
// out of them. tools/install-deps.sh installs the packers with the tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace vorlane::testing {

class Packers {
 public:
  // A member file in the folder (directories made on the way).
  void Member(std::string_view name, std::string_view bytes) const { dir_.WriteFile(name, bytes); }
  // Runs a shell command in the folder; its output is dropped, its failure
  // fails the test.
  void Pack(const std::string& command) const {
    const std::string line = "cd '" + dir_.path() + "' && (" + command + ") >/dev/null 2>&1";
    EXPECT_EQ(std::system(line.c_str()), 0) << command;
  }
  std::string Bytes(std::string_view name) const { return dir_.ReadFile(name); }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
};

}  // namespace vorlane::testing
