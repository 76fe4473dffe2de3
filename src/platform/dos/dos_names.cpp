#include "platform/dos/dos_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "platform/cp437.h"
#include "platform/dos/drives.h"

namespace vorlane {
namespace {

constexpr size_t kBaseLength = 8;
constexpr size_t kExtensionLength = 3;
// An alias is PREFIX~HHHH.EXT: up to 3 characters of the name, a tilde and 4
// base-36 digits of a hash of the whole host name.
constexpr size_t kAliasPrefixLength = 3;
constexpr size_t kAliasDigits = 4;
constexpr uint64_t kAliasHashValues = 36ULL * 36 * 36 * 36;
// A name whose first alias is taken tries the next ones of its own sequence;
// this many tries end in a free one unless the folder was built to collide.
constexpr unsigned kAliasTries = 16;

// The host name in CP437 as far as it converts: characters CP437 lacks and
// bytes that are no UTF-8 are dropped, so an alias still shows what it can of
// the name.
std::string Cp437Remains(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    if (lead < 0x80) {  // ASCII is itself in CP437
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    size_t length = 1;
    if ((lead & 0xE0) == 0xC0) {
      length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
    }
    if (i + length <= utf8.size()) {
      if (auto converted = Utf8ToCp437(utf8.substr(i, length))) {
        out += *converted;
        i += length;
        continue;
      }
    }
    ++i;  // not a character CP437 has: leave the byte out
  }
  return out;
}

// The first `limit` bytes of `part` that may stand in a DOS name.
std::string AllowedPrefix(std::string_view part, size_t limit) {
  std::string out;
  for (char c : part) {
    if (out.size() == limit) break;
    if (IsDosNameChar(static_cast<uint8_t>(c))) out += c;
  }
  return out;
}

// The two parts an alias is made of, from the upper-cased CP437 remains of the
// host name: up to 3 characters of the base (everything before the last dot),
// up to 3 of the last extension.
struct AliasParts {
  std::string prefix;
  std::string extension;
};

AliasParts PartsForAlias(std::string_view host_name) {
  const std::string name = DosUpper(Cp437Remains(host_name));
  const size_t dot = name.rfind('.');
  const std::string_view base =
      dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(0, dot);
  const std::string_view extension =
      dot == std::string::npos ? std::string_view() : std::string_view(name).substr(dot + 1);
  AliasParts parts{AllowedPrefix(base, kAliasPrefixLength), AllowedPrefix(extension, kExtensionLength)};
  if (parts.prefix.empty()) parts.prefix.push_back('_');
  return parts;
}

// FNV-1a (64 bits) over the host name's bytes, then over the number of the
// try: written out here, so an alias is the same on every machine and in
// every version of the program (a library's hash may change its seed).
uint64_t AliasHash(std::string_view host_name, unsigned attempt) {
  uint64_t hash = 0xCBF29CE484222325ULL;
  auto mix = [&hash](uint8_t byte) {
    hash ^= byte;
    hash *= 0x100000001B3ULL;
  };
  for (char c : host_name) mix(static_cast<uint8_t>(c));
  if (attempt > 0) {
    mix(0);
    for (unsigned n = attempt; n != 0; n >>= 8) mix(static_cast<uint8_t>(n & 0xFF));
  }
  return hash;
}

std::string MakeAlias(const AliasParts& parts, uint64_t hash) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string digits(kAliasDigits, '0');
  uint64_t value = hash % kAliasHashValues;
  for (size_t i = kAliasDigits; i-- > 0; value /= 36) digits[i] = kDigits[value % 36];
  std::string alias = parts.prefix + '~' + digits;
  if (!parts.extension.empty()) {
    alias += '.';
    alias += parts.extension;
  }
  return alias;
}

// The DOS names of one directory claimed so far: a set of the names given
// out, kept where they are given (the directory's own result), so that a
// listing of thousands of names costs one table and no allocation per name.
class ClaimedNames {
 public:
  explicit ClaimedNames(std::vector<std::string>& names) : names_(names) {
    size_t capacity = 16;
    while (capacity < names.size() * 2) capacity *= 2;
    slots_.assign(capacity, 0);
  }

  // Gives name to entry i unless another entry has it already.
  bool Claim(size_t i, std::string name) {
    size_t slot = Hash(name) & (slots_.size() - 1);
    for (; slots_[slot] != 0; slot = (slot + 1) & (slots_.size() - 1)) {
      if (names_[slots_[slot] - 1] == name) return false;
    }
    names_[i] = std::move(name);
    slots_[slot] = static_cast<uint32_t>(i + 1);
    return true;
  }

 private:
  static uint64_t Hash(std::string_view name) {
    uint64_t hash = 0xCBF29CE484222325ULL;
    for (char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3ULL;
    return hash ^ (hash >> 29);
  }

  std::vector<std::string>& names_;
  std::vector<uint32_t> slots_;  // entry + 1; 0 is a free slot
};

// Lays a name or pattern out as the 11 positions of a directory entry: base
// padded with blanks to 8, extension to 3. A "*" fills the rest of its part
// with "?". "." and ".." are laid out as the directory holds them.
std::array<char, kBaseLength + kExtensionLength> LayOut(std::string_view name) {
  std::array<char, kBaseLength + kExtensionLength> out;
  out.fill(' ');
  if (name == "." || name == "..") {
    std::copy(name.begin(), name.end(), out.begin());
    return out;
  }
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  auto fill = [&](std::string_view part, size_t first, size_t length) {
    for (size_t i = 0; i < length && i < part.size(); ++i) {
      if (part[i] == '*') {
        std::fill(out.begin() + first + i, out.begin() + first + length, '?');
        return;
      }
      out[first + i] = static_cast<char>(DosUpperChar(static_cast<uint8_t>(part[i])));
    }
  };
  fill(base, 0, kBaseLength);
  fill(extension, kBaseLength, kExtensionLength);
  return out;
}

}  // namespace

bool IsDosNameChar(uint8_t byte) {
  if (byte <= 0x20) return false;  // control bytes and the blank
  switch (byte) {
    case '.':
    case '"':
    case '*':
    case '+':
    case ',':
    case '/':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case '\\':
    case ']':
    case '|':
      return false;
    default:
      return true;
  }
}

uint8_t DosUpperChar(uint8_t byte) {
  if (byte < 0x80) return static_cast<uint8_t>(AsciiUpper(static_cast<char>(byte)));
  switch (byte) {
    case 0x87:
      return 0x80;  // ç Ç
    case 0x81:
      return 0x9A;  // ü Ü
    case 0x82:
      return 0x90;  // é É
    case 0x84:
      return 0x8E;  // ä Ä
    case 0x86:
      return 0x8F;  // å Å
    case 0x91:
      return 0x92;  // æ Æ
    case 0x94:
      return 0x99;  // ö Ö
    case 0xA4:
      return 0xA5;  // ñ Ñ
    default:
      return byte;
  }
}

std::string DosUpper(std::string_view cp437) {
  std::string out(cp437);
  for (char& c : out) c = static_cast<char>(DosUpperChar(static_cast<uint8_t>(c)));
  return out;
}

bool IsOwnDosName(std::string_view host_name) {
  return IsShortName(host_name) && std::all_of(host_name.begin(), host_name.end(), [](char c) {
           const auto byte = static_cast<uint8_t>(c);
           return byte < 0x80 && !(byte >= 'a' && byte <= 'z');
         });
}

bool IsShortName(std::string_view cp437) {
  const size_t dot = cp437.find('.');
  const std::string_view base = cp437.substr(0, dot);
  if (base.empty() || base.size() > kBaseLength) return false;
  if (!std::all_of(base.begin(), base.end(), [](char c) { return IsDosNameChar(static_cast<uint8_t>(c)); })) {
    return false;
  }
  if (dot == std::string_view::npos) return true;
  const std::string_view extension = cp437.substr(dot + 1);
  if (extension.empty() || extension.size() > kExtensionLength) return false;
  return std::all_of(extension.begin(), extension.end(), [](char c) { return IsDosNameChar(static_cast<uint8_t>(c)); });
}

std::optional<std::string> ShortNameForCreate(std::string_view cp437) {
  const size_t dot = cp437.find('.');
  std::string_view base = cp437.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? std::string_view() : cp437.substr(dot + 1);
  if (base.empty() || extension.find('.') != std::string_view::npos) return std::nullopt;
  auto allowed = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return IsDosNameChar(static_cast<uint8_t>(c)); });
  };
  if (!allowed(base) || !allowed(extension)) return std::nullopt;
  std::string name = DosUpper(base.substr(0, kBaseLength));
  if (!extension.empty()) {
    name += '.';
    name += DosUpper(extension.substr(0, kExtensionLength));
  }
  return name;
}

std::vector<std::string> AssignDosNames(const std::vector<std::string>& host_names) {
  const std::vector<std::string_view> views(host_names.begin(), host_names.end());
  return AssignDosNames(std::span<const std::string_view>(views));
}

std::vector<std::string> AssignDosNames(std::span<const std::string_view> host_names) {
  std::vector<std::string> dos_names(host_names.size());
  ClaimedNames claimed(dos_names);
  std::vector<size_t> need_alias;

  // Valid 8.3 names claim their own names first, in byte order of the host
  // names, so an alias can never take the name of a plain file.
  for (size_t i = 0; i < host_names.size(); ++i) {
    const std::string_view host = host_names[i];
    // A name of ASCII bytes is its own CP437 text (most names are).
    const bool ascii = std::all_of(host.begin(), host.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
    std::optional<std::string> cp437;
    if (!ascii) cp437 = Utf8ToCp437(host);
    const std::string_view text = ascii ? host : cp437 ? std::string_view(*cp437) : std::string_view();
    if ((ascii || cp437) && IsShortName(text) && claimed.Claim(i, DosUpper(text))) continue;
    need_alias.push_back(i);
  }

  // Each other name's first alias comes from its own name alone. Only where
  // two names meet on the same alias does the one later in byte order try
  // the next alias of its own sequence; every first alias is claimed before
  // any second one, so a name never loses its alias to another's retry.
  // The parts only of the names that need an alias (most names need none).
  struct Unnamed {
    size_t i;
    AliasParts parts;
  };
  std::vector<Unnamed> unnamed;
  unnamed.reserve(need_alias.size());
  for (size_t i : need_alias) unnamed.push_back({i, PartsForAlias(host_names[i])});
  for (unsigned attempt = 0; attempt < kAliasTries && !unnamed.empty(); ++attempt) {
    size_t still_needed = 0;
    for (size_t k = 0; k < unnamed.size(); ++k) {
      Unnamed& name = unnamed[k];
      if (claimed.Claim(name.i, MakeAlias(name.parts, AliasHash(host_names[name.i], attempt)))) continue;
      if (still_needed != k) unnamed[still_needed] = std::move(name);
      ++still_needed;
    }
    unnamed.resize(still_needed);
  }
  // What is left stays nameless, and so out of DOS's sight.
  return dos_names;
}

bool DosWildcardMatch(std::string_view pattern, std::string_view name) {
  // Every name's layout matches eleven "?", the folder's every entry.
  if (pattern == "*.*") return true;
  const auto want = LayOut(pattern);
  const auto have = LayOut(name);
  for (size_t i = 0; i < want.size(); ++i) {
    if (want[i] != '?' && want[i] != have[i]) return false;
  }
  return true;
}

std::string HostNameKey(std::string_view name) { return AsciiUpper(name); }

bool IsShownHostName(std::string_view name) {
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || c == '\\';
  });
}

namespace {

bool GlobMatch(std::string_view pattern, std::string_view text) {
  size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool HostWildcardMatch(std::string_view upper_pattern, std::string_view name) {
  if (upper_pattern == "*.*" || upper_pattern == "*") return true;
  return GlobMatch(upper_pattern, HostNameKey(name));
}

}  // namespace vorlane
