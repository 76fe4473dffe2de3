#pragma once
// The list of new files: the main list's header, frames and lines, with
// only the files whose label was made within the last NewFilesDays days, in
// the walk's order (the order of the main list), and only the directories
// that hold such a file. Its totals count what it shows; its free space is
// that of the directory's drive, as in the main list.

#include <memory>

#include "filelist/listed_entries.h"

namespace vorlane {

class ListSink;

std::unique_ptr<ListConsumer> MakeNewFilesList(ListSink& sink);

}  // namespace vorlane
