// libFuzzer target: any bytes as a picture named X.GIF. The description is
// never empty, at most 40 characters, ends with its NUL, and only a file that
// starts with "GIF" is described as one.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "describe/gif_description.h"
#include "run/run.h"

namespace {

struct Drive {
  Drive() {
    char name[] = "/tmp/vorlane-gif-fuzz-XXXXXX";
    folder = mkdtemp(name);
    vorlane::MachineOptions options;
    options.drives.Map('C', folder);
    options.in_fd = open("/dev/null", O_RDONLY);
    options.out_fd = open("/dev/null", O_WRONLY);
    options.program_host_path = folder + "/vorlane";
    machine = std::make_unique<vorlane::Machine>(std::move(options));
    run = std::make_unique<vorlane::Run>(*machine);
    run->state.DefaultDescription = "Default description";
  }

  void Fill(std::string_view bytes) const {
    const int fd = open((folder + "/X.GIF").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) abort();
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) abort();
    close(fd);
  }

  std::string folder;
  std::unique_ptr<vorlane::Machine> machine;
  std::unique_ptr<vorlane::Run> run;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Drive drive;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  drive.Fill(bytes);
  std::string description = drive.run->state.DefaultDescription + '\0';
  vorlane::GifDescription(*drive.run, "C:\\X.GIF", description);
  if (description.empty() || description.size() > 40 || description.back() != '\0') abort();
  const bool described_as_gif = description.rfind("CompuServe GIF", 0) == 0;
  if (described_as_gif != (size >= 11 && bytes.substr(0, 3) == "GIF")) abort();
  return 0;
}
