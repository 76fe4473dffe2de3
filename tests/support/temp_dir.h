#pragma once
// A temporary directory for a test: created empty, removed with everything in
// it when the object goes away. Paths given to the helpers are relative to it.

#include <string>
#include <string_view>

namespace vorlane::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory's absolute host path (no trailing slash).
  const std::string& path() const { return path_; }
  // path() + "/" + relative.
  std::string Path(std::string_view relative) const;

  // Writes bytes to a file, creating the directories on the way; returns the
  // file's full path.
  std::string WriteFile(std::string_view relative, std::string_view bytes) const;
  // The whole content of a file; fails the test (and returns "") when the
  // file cannot be read.
  std::string ReadFile(std::string_view relative) const;
  // Creates a directory and its parents; returns its full path.
  std::string MakeDir(std::string_view relative) const;
  bool Exists(std::string_view relative) const;

 private:
  std::string path_;
};

}  // namespace vorlane::testing
