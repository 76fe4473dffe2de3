#include "platform/dos/dos_faults.h"

#include <charconv>

namespace vorlane {
namespace {

constexpr std::array<std::string_view, kDosOperationKinds> kNames = {
    "open",   "create",     "read",   "write",  "seek", "close", "rename",
    "delete", "attributes", "search", "commit", "lock", "backup"};

bool ParseNumber(std::string_view text, size_t& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string_view DosOperationName(DosOperation operation) { return kNames[static_cast<size_t>(operation)]; }

std::optional<DosOperation> DosOperationFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<DosOperation>(i);
  }
  return std::nullopt;
}

void DosFaults::Arm(DosOperation operation, size_t nth, DosError error) {
  counts_.fill(0);
  recorded_.clear();
  armed_ = operation;
  nth_ = nth;
  error_ = error;
  fired_ = false;
}

void DosFaults::Disarm() { armed_.reset(); }

bool DosFaults::ArmFromSpec(std::string_view spec) {
  const size_t first = spec.find(':');
  const size_t second = first == std::string_view::npos ? first : spec.find(':', first + 1);
  if (second == std::string_view::npos) return false;
  const auto operation = DosOperationFromName(spec.substr(0, first));
  size_t nth = 0, error = 0;
  if (!operation || !ParseNumber(spec.substr(first + 1, second - first - 1), nth) ||
      !ParseNumber(spec.substr(second + 1), error) || nth == 0 || error == 0 || error > 0xFFFF) {
    return false;
  }
  Arm(*operation, nth, static_cast<DosError>(error));
  return true;
}

DosError DosFaults::Check(DosOperation operation, std::string_view subject) {
  const size_t seen = ++counts_[static_cast<size_t>(operation)];
  if (watcher_) watcher_(operation, seen, subject);
  if (recording_) recorded_.push_back({operation, seen, std::string(subject)});
  if (!armed_ || *armed_ != operation || seen != nth_) return DosError::None;
  fired_ = true;
  return error_;
}

}  // namespace vorlane
