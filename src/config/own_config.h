#pragma once
// VORLANE.CFG: the list to write, the footer to copy into it, the default
// description and whether new labels may be written.

namespace vorlane {

struct Run;

// Fills ListPath, FooterPath, DefaultDescription and NewLabelsFlag, or ends the
// run with exit code 1 (file not found, or a value missing).
void ReadOwnConfig(Run& run);

}  // namespace vorlane
