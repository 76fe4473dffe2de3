#pragma once
// The walk's values kept in memory, for the lists written after the main
// list is complete: on a disk that fills up, the main list has had every
// byte of room it needed before any other list takes some. The texts lie
// in one buffer, a file's fixed values in a small record, so a walk of many
// files costs about the bytes of their names and descriptions.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "filelist/listed_entries.h"

namespace vorlane {

class ListRecording final : public ListConsumer {
 public:
  void Start(const ListHeader& header) override;
  void Directory(const ListedDirectory& directory) override;
  void File(const ListedFile& file) override;
  void DirectoryEnd(const DirectorySum& sum) override;
  void ListEnd(const ListTotals& totals) override;
  void Finish(const std::vector<std::string>& footer) override;
  DosError Failure() const override { return DosError::None; }  // memory only

  // Every value again, in the walk's order, to list; its header holds the
  // directory table.
  void Replay(ListConsumer& list) const;
  // Whether the walk listed a file of this name with size 0 (a list
  // written by this run, seen while it was open).
  bool ListedEmpty(std::string_view name) const;

 private:
  struct Text {
    size_t at = 0, size = 0;
  };
  struct Dir {
    Text dos_path, fbb_path, label;
    DirectorySum sum;
    size_t first_file = 0;
  };
  struct FileEntry {
    Text name, description;
    uint32_t size = 0;
    DosDateTime date;
    bool from_label = false, is_new = false;
    uint32_t created = 0;
  };
  Text Keep(std::string_view text);
  std::string_view View(const Text& text) const { return std::string_view(texts_).substr(text.at, text.size); }

  std::string texts_;
  std::string bbs_, sysop_, date_text_, time_text_;
  const ListFrames* frames_ = &Cp437Frames();
  std::vector<Dir> dirs_;
  std::vector<FileEntry> files_;
  ListTotals totals_;
  std::vector<std::string> footer_;
};

}  // namespace vorlane
