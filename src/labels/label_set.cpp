#include "labels/label_set.h"

#include <algorithm>
#include <cstring>

#include "labels/path_order.h"
#include "run/run.h"

namespace vorlane {

namespace {

// A block of packed records: a record never spans two.
constexpr size_t kBlockBytes = size_t{64} * 1024;
// The parts a record is packed in: where each begins, and the end.
constexpr std::array<size_t, 4> kPartAt = {0, kPathFieldSize, kPathFieldSize + kLabelTextFieldSize, kLabelRecordSize};
constexpr size_t kMostPackedBytes = kLabelRecordSize + kPartAt.size() - 1;

size_t Padded(std::span<const uint8_t> part) {
  size_t length = part.size();
  while (length > 0 && part[length - 1] == 0) --length;
  return length;
}

}  // namespace

LabelSet::LabelSet(int32_t count, PathCase letters) : count_(count), letters_(letters) {
  at_.reserve(static_cast<size_t>(room()));
}

void LabelSet::Append(std::span<const uint8_t> records) {
  for (size_t first = 0; first + kLabelRecordSize <= records.size() && at_.size() < static_cast<size_t>(room());
       first += kLabelRecordSize) {
    if (blocks_.empty() || blocks_.back().size() + kMostPackedBytes > kBlockBytes) {
      blocks_.emplace_back().reserve(kBlockBytes);
    }
    std::vector<uint8_t>& block = blocks_.back();
    at_.push_back(static_cast<uint32_t>((blocks_.size() - 1) * kBlockBytes + block.size()));
    for (size_t part = 0; part + 1 < kPartAt.size(); ++part) {
      const auto bytes = records.subspan(first + kPartAt[part], kPartAt[part + 1] - kPartAt[part]);
      const size_t length = Padded(bytes);
      block.push_back(static_cast<uint8_t>(length));
      block.insert(block.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    }
  }
}

const uint8_t* LabelSet::Packed(int32_t index) const {
  const uint32_t at = at_[static_cast<size_t>(index)];
  return blocks_[at / kBlockBytes].data() + at % kBlockBytes;
}

std::array<uint8_t, kLabelRecordSize> LabelSet::Record(int32_t index) const {
  std::array<uint8_t, kLabelRecordSize> record{};
  if (index < 0 || static_cast<size_t>(index) >= at_.size()) return record;
  const uint8_t* packed = Packed(index);
  for (size_t part = 0; part + 1 < kPartAt.size(); ++part) {
    const size_t length = *packed++;
    std::copy_n(packed, length, record.begin() + static_cast<std::ptrdiff_t>(kPartAt[part]));
    packed += length;
  }
  return record;
}

std::vector<uint8_t> LabelSet::Head(size_t size) const {
  const auto records = static_cast<size_t>(room());
  std::vector<uint8_t> head;
  head.reserve(std::min(size, records * kLabelRecordSize));
  for (size_t i = 0; i < records && head.size() < size; ++i) {
    const auto record = Record(static_cast<int32_t>(i));
    head.insert(head.end(), record.begin(),
                record.begin() + static_cast<std::ptrdiff_t>(std::min(kLabelRecordSize, size - head.size())));
  }
  return head;
}

std::string_view LabelSet::PathKey(int32_t index, WithoutNul reading) const {
  if (index < 0 || static_cast<size_t>(index) >= at_.size()) return {};
  const uint8_t* packed = Packed(index);
  const size_t length = packed[0];
  const auto* path = reinterpret_cast<const char*>(packed + 1);
  const void* nul = std::memchr(path, 0, length);
  if (nul != nullptr) return std::string_view(path, static_cast<size_t>(static_cast<const char*>(nul) - path));
  // The NULs after it were left out.
  if (length < kPathFieldSize) return std::string_view(path, length);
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
