#pragma once
// The FBB drive letter of a directory in the list and in its files' YAPP
// names.

#include <string_view>

namespace vorlane {

struct Run;

// The last YAPP item (of the first nine) that contains the directory's real
// path sets YappDriveIndex; index 1 to 8 gives "A" to "H", anything else
// leaves the letter as it is.
char MapYappLetter(Run& run, std::string_view real_path, char letter);

}  // namespace vorlane
