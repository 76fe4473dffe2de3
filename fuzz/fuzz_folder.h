#pragma once
// A fresh temporary folder for one fuzzer process, under $TMPDIR (else
// /tmp), removed with all it holds when the process ends normally. A fuzzer
// that finds something ends at once, without that; `make fuzz` gives each
// fuzzer a TMPDIR of its own and removes it afterwards.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace vorlane::fuzzing {

class FuzzFolder {
 public:
  explicit FuzzFolder(std::string_view name) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vorlane-" + std::string(name) + "-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~FuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  const std::string& path() const { return path_; }

  // Writes the bytes as the file `name` in the folder, made when missing.
  void WriteFile(std::string_view name, std::string_view bytes) const {
    const std::string file = path_ + "/" + std::string(name);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) std::abort();
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    if (!written) std::abort();
  }

 private:
  std::string path_;
};

}  // namespace vorlane::fuzzing
