#pragma once
// The program-wide state of one run, and the run itself: that state and the
// emulated machine it runs on. Every phase is a free function taking the run.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "run/dir_table.h"
#include "platform/machine.h"

namespace vorlane {

struct RunState {
  // Run driver.
  bool DebugOn = false;
  std::string DebugLog;
  std::string FbbDir;    // empty, or ending in one backslash
  std::string DateText;  // dd-mm-yyyy
  std::string TimeText;  // hh:mm:ss and one blank

  // Own configuration.
  std::string ListPath;
  std::string FooterPath;
  std::string DefaultDescription;  // at most 40 characters
  std::string NewLabelsFlag;       // one upper-cased character; "Y" means on

  // FBB's INIT.SRV.
  std::string BbsCall;
  std::string UserDirPath;  // ends in a backslash
  std::string YappDrives;   // the YAPP directories, each followed by a comma
  std::string SysopCall;

  // Label database.
  DirTableArray DirTable;
  int DirCount = 0;
  int32_t LastLabelNumber = 0;
  uint8_t YappDriveIndex = 0;
  uint16_t FilesCount = 0;    // labels of existing files, and directories beyond the table
  uint16_t DeletedCount = 0;  // records the sort dropped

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
};

}  // namespace vorlane
