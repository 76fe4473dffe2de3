#pragma once
// The lines of --check's report, on standard output.

#include <string>
#include <string_view>

namespace vorlane {

struct Run;

// One line of the report (UTF-8, without its end).
void SayLine(Run& run, std::string_view utf8);
// A DOS path and where it lies on the host: "C:\YAPP (/srv/bbs/c/YAPP)",
// "C:\YAPP (not on a mapped drive)".
std::string DosAndHost(Run& run, const std::string& dos_path);
// Says the warnings given since the last call (shown: how many were said).
void SayNewWarnings(Run& run, size_t& shown);

}  // namespace vorlane
