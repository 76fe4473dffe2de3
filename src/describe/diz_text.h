#pragma once
// The text an author packed into an archive as FILE_ID.DIZ or DESC.SDI,
// made into a label: up to ten lines of 45 characters in CP437, often with
// ANSI colours, blank lines around it and a SAUCE record behind it. The
// uploader wrote every byte, so nothing of it reaches a label or the list
// but printable CP437 characters and single blanks.

#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

// The label a DIZ text makes: the bytes before a SAUCE record (and its
// comment block) and before a Ctrl-Z, without whole escape sequences (CSI
// up to its final byte, OSC and DCS strings up to their terminator,
// character set designations, two-byte escapes); line ends, tabs, other
// control bytes and runs of blanks are single blanks, so the lines are
// joined by one blank and blank lines vanish. Cut to 40 characters, after
// the last word that ends in columns 31 to 40 when there is one. Nothing
// when no printable character is left.
std::optional<std::string> DizLabelText(std::string_view diz);

// A DIZ is read only up to this many bytes unpacked; a longer member is no
// description.
inline constexpr size_t kMostDizBytes = size_t{64} * 1024;

// Whether a member name (directory parts kept) is a description file in the
// archive's root: FILE_ID.DIZ or DESC.SDI in any letter case, a leading
// "./" allowed. 1 for FILE_ID.DIZ, 2 for DESC.SDI, 0 for neither: a
// FILE_ID.DIZ is the one taken when an archive holds both.
int DizMemberRank(std::string_view name);

}  // namespace vorlane
