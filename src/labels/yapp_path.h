#pragma once
// The YAPP form of a path: "B:\UTIL\ZIP" names the path UTIL\ZIP below the
// second YAPP directory of INIT.SRV, whatever its real drive.

#include <string>
#include <string_view>

namespace vorlane {

struct Run;

// Item j (from 1) of a YAPP directory list: the text before its j-th comma;
// empty beyond the last comma (and for j 0).
std::string YappItem(std::string_view yapp_drives, int j);
// The same as a view into yapp_drives, for the loops that look at every item
// for every file.
std::string_view YappItemView(std::string_view yapp_drives, int j);

// The first of the eight lettered items (from 1) that holds a DOS path: the
// item, its closing backslash dropped, is the path or a folder above it
// (letter case aside, as the Linux FBB compares paths). 0 when none does.
// On the Linux FBB this gives a directory its label letter, where a name
// may hold a colon or the item may be the bare drive.
int YappItemHolding(std::string_view yapp_drives, std::string_view dos_path);

// The DOS path of a YAPP path: the YAPP directory of its drive letter followed
// by the rest after "X:\". A letter A to H sets YappDriveIndex (A is 1); any
// other first character keeps the directory chosen for the path before.
std::string ResolveYappPath(Run& run, std::string_view yapp_path);

}  // namespace vorlane
