// libFuzzer target: whatever bytes fbb.conf holds, the reader and the values
// taken from it end normally, and what they give keeps its rules: keys of at
// most four characters, lines counted from 1 and never backwards, a value
// found is that of the last line of its key; values taken are either all
// there (call and sysop within the Linux FBB's limits, folders absolute, the
// YAPP folder on a drive) or an error names the file.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/fbb_conf.h"
#include "config/linux_fbb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vorlane::FbbConf conf = vorlane::FbbConf::Parse(text);
  int last_line = 0;
  for (const vorlane::FbbConfLine& line : conf.lines()) {
    if (line.key.size() > 4 || line.line < last_line || line.line < 1) std::abort();
    last_line = line.line;
    if (const vorlane::FbbConfLine* found = conf.Find(line.key); found == nullptr || found->line < line.line) {
      std::abort();
    }
  }
  std::string error;
  const auto config = vorlane::TakeLinuxFbbConfig(conf, "/etc/fbb.conf", error);
  if (!config) {
    if (!error.starts_with("/etc/fbb.conf")) std::abort();
    return 0;
  }
  if (config->callsign.text.empty() || config->callsign.text.size() > 39) std::abort();
  if (config->sysop.text.empty() || config->sysop.text.size() > 6) std::abort();
  if (config->data.text.front() != '/' || config->yapp.text.front() != '/') std::abort();
  if (config->drives[static_cast<size_t>(config->yapp_drive)].empty()) std::abort();
  return 0;
}
