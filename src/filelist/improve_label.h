#pragma once
// Labels that a later run may improve. A file this program described before
// a better source was on (or before its archive held a FILE_ID.DIZ) got the
// classic description as its label, and a label always wins over the
// file's own description afterwards. With ImproveLabels such a label, one
// this program made and nobody changed since (labels/own_label.h), is
// replaced by the better description, in its place in YAPPLBL.DAT.

#include <cstdint>
#include <string>
#include <string_view>

#include "labels/label_record.h"

namespace vorlane {

struct Run;
class LabelFile;

// When the setting is on and the label (record, at index in labels as the
// pass read it) is the program's own, untouched, and a better description
// differs from it: the label's text becomes that description, in the file
// too, and description is it. The file's record is rewritten only while it
// is still the one read, found again where it moved to when FBB took a label
// out before it; one changed or gone meanwhile is left, and so is
// description. Otherwise nothing changes.
void ImproveOwnLabel(Run& run, LabelFile& labels, std::string_view yapp_name, std::string_view dos_path,
                     LabelRecord& record, int32_t index, std::string& description);

}  // namespace vorlane
