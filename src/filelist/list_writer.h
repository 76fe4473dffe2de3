#pragma once
// The text of the file list, line by line and column by column: CP437 bytes,
// CR LF line ends. Every write to the list runs under I/O checking (a failure
// ends the run with its error number), except the copy of the footer. No
// line the writers below write holds a CR, LF or ESC from the texts they are
// given (a label's text, a path, a description): each becomes a blank, so
// the list has exactly the lines it writes. The sysop's footer is copied as
// it is.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace vorlane {

struct Run;
class TextFile;

// The fixed texts of the list that are ours to choose.
inline constexpr std::string_view kDirectoryMark = "YAPP-Files";  // 10 characters
inline constexpr std::string_view kListTrailer[2] = {
    "   This list was made by Vorlane V2.0\xE1, the FileSorter and IndexProgram for FBB.",
    "   Download the files with YAPP; descriptions come from the labels of the BBS."};

// Five lines: empty, version, sysop, creation time (StampTime is called
// for it), empty.
void WriteListHeader(Run& run, TextFile& list);
// The framed head of a directory block (five lines).
void WriteDirectoryHead(TextFile& list, std::string_view fbb_path, std::string_view label);
// One file: name right-aligned to column 13, size to column 23, date, description.
void WriteFileLine(TextFile& list, std::string_view name, uint32_t size, const DosDateTime& date,
                   std::string_view description);
// The close of a directory block: rule, byte sum and file count, free space, empty line.
void WriteDirectoryTotals(TextFile& list, int64_t bytes, uint32_t files, int64_t free_bytes);
// The end of the list proper, up to the two empty lines before the trailer.
void WriteListTotals(TextFile& list, uint32_t directories, int64_t files, int64_t bytes);
// The two trailer lines and an empty line.
void WriteListTrailer(TextFile& list);
// Copies the footer file into the list (or writes the fixed footer when it
// cannot be opened), then closes the list.
void WriteListFooter(Run& run, TextFile& list);

// Commas between groups of three characters from the right, at most six.
std::string GroupThousands(std::string_view text);

// The line texts themselves, for the writers above and for tests.
std::string DirectoryLine(std::string_view fbb_path);
std::string DirLabelLine(std::string_view label);
std::string FileLineText(std::string_view name, uint32_t size, const DosDateTime& date, std::string_view description);

}  // namespace vorlane
