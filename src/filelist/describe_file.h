#pragma once
// The description of a file that has no label: DefaultDescription, replaced
// by what the file itself tells (a GIF header, an archive's notable members)
// and last by the extension table. With the settings for them, what a
// sysop would write comes first (better_description.h).

#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/dos/dos_error.h"

#include "describe/classic_description.h"  // what DescribeFile gives without a better source

namespace vorlane {

struct Run;

// yapp_name decides which sources are asked (substring tests on the whole
// name); dos_path is the file they read. The result is a description
// (describe/description.h): at most 40 characters, no NUL. A file left with
// the default description that is there but cannot be read is a warning
// that names it (described all the same). found: the file's entry of the
// caller's search, where it has one: a file its description opened is not
// opened once more to tell whether it can be read.
std::string DescribeFile(Run& run, std::string_view yapp_name, std::string_view dos_path,
                         const SearchRec* found = nullptr);

// A file that is there but cannot be opened for reading: a warning that
// names it (one gone meanwhile says nothing). found: its entry of the
// caller's search, where it has one, in whose folder it is opened.
void WarnIfUnreadable(Run& run, std::string_view dos_path, const SearchRec* found = nullptr);
// A listed folder whose search failed other than for want of files (a
// folder that cannot be read): a warning that names it.
void WarnIfFolderUnread(Run& run, const std::string& real_path, DosError search);

}  // namespace vorlane
