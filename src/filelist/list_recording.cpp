#include "filelist/list_recording.h"

namespace vorlane {

ListRecording::Text ListRecording::Keep(std::string_view text) {
  const Text kept{texts_.size(), text.size()};
  texts_ += text;
  return kept;
}

void ListRecording::Start(const ListHeader& header) {
  bbs_ = header.bbs;
  sysop_ = header.sysop;
  date_text_ = header.date_text;
  time_text_ = header.time_text;
  frames_ = header.frames;
}

void ListRecording::Directory(const ListedDirectory& directory) {
  dirs_.push_back({Keep(directory.dos_path), Keep(directory.fbb_path), Keep(directory.label), {}, files_.size()});
}

void ListRecording::File(const ListedFile& file) {
  files_.push_back(
      {Keep(file.name), Keep(file.description), file.size, file.date, file.from_label, file.is_new, file.created});
}

void ListRecording::DirectoryEnd(const DirectorySum& sum) { dirs_.back().sum = sum; }

void ListRecording::ListEnd(const ListTotals& totals) { totals_ = totals; }

void ListRecording::Finish(const std::vector<std::string>& footer) { footer_ = footer; }

void ListRecording::Replay(ListConsumer& list) const {
  std::vector<ListedDirectory> table;
  table.reserve(dirs_.size());
  for (const Dir& dir : dirs_) table.push_back({View(dir.dos_path), View(dir.fbb_path), View(dir.label)});
  list.Start({bbs_, sysop_, date_text_, time_text_, frames_, table});
  for (size_t d = 0; d < dirs_.size(); ++d) {
    list.Directory(table[d]);
    const size_t end = d + 1 < dirs_.size() ? dirs_[d + 1].first_file : files_.size();
    for (size_t f = dirs_[d].first_file; f < end; ++f) {
      const FileEntry& file = files_[f];
      list.File(
          {View(file.name), file.size, file.date, View(file.description), file.from_label, file.is_new, file.created});
    }
    list.DirectoryEnd(dirs_[d].sum);
  }
  list.ListEnd(totals_);
  list.Finish(footer_);
}

bool ListRecording::ListedEmpty(std::string_view name) const {
  for (const FileEntry& file : files_) {
    if (file.size == 0 && View(file.name) == name) return true;
  }
  return false;
}

}  // namespace vorlane
