#pragma once
// The listing pass: creates the file list, walks the directory table, looks up
// each file's label, describes the files without one (and may make them new
// labels), and finishes the list with totals, footer and its own size.

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_error.h"

namespace vorlane {

struct Run;
struct DirTableEntry;
class LabelSet;

void WriteFileList(Run& run);

// The Path a listed file's label has: its folder's YAPP path and its name,
// with the letter FBB gives the folder's YAPP item (MappedYappItem); the
// letter the YAPP path had goes to letter_before when given.
std::string ListedLabelName(Run& run, int yapp_item, const DirTableEntry& entry, std::string_view file_name,
                            char* letter_before = nullptr);
// A Linux FBB name too long for a label's Path: a warning, and the file is
// not listed (true).
bool LeftOutForItsLength(Run& run, const std::string& yapp_name);
// For --check: the walk the listing pass makes, looking each file up in the
// labels the sort would keep; the DOS paths of the files that have none (a
// run describes them, and may make them new labels), each described as the
// pass describes it (reading only), with the warnings the pass would give
// for a folder or a file that cannot be read.
std::vector<std::string> FilesWithoutLabel(Run& run, const LabelSet& labels);

// The end of a run whose list cannot be created (error): "Error nr.N
// creating file-list", "■ Please edit allfiles path in VORLANE.CFG.", exit
// code 1. --check ends so too when it finds the list cannot be written.
[[noreturn]] void ListNotCreated(Run& run, DosError error);
// The same end (DOS error 5, access denied), before the sort writes
// anything, when the list's path reaches a file the run reads or keeps (kept_files)
// through whatever links: no setting makes a run write its list over FBB's
// files, its configuration or its logs.
void EndIfListReachesKeptFile(Run& run);

}  // namespace vorlane
