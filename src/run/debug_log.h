#pragma once
// The debug log: when the first argument holds "DEBUG", every phase appends its
// trace lines to VORLANE.LOG beside the program. Each call opens the log,
// appends and closes it again, so nothing logged is lost by a later crash.

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/dos/dos_error.h"

namespace vorlane {

struct Run;

// Writes the pieces and ends the line; a failure ends the run (I/O checked).
void WriteDebugLine(Run& run, std::initializer_list<std::string_view> pieces);
// The same without ending the line (a later call completes it).
void WriteDebugText(Run& run, std::initializer_list<std::string_view> pieces);
// The unchecked form: returns the error instead of ending the run.
DosError WriteDebugLineUnchecked(Run& run, std::initializer_list<std::string_view> pieces);

// Where the log lies on the host, whether or not this run writes it; empty
// when it has no place.
std::string DebugLogHostPath(Run& run);

// Creates the log empty (truncating an old one); I/O checked.
void CreateDebugLog(Run& run);

}  // namespace vorlane
