#pragma once
// The text of the file list, line by line and column by column: CP437 bytes,
// CR LF line ends (or the same lines in UTF-8, see list_output.h). Every
// write to the main list runs under I/O checking (a failure ends the run
// with its error number), except the copy of the footer. No
// line the writers below write holds a CR, LF or ESC from the texts they are
// given (a label's text, a path, a description): each becomes a blank, so
// the list has exactly the lines it writes. The sysop's footer is copied as
// it is.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filelist/list_frames.h"
#include "filelist/list_output.h"
#include "filelist/listed_entries.h"
#include "platform/dos/dos.h"

namespace vorlane {

// The fixed texts of the list that are ours to choose.
inline constexpr std::string_view kDirectoryMark = "YAPP-Files";  // 10 characters
inline constexpr std::string_view kListTrailer[2] = {
    "   This list was made by Vorlane V2.0\xE1, the FileSorter and IndexProgram for FBB.",
    "   Download the files with YAPP; descriptions come from the labels of the BBS."};

// Five lines: empty, version, sysop, creation time, empty.
void WriteListHeader(ListOutput& list, const ListHeader& header);
// The framed head of a directory block (five lines).
void WriteDirectoryHead(ListOutput& list, std::string_view fbb_path, std::string_view label);
// One file: name right-aligned to column 13, size to column 23, date, description.
void WriteFileLine(ListOutput& list, std::string_view name, uint32_t size, const DosDateTime& date,
                   std::string_view description);
// The close of a directory block: rule, byte sum and file count, free space, empty line.
void WriteDirectoryTotals(ListOutput& list, int64_t bytes, uint32_t files, int64_t free_bytes);
// The end of the list proper, up to the two empty lines before the trailer.
void WriteListTotals(ListOutput& list, uint32_t directories, int64_t files, int64_t bytes);
// The two trailer lines and an empty line.
void WriteListTrailer(ListOutput& list);
// The footer's lines: those of the footer file (each cut to 255
// characters, as a text file's line is read; a read that fails ends them),
// or the fixed footer when the file cannot be opened.
std::vector<std::string> ReadListFooter(Dos& dos, std::string_view footer_path);
// Writes the footer's lines (a write that fails ends them), then closes
// the list. A failure of the main list's write or close then ends the run;
// the list is closed with what it holds either way.
void WriteListFooter(ListOutput& list, const std::vector<std::string>& lines);

// Commas between groups of three characters from the right, at most six.
std::string GroupThousands(std::string_view text);
// The text with each CR, LF and ESC as a blank: a data text that can end no
// line and move no cursor, in whatever list it is shown.
std::string WithoutLineBreakers(std::string_view text);

// The width of a file line's name field: an 8.3 name. WriteFileLine puts a
// longer name on a line of its own above the file line.
inline constexpr size_t kFileNameColumns = 12;

// The line texts themselves, for the writers above and for tests.
std::string DirectoryLine(std::string_view fbb_path, const ListFrames& frames = Cp437Frames());
std::string DirLabelLine(std::string_view label, const ListFrames& frames = Cp437Frames());
std::string FileLineText(std::string_view name, uint32_t size, const DosDateTime& date, std::string_view description);

}  // namespace vorlane
