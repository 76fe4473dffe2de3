#pragma once
// The program-wide state of one run, and the run itself: that state and the
// emulated machine it runs on. Every phase is a free function taking the run.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "run/dir_table.h"
#include "run/new_file.h"
#include "run/setting_values.h"

namespace vorlane {

// What went wrong and where, for the line the end of a failed run adds:
// "vorlane: <Doing>: <DosPath> (<HostPath>): <Reason>".
struct FailureNote {
  std::string Doing;    // "reading the configuration", "writing", ...
  std::string DosPath;  // CP437, as the program names the file
  std::string HostPath;
  std::string Reason;  // the host's words
  // Why DosPath reaches no host folder, when HostPath is empty (UTF-8).
  std::string Unreachable;
};

inline constexpr size_t kDroppedLabelsNamed = 100;

struct RunState {
  // Run driver.
  bool DebugOn = false;
  bool Quiet = false;     // --quiet: no warnings on standard error, no closing line
  bool Verbose = false;   // --verbose: progress lines on standard output with no display
  bool NoShow = false;    // --no-show: the run ends after the list, without its closing show
  bool Check = false;     // --check: reads and judges, writes nothing, lists nothing
  bool LinuxFbb = false;  // the installation is the Linux FBB's (--fbb-conf)
  std::string DebugLog;
  std::string FbbDir;    // empty, or ending in one backslash
  std::string DateText;  // dd-mm-yyyy
  std::string TimeText;  // hh:mm:ss and one blank

  // Own configuration.
  std::string ListPath;
  std::string FooterPath;
  std::string DefaultDescription;  // at most 40 characters
  std::string NewLabelsFlag;       // one upper-cased character; "Y" means on
  Settings Setting;                // the lines "Name = value" after the four values
  // For each row of the settings table: the line of VORLANE.CFG that set
  // it, 0 for its default.
  std::vector<int> SettingLines;

  // FBB's INIT.SRV.
  std::string BbsCall;
  std::string UserDirPath;  // ends in a backslash
  std::string YappDrives;   // the YAPP directories, each followed by a comma
  std::string SysopCall;

  // On a Linux FBB installation (LinuxFbb) the values above come from its
  // fbb.conf, with these. The folders the list starts from, each its own
  // YAPP path; empty: one per item of YappDrives, as on the DOS FBB.
  std::vector<std::string> ListRoots;
  std::string MailIn;       // the Linux FBB's import file, a host path ("import")
  std::string FbbConfPath;  // the host path of fbb.conf
  // The keys the values were taken from, each with its line (0: none).
  std::vector<std::pair<std::string, int>> FbbConfLines;

  // Label database.
  DirTableArray DirTable;
  int DirCount = 0;
  int32_t LastLabelNumber = 0;
  // The width of YAPPLBL.DAT's records as the sort found it: 160, or 168
  // for the 64-bit Linux FBB's. Every label file of the run is read and
  // written at this width.
  size_t LabelRecordSize = 160;
  uint8_t YappDriveIndex = 0;
  uint16_t FilesCount = 0;    // labels of existing files, and directories beyond the table
  uint16_t DeletedCount = 0;  // records the sort dropped
  // The first kDroppedLabelsNamed of them, "A:\UTIL\GONE.ZIP: the file or
  // directory is gone", for the sysop's report.
  std::vector<std::string> DroppedLabels;

  // What the run did, for the run log.
  int32_t LabelsRead = 0;                // records of YAPPLBL.DAT when the sort began
  uint32_t LabelsAdded = 0;              // new labels appended by the listing pass
  uint32_t LabelsImproved = 0;           // labels ImproveLabels rewrote
  int DirsListed = 0;                    // directory blocks of the list
  int64_t FilesListed = 0;               // file lines of the list
  uint32_t ListBytes = 0;                // the list's size when it was finished
  std::vector<std::string> Warnings;     // CP437 texts, in order
  std::optional<FailureNote> Failure;    // set where a stop has a file to name
  std::optional<uint64_t> WorkEndMs;     // the monotonic clock when the list was done
  uint64_t WaitedByWorkEndMs = 0;        // the display's waits until then
  uint64_t ShowMs = 0;                   // the display's waits and what follows the work, for the run log
  bool LibArchiveMissingLogged = false;  // the debug log said libarchive cannot be loaded
  // The files of the new files' window, in the list's order, when
  // NewFilesBulletin asks for them.
  std::vector<NewFile> NewFiles;

  // Screens.
  std::array<uint8_t, 768> SavedPalette{};
  uint8_t FadeLevel = 0;           // the current brightness of a fade, 0 to 63
  uint8_t* WindowStore = nullptr;  // 16 slots of 4096 bytes
  int WindowCount = 0;
  uint16_t LastUnits = 0;  // the progress bar's last number of eighth-cells
};

struct Run {
  explicit Run(Machine& m) : machine(m) {}
  RunState state;
  Machine& machine;
  // The console layer's millisecond delays go to the machine's console; a
  // test that wants to see them (and not wait) records them here instead.
  std::function<void(unsigned milliseconds)> delay_recorder;
  // Whether a key press cuts delays short now (console/delay.h), and, with a
  // delay recorder, whether a key came during the delay just recorded.
  bool keys_cut_delays = false;
  std::function<bool()> key_in_delay;
};

}  // namespace vorlane
