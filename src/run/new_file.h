#pragma once
// A new file as the listing pass met it, handed on to the steps after the
// list (the new-files bulletin): where it is, what the list said of it, and
// when its label was made.

#include <cstdint>
#include <string>

#include "platform/dos/dos.h"

namespace vorlane {

struct NewFile {
  std::string dos_dir;  // the directory as the walk found it (C:\YAPP\UTIL)
  std::string fbb_dir;  // as FBB's users know it (A:\UTIL)
  std::string name;
  uint32_t size = 0;
  DosDateTime date;
  std::string description;  // CP437, as the list shows it
  uint32_t created = 0;     // its label's making, in ClockSeconds
};

}  // namespace vorlane
