// libFuzzer target: any bytes as an archive of every kind the reader knows
// (the same file under the names X.ZIP, X.LZH, X.ARC, X.ZOO, X.ARJ, X.EXE
// and X, the last one found through the extension search). The walk must
// end, every step must go further into the file, names stay within the 128
// bytes read, the archive is closed after it, and the description built
// from it keeps its limits.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "describe/archive_description.h"
#include "describe/archive_reader.h"
#include "fuzz_drive.h"

namespace {

constexpr std::array<const char*, 6> kNames = {"X.ZIP", "X.LZH", "X.ARC", "X.ZOO", "X.ARJ", "X.EXE"};

// Every name is a link to the one file: writing it once changes them all.
struct Drive : vorlane::fuzzing::FuzzDrive {
  Drive() : FuzzDrive("archive"), data(folder + "/DATA") {
    WriteFile(data, "");
    for (const char* archive : kNames) {
      if (link(data.c_str(), (folder + "/" + archive).c_str()) != 0) abort();
    }
  }
  void Fill(std::string_view bytes) const { WriteFile(data, bytes); }

  std::string data;
};

void Walk(vorlane::Dos& dos, const std::string& path, size_t size) {
  vorlane::ArchiveReader reader(dos);
  int16_t error = 0;
  reader.FindFirstMember(path, "*.*", error);
  if (error != 0) {
    if (reader.IsOpen()) abort();
    return;
  }
  // Each member header lies further on than the one before, and the one
  // after the last lies at most at the end of the file: a walk of more
  // steps than the file has bytes would be going round in circles.
  size_t steps = 0;
  while (error == 0) {
    if (reader.CurrentMemberName().empty() || reader.CurrentMemberName().size() > 128) abort();
    if (++steps > size + 1) abort();
    reader.FindNextMember(error);
  }
  if (!reader.IsOpen()) abort();
  reader.CloseArchive();
  if (reader.IsOpen()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Drive drive;
  drive.Fill(std::string_view(reinterpret_cast<const char*>(data), size));
  vorlane::Run& run = *drive.run;
  for (const char* name : kNames) Walk(run.machine.dos(), std::string("C:\\") + name, size);
  Walk(run.machine.dos(), "C:\\X", size);

  for (const char* name : kNames) {
    std::string description;
    vorlane::ArchiveDescription(run, std::string("C:\\") + name, description);
    if (description.empty() || description.size() > 40) abort();
  }
  return 0;
}
