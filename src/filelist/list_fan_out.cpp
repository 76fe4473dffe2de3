#include "filelist/list_fan_out.h"

namespace vorlane {

void ListFanOut::Start(const ListHeader& header) {
  for (ListConsumer* list : lists_) list->Start(header);
}

void ListFanOut::Directory(const ListedDirectory& directory) {
  for (ListConsumer* list : lists_) list->Directory(directory);
}

void ListFanOut::File(const ListedFile& file) {
  for (ListConsumer* list : lists_) list->File(file);
}

void ListFanOut::DirectoryEnd(const DirectorySum& sum) {
  for (ListConsumer* list : lists_) list->DirectoryEnd(sum);
}

void ListFanOut::ListEnd(const ListTotals& totals) {
  for (ListConsumer* list : lists_) list->ListEnd(totals);
}

void ListFanOut::Finish(const std::vector<std::string>& footer) {
  for (ListConsumer* list : lists_) list->Finish(footer);
}

DosError ListFanOut::Failure() const {
  for (const ListConsumer* list : lists_) {
    if (DosError error = list->Failure(); error != DosError::None) return error;
  }
  return DosError::None;
}

}  // namespace vorlane
