#pragma once
// 7plus, the packet-radio way of sending a binary file as text: the file is
// cut into parts (PROG.P01, PROG.P02, ..., or PROG.7PL when one part holds
// it all), and each part's first line says which part it is and of what:
//
//    go_7+. 001 of 003 PROG.EXE     0022117 ...
//
// (part number, part count, the original file's name and its size in
// bytes, then check values). A receiver missing lines sends back an error
// report (PROG.ERR), the sender a correction file (PROG.COR); both travel
// as text blocks whose first line is " go_text. " and their own name.

#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

enum class SevenPlusKind { None, Part, ErrorReport, Correction };

// The kind a file name's extension says: .P01 to .PFF (two hex digits) and
// .7PL a part, .ERR an error report, .COR a correction file.
SevenPlusKind SevenPlusKindFromName(std::string_view file_name);

// The description a first line (without its line end) gives a file of that
// kind: "7plus part 1/3 of PROG.EXE, 22117 bytes", "7plus error report
// PROG.ERR", "7plus correction file PROG.COR". At most 40 characters;
// nothing when the line is no 7plus header of that
// kind. The line comes from the uploader: a name with control bytes in it
// is no 7plus name.
std::optional<std::string> SevenPlusDescription(SevenPlusKind kind, std::string_view first_line);

// How much of a file's start is read for its first line.
inline constexpr size_t kSevenPlusLineBytes = 160;

}  // namespace vorlane
