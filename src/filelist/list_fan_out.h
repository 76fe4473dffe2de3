#pragma once
// Every list the walk feeds, as one consumer: each value goes to each list
// in the order they were added. The run adds the main list first, so that
// a checked failure there ends the run before any other list has the value.

#include <vector>

#include "filelist/listed_entries.h"

namespace vorlane {

class ListFanOut final : public ListConsumer {
 public:
  void Add(ListConsumer& list) { lists_.push_back(&list); }

  void Start(const ListHeader& header) override;
  void Directory(const ListedDirectory& directory) override;
  void File(const ListedFile& file) override;
  void DirectoryEnd(const DirectorySum& sum) override;
  void ListEnd(const ListTotals& totals) override;
  void Finish(const std::vector<std::string>& footer) override;
  // The first failure among the lists, in their order.
  DosError Failure() const override;

 private:
  std::vector<ListConsumer*> lists_;
};

}  // namespace vorlane
