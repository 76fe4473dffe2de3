#include "filelist/list_writer.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "platform/dos/dos_files.h"
#include "platform/exit.h"
#include "run/clock_text.h"
#include "run/run.h"
#include "run/warnings.h"

namespace vorlane {
namespace {

constexpr size_t kFrameWidth = 78;
constexpr size_t kTextColumn = 20;  // where the path and the label begin (from 1)

// A label's text and path are the BBS users' and its uploaders' bytes; a CR
// or LF in them would forge lines of the list, and an ESC would act on every
// terminal that shows it. Each is a blank in every list (and in the text
// lists every other control byte too: ListOutput::LabelLine).
// Compared byte by byte: a search for any of the three (a library call for
// every byte of the list) was a measurable part of a large listing.
bool BreaksTheList(char c) { return c == '\r' || c == '\n' || c == '\x1B'; }

// Writes one whole line under I/O checking; its text can end no line. A
// line that holds a stored label's text or path goes out as such
// (ListOutput::LabelLine).
enum class Holds { OurText, Label };
void Line(ListOutput& list, std::string_view text, Holds holds = Holds::OurText) {
  const auto write = [&](std::string_view line) { holds == Holds::Label ? list.LabelLine(line) : list.Line(line); };
  if (std::none_of(text.begin(), text.end(), BreaksTheList)) {
    write(text);
    return;
  }
  write(WithoutLineBreakers(text));
}

// The program's own texts carry the version's beta sign; plain frames
// write it as the ASCII letter.
std::string WithVersionMark(std::string_view text, const ListFrames& frames) {
  std::string out(text);
  std::replace(out.begin(), out.end(), Cp437Frames().version_mark, frames.version_mark);
  return out;
}

// template with text laid over it from column 20; when the text runs past
// column 78, the template's first 19 columns and the whole text.
std::string OverlayFromTextColumn(std::string line, std::string_view text) {
  const size_t start = kTextColumn - 1;
  if (start + text.size() > kFrameWidth) return line.substr(0, start) + std::string(text);
  std::copy(text.begin(), text.end(), line.begin() + static_cast<std::ptrdiff_t>(start));
  return line;
}

void AppendRightAligned(std::string& out, std::string_view text, size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out += text;
}

}  // namespace

std::string GroupThousands(std::string_view text) {
  constexpr int kMostCommas = 6;
  std::string out(text);
  int commas = 0;
  for (size_t at = out.size(); at > 3 && commas < kMostCommas; at -= 3, ++commas) out.insert(at - 3, 1, ',');
  return out;
}

std::string WithoutLineBreakers(std::string_view text) {
  std::string line(text);
  std::replace_if(line.begin(), line.end(), BreaksTheList, ' ');
  return line;
}

std::string DirectoryLine(std::string_view fbb_path, const ListFrames& frames) {
  std::string line = " ";
  line += frames.side;
  line += ' ';
  line += frames.shade_in;
  line += " Directory: ";
  line += std::string(38, frames.light_shade);
  line += frames.rising;
  line += ' ';
  line += kDirectoryMark;
  line += ' ';
  line += frames.shade_out;
  line += ' ';
  line += frames.side;
  std::string text(fbb_path);
  text += ' ';
  return OverlayFromTextColumn(line, text);
}

std::string DirLabelLine(std::string_view label, const ListFrames& frames) {
  std::string line = " ";
  line += frames.side;
  line += ' ';
  line += frames.shade_in;
  line += " DirLabel :";
  line += std::string(54, ' ');
  line += frames.shade_out;
  line += ' ';
  line += frames.side;
  return OverlayFromTextColumn(line, label);
}

std::string FileLineText(std::string_view name, uint32_t size, const DosDateTime& date, std::string_view description) {
  // Laid out in one string of its final length: a list writes this line
  // for every file, in each text list.
  constexpr size_t kSizeColumns = 9;
  char digits[16];
  const auto size_end = std::to_chars(std::begin(digits), std::end(digits), size).ptr;
  const std::string_view size_text(digits, static_cast<size_t>(size_end - digits));
  std::string line;
  line.reserve(1 + std::max(name.size(), kFileNameColumns) + 1 + std::max(size_text.size(), kSizeColumns) + 1 + 10 + 1 +
               description.size());
  line += ' ';
  AppendRightAligned(line, name, kFileNameColumns);
  line += ' ';
  AppendRightAligned(line, size_text, kSizeColumns);
  line += ' ';
  AppendTwoDigits(line, date.day);
  line += '-';
  AppendTwoDigits(line, date.month);
  line += '-';
  const auto year_end = std::to_chars(std::begin(digits), std::end(digits), date.year).ptr;
  line.append(digits, year_end);
  line += ' ';
  line += description;
  return line;
}

void WriteListHeader(ListOutput& list, const ListHeader& header) {
  Line(list, "");
  Line(list,
       WithVersionMark("       Vorlane V2.0\xE1 FileSorter and IndexProgram for FBB version 7.00 DOS.", list.frames()));
  Line(list, std::string(21, ' ') + std::string(header.sysop) + " SysOp of " + std::string(header.bbs));
  Line(list, std::string(21, ' ') + "List created on " + std::string(header.date_text) + "  " +
                 std::string(header.time_text));
  Line(list, "");
}

void WriteDirectoryHead(ListOutput& list, std::string_view fbb_path, std::string_view label) {
  const ListFrames& frames = list.frames();
  const std::string rule(kFrameWidth - 3, frames.double_line);
  Line(list, std::string(" ") + frames.top_left + rule + frames.top_right);
  Line(list, DirectoryLine(fbb_path, frames), Holds::Label);
  Line(list, DirLabelLine(label, frames), Holds::Label);
  std::string titles(kFrameWidth, ' ');
  auto put = [&titles](size_t column, std::string_view text) {
    std::copy(text.begin(), text.end(), titles.begin() + static_cast<std::ptrdiff_t>(column - 1));
  };
  put(2, std::string(1, frames.side));
  put(5, "FileName:");
  put(19, "Size:");
  put(30, "Date:");
  put(36, "Description:");
  put(78, std::string(1, frames.side));
  Line(list, titles);
  Line(list, std::string(" ") + frames.bottom_left + rule + frames.bottom_right);
}

void WriteFileLine(ListOutput& list, std::string_view name, uint32_t size, const DosDateTime& date,
                   std::string_view description) {
  // A long name (the Linux FBB's) stands whole on a line of its own, the
  // columns of its file line below it as for any other. A name is data, as
  // a label's text is.
  if (name.size() > kFileNameColumns) {
    std::string whole(" ");  // piece by piece: g++ 12 in Release sees a false overlap in " " + a temporary
    Line(list, whole.append(name), Holds::Label);
    name = {};
  }
  Line(list, FileLineText(name, size, date, description), Holds::Label);
}

void WriteDirectoryTotals(ListOutput& list, int64_t bytes, uint32_t files, int64_t free_bytes) {
  Line(list, " " + std::string(kFrameWidth - 1, list.frames().single_line));
  Line(list, "  " + GroupThousands(std::to_string(bytes)) + " Bytes in " + std::to_string(files) + " file(s)!");
  Line(list, "  DiskFree : " + GroupThousands(std::to_string(free_bytes)) + " bytes");
  Line(list, "");
}

void WriteListTotals(ListOutput& list, uint32_t directories, int64_t files, int64_t bytes) {
  Line(list, " " + std::string(kFrameWidth - 1, list.frames().double_line));
  Line(list, "   Directories: " + std::to_string(directories));
  Line(list, "   Files      : " + std::to_string(files));
  Line(list, "   Bytes      : " + GroupThousands(std::to_string(bytes)));
  Line(list, "");
  Line(list, "");
}

void WriteListTrailer(ListOutput& list) {
  for (std::string_view line : kListTrailer) Line(list, WithVersionMark(line, list.frames()));
  Line(list, "");
}

void WarnFooterUnreadable(Run& run, DosError error) {
  Warn(run, "footer " + run.state.FooterPath + " cannot be read (DOS error " + std::to_string(ErrorNumber(error)) +
                "): the list ends with the standard footer");
}

std::vector<std::string> ReadListFooter(Run& run) {
  // The footer is optional: a footer that cannot be read ends its copy and
  // the list goes on.
  std::vector<std::string> lines;
  TextFile footer(run.machine.dos());
  if (const DosError opened = footer.OpenRead(run.state.FooterPath); opened != DosError::None) {
    WarnFooterUnreadable(run, opened);
    return {"", "                                -= ZeB RuLeZ =-", ""};
  }
  std::string line;
  while (!footer.AtEnd()) {
    if (footer.ReadLine(line) != DosError::None) break;
    lines.push_back(line);
  }
  IgnoreDosError(footer.Close());  // only read from: nothing to lose
  return lines;
}

void WriteListFooter(ListOutput& list, const std::vector<std::string>& lines) {
  // The sysop's footer is copied as it is. A write that fails here ends the
  // copy: the list is closed with what it holds, and the main list's run
  // ends with the error.
  DosError write_error = DosError::None;
  for (const std::string& line : lines) {
    write_error = list.LineUnchecked(line);
    if (write_error != DosError::None) break;
  }
  const DosError close_error = list.Close();
  if (!list.checked()) return;
  CheckIo(write_error);
  CheckIo(close_error);
}

}  // namespace vorlane
