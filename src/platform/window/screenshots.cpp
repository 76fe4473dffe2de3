#include "platform/window/screenshots.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/window/png_image.h"
#include "platform/window/vga_picture.h"

namespace vorlane {
namespace {

// The whole file, or the error that stopped it (0 for none). A link in the
// file's place is not followed: the screenshot never lands somewhere else.
int WriteWholeFile(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

// A host line like any other warning: with no display at once, after the
// last screen on a terminal.
void Warn(Display& display, const std::string& path, int error) {
  display.HostLine(HostStream::Err, "vorlane: screenshot " + path + " not written: " + std::strerror(error));
}

}  // namespace

void Screenshots::Take(std::string_view stage, const VideoHardware& vga, Display& display) {
  if (!enabled()) return;
  const std::string path = folder_ + "/" + std::to_string(++taken_) + "-" + std::string(stage) + ".png";
  if (mkdir(folder_.c_str(), 0755) != 0 && errno != EEXIST) {
    Warn(display, path, errno);
    return;
  }
  std::optional<PixelImage> shown = display.ShownScreen();
  const PixelImage image = shown ? std::move(*shown) : RenderVgaScreen(vga, BlinkPhase{});
  if (const int error = WriteWholeFile(path, EncodePng(image)); error != 0) {
    Warn(display, path, error);
    return;
  }
  if (observer_) observer_(path, vga);
}

}  // namespace vorlane
