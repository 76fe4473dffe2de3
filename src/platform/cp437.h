#pragma once
// Code page 437: the PC character set, as Unicode.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

// The Unicode character shown for a CP437 byte. Bytes 0 to 31 and 127 are the
// PC's glyphs for them (smileys, arrows, the house), never control codes;
// byte 0 is shown as a blank.
char32_t Cp437ToUnicode(uint8_t byte);

// The CP437 byte that shows a Unicode character, if there is one.
std::optional<uint8_t> UnicodeToCp437(char32_t ch);

// Appends the UTF-8 form of a Unicode character.
void AppendUtf8(std::string& out, char32_t ch);

// A CP437 byte string as UTF-8, every byte as its glyph.
std::string Cp437ToUtf8(std::string_view cp437);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view text);

// A UTF-8 host text as CP437 bytes; nullopt when it is not valid UTF-8 or holds a
// character that CP437 lacks.
std::optional<std::string> Utf8ToCp437(std::string_view utf8);

// The letters a to z in upper case, every other byte as it is: the ASCII
// half of code page 437, whatever the host's locale. (DOS names also have
// upper-case partners above it: DosUpper.)
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
std::string AsciiUpper(std::string_view text);

// Host text (environment, command line) as the program sees it: CP437 when it
// converts, its raw bytes otherwise.
std::string HostTextToDos(std::string_view host);

}  // namespace vorlane
