#pragma once
// Labels that a later run may improve. A file this program described before
// a better source was on (or before its archive held a FILE_ID.DIZ) got the
// classic description as its label, and a label always wins over the
// file's own description afterwards. With ImproveLabels such a label is
// replaced by the better description, in its place in YAPPLBL.DAT.
//
// A label counts as made by this program and unchanged since when all hold:
//  - its Creator is this program's, "SYSOP", two blanks and a NUL;
//  - its Created stamp is a whole minute, as this program writes it (it
//    keeps no seconds); a stamp with seconds was made by someone else;
//  - its text is the very description the classic sources give that file
//    now (the default text, an archive sentence, an extension text).
// A label a person wrote or changed fails the last test, or one of the
// others, and is never touched. (One who typed the very text the program
// would have made cannot be told apart, and loses nothing to the better one.)

#include <cstdint>
#include <string>
#include <string_view>

#include "labels/label_record.h"

namespace vorlane {

struct Run;
class LabelFile;

// The first two tests: the record's own fields.
bool IsOwnLabelRecord(const LabelRecord& record);

// When the setting is on and the label (record, at index in labels) passes
// the tests and a better description differs from it: the label's text
// becomes that description, in the file too, and description is it.
// Otherwise nothing changes.
void ImproveOwnLabel(Run& run, LabelFile& labels, std::string_view yapp_name, std::string_view dos_path,
                     LabelRecord& record, int32_t index, std::string& description);

}  // namespace vorlane
