#pragma once
// Labels made while the list is written: a file without a label gets the
// description worked out for it as a new label, appended to YAPPLBL.DAT when
// the sysop allows it, so that FBB shows it too.

#include <cstdint>
#include <string_view>

#include "labels/label_record.h"
#include "labels/own_label.h"  // kOwnCreator, the Creator of every new label

namespace vorlane {

struct Run;
class LabelFile;

// A label file this long takes no more new labels.
inline constexpr int32_t kNewLabelLimit = 14900;

// Builds the new label from base (the record the lookup read last) and
// appends it when NewLabelsFlag is "Y" and the file holds fewer than 14900
// records. LastLabelNumber advances for every call. description is a
// description (describe/description.h).
void MakeNewLabel(Run& run, LabelFile& labels, std::string_view yapp_name, std::string_view real_path,
                  std::string_view description, const LabelRecord& base);
// The same for a pass that keeps the label file's record count: what the
// file held when it was last asked, with the labels appended since (below
// 0: not known). Once it has reached the limit the file is not asked again.
// Gives the new label's Created stamp (0 where none is made).
uint32_t MakeNewLabel(Run& run, LabelFile& labels, int32_t& records_in_file, std::string_view yapp_name,
                      std::string_view real_path, std::string_view description, const LabelRecord& base);

// Seconds from 1 January 1970 00:00 to a local date and time (no time zone).
uint32_t ClockSeconds(int year, int month, int day, int hour, int minute);

}  // namespace vorlane
