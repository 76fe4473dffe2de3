#pragma once
// The new-files bulletin (NewFilesBulletin = TO@ROUTE): one bulletin in
// FBB's import file with the files new since the last one, so that users
// who read the BBS, not files, see them in the bulletin list.
//
// Which files: those of the new files' window (NewFilesDays, as the new
// files' list counts them) whose label was made after the newest label of
// the last bulletin posted; of labels made in that same minute, those the
// last bulletin did not name. The stamp that says so (the newest label's
// minute and the files of that minute) is kept in the program's hidden place
// beside the label file and is moved on only when a bulletin was posted, so
// no file is posted twice and none is lost to a bulletin that could not be
// posted. With no stamp yet, the whole window is new.
//
// The text: "SB TO @ ROUTE" (FBB's S line), the title "New files on CALL:
// N files, DATE", one line a file ("A:\UTIL\PKZ204G.EXE  202,574
// 15-07-1997  description": the path as FBB's users give it, the size, the
// file's date, the list's description), a blank line, the totals, "/EX".
// Every line is plain ASCII of at most 79 characters: a longer one is
// wrapped at its last blank within 79 (cut at 79 where it has none), its
// further lines indented by four blanks.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filelist/listed_entries.h"
#include "run/new_file.h"

namespace vorlane {

struct BulletinHead {
  std::string to_route;  // "ALL@WW"
  std::string bbs_call;
  std::string date;  // dd-mm-yyyy
};

// A consumer of the walk's values that keeps its new files (is_new) in out,
// each with its directory.
std::unique_ptr<ListConsumer> MakeNewFilesKeeper(std::vector<NewFile>& out);

// The whole bulletin, each line ending in line_end.
std::string NewFilesBulletinText(const BulletinHead& head, const std::vector<NewFile>& files,
                                 std::string_view line_end);

// What the last bulletin posted: its newest label's minute and the files
// with labels of that minute (their DOS paths).
struct BulletinStamp {
  uint32_t newest = 0;
  std::vector<std::string> paths;
};

std::string BulletinStampText(const BulletinStamp& stamp);
// nullopt for a text that is no stamp.
std::optional<BulletinStamp> ParseBulletinStamp(std::string_view text);
// The DOS path a stamp names a file by.
std::string NewFilePath(const NewFile& file);
// Of the window's files, those no bulletin has posted.
std::vector<NewFile> NotYetPosted(const std::vector<NewFile>& files, const std::optional<BulletinStamp>& last);
// The stamp after posting these (not empty) files.
BulletinStamp StampAfter(const std::vector<NewFile>& posted, const std::optional<BulletinStamp>& last);

}  // namespace vorlane
