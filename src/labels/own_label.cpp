#include "labels/own_label.h"

#include <algorithm>

namespace vorlane {
namespace {

constexpr uint32_t kMinute = 60;

}  // namespace

bool IsOwnLabelRecord(const LabelRecord& record) {
  return std::equal(record.Creator.begin(), record.Creator.end(), kOwnCreator.begin(), kOwnCreator.end()) &&
         record.Created % kMinute == 0;
}

bool IsUntouchedOwnLabel(const LabelRecord& record, std::string_view classic) {
  return IsOwnLabelRecord(record) && FieldText(record.LabelText, WithoutNul::WholeField) == classic;
}

}  // namespace vorlane
