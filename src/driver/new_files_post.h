#pragma once
// Posting the new-files bulletin after the list (new_files_bulletin.h says
// which files and how it reads): through FBB's import file by the sysop
// report's path rule and lock, its stamp in the hidden place of the label
// folder ("new-files-bulletin"). A bulletin that cannot be posted is a
// warning and leaves the stamp as it was; nothing is posted when no file
// is new.

#include <functional>
#include <string>

namespace vorlane {

struct Run;

// For --check: where a run would post it (a line to say), or the warning.
void CheckNewFilesBulletin(Run& run, const std::function<void(const std::string&)>& say);
void PostNewFilesBulletin(Run& run);

}  // namespace vorlane
