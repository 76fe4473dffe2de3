#pragma once
// A whole BBS installation in a temporary folder for end-to-end runs of the
// binary: drive C: is the folder "c", D: the folder "d"; FBB is C:\FBB.
// INIT.SRV, VORLANE.CFG and YAPPLBL.DAT are written from plain values, and
// files get fixed dates so that lists compare byte for byte.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace vorlane::testing {

struct LabelSpec {
  std::string path;  // YAPP form, "A:\UTIL\ZIP.ZIP"
  std::string text;
  int32_t number = 0;
  uint32_t created = 0;                               // Created: seconds since 1970 of the local clock
  std::string creator = std::string("SYSOP  \0", 8);  // this program's, unless an uploader's
};

// The bytes of a label file holding these records.
std::string LabelFileBytes(const std::vector<LabelSpec>& labels);
// The Path and LabelText of every record of a label file's bytes.
std::vector<LabelSpec> LabelsOf(std::string_view bytes);

class Installation {
 public:
  Installation();

  const TempDir& dir() const { return dir_; }
  std::string Host(std::string_view relative) const { return dir_.Path(relative); }

  // INIT.SRV with the four values Vorlane reads (the others filled in).
  void InitSrv(std::string_view bbs, std::string_view user_dir, std::string_view yapp_drives,
               std::string_view sysop) const;
  void Config(std::string_view list, std::string_view footer, std::string_view default_description,
              std::string_view new_labels) const;
  // YAPPLBL.DAT in the host folder given (relative to the installation).
  void Labels(std::string_view folder, const std::vector<LabelSpec>& labels) const;
  // A file with its last-write time at noon UTC of the given day (the runs
  // use TZ=UTC).
  void File(std::string_view relative, std::string_view bytes, int year = 1997, int month = 7, int day = 15) const;
  void Folder(std::string_view relative) const { dir_.MakeDir(relative); }

  // Runs the program with no display, TZ=UTC, drives C: and D:, FBB=C:\FBB,
  // its own files (VORLANE_LOG_DIR) in the installation's folder.
  BinaryResult Run(std::vector<std::string> args = {}, std::string binary = VORLANE_BINARY,
                   std::vector<std::pair<std::string, std::string>> extra_env = {}, size_t file_size_limit = 0) const;

 private:
  TempDir dir_;
};

// An expected list written by hand (tests/e2e/fixtures/NAME.txt, UTF-8 there
// for reading): its text as the list's CP437 bytes with CR LF. A line that
// is no CP437 text fails the test.
std::string ExpectedList(const std::string& name);

// A list with its creation time replaced by "<time>" and every positive free
// space by "<free>", so runs on any day and any disk compare.
std::string MaskList(std::string list);

}  // namespace vorlane::testing
