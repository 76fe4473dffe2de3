// libFuzzer target: any bytes as a label file. JudgeRecordWidth reads no
// byte beyond them and gives the same judgement twice; a file judged wide
// narrows record by record, and every record that narrows widens back to
// its own bytes; the host-name wildcard match never reads beyond its texts
// and "*.*" matches every name.

#include <cstdint>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "labels/record_width.h"
#include "platform/dos/dos_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vorlane;
  const std::span<const uint8_t> bytes(data, size);
  const RecordWidthJudgement first = JudgeRecordWidth(bytes, size);
  const RecordWidthJudgement second = JudgeRecordWidth(bytes, size);
  if (first.width != second.width || first.by_contents != second.by_contents) std::abort();

  for (size_t at = 0; at + kWideLabelRecordSize <= size; at += kWideLabelRecordSize) {
    const auto wide = bytes.subspan(at).first<kWideLabelRecordSize>();
    std::array<uint8_t, kLabelRecordSize> narrow{};
    if (!NarrowRecord(wide, narrow)) continue;
    std::array<uint8_t, kWideLabelRecordSize> back{};
    WidenRecord(narrow, back);
    if (!std::equal(back.begin(), back.end(), wide.begin())) std::abort();
  }

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t split = text.find('\0');
  const std::string_view pattern = text.substr(0, split);
  const std::string_view name = split == std::string_view::npos ? std::string_view() : text.substr(split + 1);
  (void)HostWildcardMatch(HostNameKey(pattern), name);
  if (!HostWildcardMatch("*.*", name)) std::abort();
  return 0;
}
