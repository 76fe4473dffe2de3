#pragma once
// The sysop's report (SysopReport = Y): after each run, one message to the
// sysop through FBB's import file, so the night's figures reach the sysop
// where the sysop reads anyway, in the BBS. The title gives the figures, the
// text the warnings and the dropped labels. A report that cannot be posted
// (no import file named, its lock held past a bounded wait, a failed write)
// is a warning; it never changes the run's exit code.

#include <functional>
#include <string>

namespace vorlane {

struct Run;

// The message for a run that ended with code (reason: the failure's line,
// empty for a run that went well), as FBB's import file takes it.
std::string SysopReportMessage(const Run& run, int code, const std::string& reason);
// The host path of the import file: the Linux FBB's from fbb.conf, else the
// DOS path MailIn names; empty when there is none.
std::string SysopReportPath(Run& run);
// For --check: where a run would post it and whether its lock is free now
// (a line to say), or the warning the run would give.
void CheckSysopReport(Run& run, const std::function<void(const std::string&)>& say);
// Posts it, when the settings ask for it.
void PostSysopReport(Run& run, int code, const std::string& reason);

}  // namespace vorlane
