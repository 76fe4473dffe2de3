#include "filelist/label_lookup.h"

#include <algorithm>
#include <cstring>

#include "labels/yapp_path.h"
#include "platform/dos/dos_files.h"
#include "platform/exit.h"
#include "run/run.h"

namespace vorlane {
namespace {

constexpr int kYappItemsSearched = 9;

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

SearchedLabels::SearchedLabels(RecordFile& labels, uint16_t count)
    : count_(count), bytes_(static_cast<size_t>(std::max<int32_t>(count, 1)) * kLabelRecordSize) {
  CheckIo(labels.Seek(0));
  CheckIo(labels.ReadRecords(bytes_));
}

std::span<const uint8_t, kLabelRecordSize> SearchedLabels::Record(int32_t index) const {
  return std::span<const uint8_t, kLabelRecordSize>(bytes_.data() + static_cast<size_t>(index) * kLabelRecordSize,
                                                    kLabelRecordSize);
}

std::string_view SearchedLabels::Key(int32_t index) const {
  const auto* path = reinterpret_cast<const char*>(Record(index).data());
  const void* nul = std::memchr(path, 0, kPathFieldSize);
  return std::string_view(path,
                          nul == nullptr ? kPathFieldSize : static_cast<size_t>(static_cast<const char*>(nul) - path));
}

bool FindLabel(const SearchedLabels& labels, std::string_view yapp_name, LabelRecord& record) {
  int32_t lo = 0, hi = labels.count();
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    // string_view compares byte by byte as unsigned values, and a beginning
    // of another text sorts first: the order the sort left the file in.
    if (yapp_name < labels.Key(mid)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  record = LabelRecord::FromBytes(labels.Record(lo));
  return labels.Key(lo) == yapp_name;
}

}  // namespace vorlane
