#pragma once
// A file system of a fixed size, for the runs that meet a full disk: a
// tmpfs mounted in a mount namespace of the test process's own (entered
// once, with a user namespace of its own when the test is not root), so
// that the test and the runs it starts see it and nobody else does; it is
// gone when the process ends, whatever ends it.

#include <cstddef>
#include <string>

namespace vorlane::testing {

class SmallDisk {
 public:
  // Why no such disk can be mounted here; empty when one can.
  static std::string Unavailable();

  // Mounts a file system of pages pages of 4096 bytes at path (an empty
  // folder); an assertion fails when it cannot be.
  SmallDisk(std::string path, size_t pages);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool mounted_ = false;
};

}  // namespace vorlane::testing
