#include "labels/label_set.h"

#include <algorithm>
#include <cstring>

#include "labels/path_order.h"
#include "run/run.h"

namespace vorlane {

LabelSet::LabelSet(int32_t count, PathCase letters)
    : count_(count), letters_(letters), bytes_(static_cast<size_t>(std::max<int32_t>(count, 1)) * kLabelRecordSize) {}

std::span<const uint8_t, kLabelRecordSize> LabelSet::Record(int32_t index) const {
  return std::span<const uint8_t, kLabelRecordSize>(bytes_.data() + static_cast<size_t>(index) * kLabelRecordSize,
                                                    kLabelRecordSize);
}

std::string_view LabelSet::PathKey(int32_t index, WithoutNul reading) const {
  const auto* path = reinterpret_cast<const char*>(Record(index).data());
  const void* nul = std::memchr(path, 0, kPathFieldSize);
  if (nul != nullptr) return std::string_view(path, static_cast<size_t>(static_cast<const char*>(nul) - path));
  return reading == WithoutNul::Empty ? std::string_view() : std::string_view(path, kPathFieldSize);
}

PathCase LabelPathCase(const RunState& state) { return state.LinuxFbb ? PathCase::Ignored : PathCase::Exact; }

bool FindLabel(const LabelSet& labels, std::string_view yapp_name, LabelRecord& record) {
  int32_t index = 0;
  return FindLabel(labels, yapp_name, record, index);
}

bool FindLabel(const LabelSet& labels, std::string_view yapp_name, LabelRecord& record, int32_t& index) {
  int32_t lo = 0, hi = labels.count();
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    if (PathLess(yapp_name, labels.PathKey(mid, kPathAsName), labels.letters())) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  index = lo;
  record = LabelRecord::FromBytes(labels.Record(lo));
  return PathEqual(labels.PathKey(lo, kPathAsName), yapp_name, labels.letters());
}

}  // namespace vorlane
