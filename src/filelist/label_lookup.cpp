#include "filelist/label_lookup.h"

#include "labels/yapp_path.h"
#include "platform/exit.h"
#include "run/run.h"

namespace vorlane {
namespace {

constexpr int kYappItemsSearched = 9;

std::string KeyOf(const LabelRecord& record) { return FieldText(record.Path, WithoutNul::WholeField); }

}  // namespace

char MapYappLetter(Run& run, std::string_view real_path, char letter) {
  RunState& state = run.state;
  for (int j = 1; j <= kYappItemsSearched; ++j) {
    if (YappItem(state.YappDrives, j).find(real_path) != std::string::npos) {
      state.YappDriveIndex = static_cast<uint8_t>(j);
    }
  }
  if (state.YappDriveIndex >= 1 && state.YappDriveIndex <= 8) {
    return static_cast<char>('A' + state.YappDriveIndex - 1);
  }
  return letter;
}

bool FindLabel(RecordFile& labels, uint16_t count, std::string_view yapp_name, LabelRecord& record) {
  int32_t lo = 0, hi = count;
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    CheckIo(ReadLabelRecord(labels, mid, record));
    // string_view compares byte by byte as unsigned values, and a beginning
    // of another text sorts first: the order the sort left the file in.
    if (yapp_name < std::string_view(KeyOf(record))) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  CheckIo(ReadLabelRecord(labels, lo, record));
  return KeyOf(record) == yapp_name;
}

}  // namespace vorlane
