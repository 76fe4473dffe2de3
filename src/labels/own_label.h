#pragma once
// The labels this program made for files nobody had labelled, and that
// nobody changed since. A file walked before a better source was on, before
// its archive held a FILE_ID.DIZ, or before FBB labelled it (an upload still
// under way at night) got the classic description as its label; such a
// label may give way: to a better description (ImproveLabels), and in the
// sort to a person's label of the same file.
//
// A label counts as made by this program and unchanged since when all hold:
//  - its Creator is this program's, "SYSOP", two blanks and a NUL;
//  - its Created stamp is a whole minute, as this program writes it (it
//    keeps no seconds); a stamp with seconds was made by someone else;
//  - its text is the very description the classic sources give that file
//    now (the default text, an archive sentence, an extension text).
// A label a person wrote or changed fails the last test, or one of the
// others, and never gives way. (One who typed the very text the program
// would have made cannot be told apart, and loses nothing to the other.)

#include <string_view>

#include "labels/label_record.h"

namespace vorlane {

// The Creator of every label this program makes: "SYSOP", two blanks, a NUL.
inline constexpr std::string_view kOwnCreator("SYSOP  \0", 8);

// The first two tests: the record's own fields.
bool IsOwnLabelRecord(const LabelRecord& record);
// All three; classic is the description the classic sources give the
// record's file now (ClassicDescription).
bool IsUntouchedOwnLabel(const LabelRecord& record, std::string_view classic);

}  // namespace vorlane
