#pragma once
// The description of a file that has no label: DefaultDescription, replaced
// by what the file itself tells (a GIF header, an archive's notable members)
// and last by the extension table. With the settings for them, what a
// sysop would write comes first (better_description.h).

#include <string>
#include <string_view>

#include "describe/classic_description.h"  // what DescribeFile gives without a better source

namespace vorlane {

struct Run;

// yapp_name decides which sources are asked (substring tests on the whole
// name); dos_path is the file they read. The result is a description
// (describe/description.h): at most 40 characters, no NUL.
std::string DescribeFile(Run& run, std::string_view yapp_name, std::string_view dos_path);

}  // namespace vorlane
