#include "filelist/extra_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <iterator>

#include "filelist/list_writer.h"
#include "filelist/list_sink.h"
#include "platform/cp437.h"
#include "run/clock_text.h"

namespace vorlane {

void ExtraText::Write(std::string_view utf8) {
  if (failure_ == DosError::None) failure_ = sink_.Write(utf8);
}

void ExtraText::Close() {
  const DosError closed = sink_.Close();
  if (failure_ == DosError::None) failure_ = closed;
}

namespace {

// Each CP437 byte's UTF-8 bytes, looked up once: a list's text goes through
// here byte by byte for every twin.
struct Utf8Of {
  uint8_t size = 0;
  char bytes[3] = {};  // every CP437 character lies below U+10000
};

std::array<Utf8Of, 256> MakeUtf8Table() {
  std::array<Utf8Of, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    std::string utf8;
    if (c == '\r' || c == '\n' || c == '\x1B') {
      utf8 = " ";
    } else if (byte >= 0x20 && byte < 0x7F) {
      utf8 = std::string(1, c);
    } else {
      AppendUtf8(utf8, Cp437ToUnicode(static_cast<uint8_t>(byte)));
    }
    table[byte].size = static_cast<uint8_t>(utf8.size());
    std::copy(utf8.begin(), utf8.end(), table[byte].bytes);
  }
  return table;
}

// Whether each of the eight bytes is printable ASCII (20h to 7Eh), its own
// UTF-8: a byte with its top bit, one below 20h (once no top bit is set,
// subtracting 20h from each borrows into a top bit only there) or 7Fh (the
// one that carries into its top bit when 1 is added).
bool AllPrintableAscii(uint64_t eight) {
  constexpr uint64_t kOnes = 0x0101010101010101, kTops = 0x8080808080808080;
  return ((eight | (eight + kOnes) | ((eight - 0x20 * kOnes) & ~eight)) & kTops) == 0;
}

}  // namespace

void AppendListTextAsUtf8(std::string& out, std::string_view cp437) {
  static const std::array<Utf8Of, 256> kTable = MakeUtf8Table();
  // A list's text is printable ASCII nearly all of it, its own UTF-8: each
  // run of it is appended whole, found eight bytes at a time where it can
  // be, and every other byte as its character's UTF-8.
  const char* from = cp437.data();
  const char* const end = from + cp437.size();
  const char* run = from;
  while (from != end) {
    if (end - from >= 8) {
      uint64_t eight = 0;
      std::memcpy(&eight, from, sizeof eight);
      if (AllPrintableAscii(eight)) {
        from += sizeof eight;
        continue;
      }
    }
    const auto byte = static_cast<uint8_t>(*from);
    if (byte >= 0x20 && byte < 0x7F) {
      ++from;
      continue;
    }
    out.append(run, from);
    const Utf8Of& utf8 = kTable[byte];
    out.append(utf8.bytes, utf8.size);
    run = ++from;
  }
  out.append(run, from);
}

void AppendNumber(std::string& out, int64_t number) {
  char digits[24];
  const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
  out.append(digits, result.ptr);
}

void AppendGroupedNumber(std::string& out, int64_t number) {
  char digits[24];
  const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
  const std::string_view text(digits, static_cast<size_t>(result.ptr - digits));
  const size_t sign = text.starts_with('-') ? 1 : 0;
  out.append(text.substr(0, sign));
  const std::string_view magnitude = text.substr(sign);
  char grouped[32];
  size_t length = 0;
  for (size_t i = 0; i < magnitude.size(); ++i) {
    if (i > 0 && (magnitude.size() - i) % 3 == 0) grouped[length++] = ',';
    grouped[length++] = magnitude[i];
  }
  out.append(grouped, length);
}

std::string ListTextAsUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  AppendListTextAsUtf8(out, cp437);
  return out;
}

void AppendIsoDateTime(std::string& out, const DosDateTime& date) {
  if (date.year < 1000) out.append(date.year < 10 ? 3 : date.year < 100 ? 2 : 1, '0');
  AppendNumber(out, date.year);
  out += '-';
  AppendTwoDigits(out, date.month);
  out += '-';
  AppendTwoDigits(out, date.day);
  out += 'T';
  AppendTwoDigits(out, date.hour);
  out += ':';
  AppendTwoDigits(out, date.minute);
  out += ':';
  AppendTwoDigits(out, date.second);
}

std::string IsoDateTime(const DosDateTime& date) {
  std::string out;
  AppendIsoDateTime(out, date);
  return out;
}

std::string IsoFromListTexts(std::string_view date_text, std::string_view time_text) {
  if (date_text.size() != 10 || time_text.size() < 8) return {};
  return std::string(date_text.substr(6, 4)) + "-" + std::string(date_text.substr(3, 2)) + "-" +
         std::string(date_text.substr(0, 2)) + "T" + std::string(time_text.substr(0, 8));
}

}  // namespace vorlane
