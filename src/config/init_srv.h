#pragma once
// FBB's INIT.SRV, read only: the BBS call (1st value line), the directory of
// YAPPLBL.DAT (5th), the YAPP directories (8th) and the sysop (12th).

namespace vorlane {

struct Run;

// Sets BbsCall, UserDirPath, YappDrives and SysopCall, or ends the run with
// exit code 1 after a key press when INIT.SRV cannot be opened.
void ReadInitSrv(Run& run);

}  // namespace vorlane
