#pragma once
// The FBB drive letter of a directory in the list and in its files' YAPP
// names.

#include <string>
#include <string_view>

namespace vorlane {

struct Run;

// The last YAPP item (of the first nine) that contains the directory's real
// path sets YappDriveIndex; index 1 to 8 gives "A" to "H", anything else
// leaves the letter as it is.
char MapYappLetter(Run& run, std::string_view real_path, char letter);
// The same in two steps, for a directory whose files ask again and again:
// the item MapYappLetter takes for the real path (0 for none), and then
// what MapYappLetter makes of it.
int MappedYappItem(const Run& run, std::string_view real_path);
char MapYappLetter(Run& run, int item, char letter);
// A directory's YAPP path as the lists' heads show it: its first letter
// what MapYappLetter makes of it with the item.
std::string ListedFbbPath(Run& run, int item, std::string_view yapp_path);

}  // namespace vorlane
