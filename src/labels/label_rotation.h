#pragma once
// The new label file takes the place of YAPPLBL.DAT so that YAPPLBL.DAT is
// there, whole, at every moment, whatever stops the run (a failure, a kill,
// a power cut): YAPPLBL.NEW is on the disk already; YAPPLBL.OLD becomes a
// second name of the current YAPPLBL.DAT (a copy where there are no links);
// YAPPLBL.NEW is renamed over YAPPLBL.DAT in one step; the old file is kept
// as a backup (one more name of it: label_backups); the folder's flush is
// put off until the list's (Dos::CommitDirectoryLater). A stop before the
// last rename leaves the previous labels in YAPPLBL.DAT, one after it the
// new ones.

#include "platform/dos/dos.h"

namespace vorlane {

struct Run;

// read: the stamp of YAPPLBL.DAT when the sort read it, unchanged since
// (the sort made sure). Labels FBB appended to the file between that check
// and the rename are in YAPPLBL.OLD then, the old file's second name: they
// are appended to the new YAPPLBL.DAT, with a warning, numbered on from the
// sort's last number (LastLabelNumber follows them). backup: whether the
// old file is kept as a backup (the new one differs from it). Every step is
// I/O checked except the delete of the older YAPPLBL.OLD and the backup.
void RotateLabelFiles(Run& run, const FileStamp& read, bool backup);

}  // namespace vorlane
