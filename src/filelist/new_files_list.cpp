#include "filelist/new_files_list.h"

#include "filelist/list_output.h"
#include "filelist/list_writer.h"

namespace vorlane {
namespace {

class NewFilesList final : public ListConsumer {
 public:
  explicit NewFilesList(ListSink& sink) : out_(sink, LineEncoding::Cp437CrLf, ListChecks::KeepTheFailure) {}

  void Start(const ListHeader& header) override {
    out_.UseFrames(*header.frames);
    WriteListHeader(out_, header);
  }

  void Directory(const ListedDirectory& directory) override {
    fbb_path_ = directory.fbb_path;
    label_ = directory.label;
    headed_ = false;
    sum_ = {};
  }

  void File(const ListedFile& file) override {
    if (!file.is_new) return;
    // The head waits for the directory's first new file: a directory
    // without one is not in this list at all.
    if (!headed_) {
      WriteDirectoryHead(out_, fbb_path_, label_);
      headed_ = true;
      ++directories_;
    }
    WriteFileLine(out_, file.name, file.size, file.date, file.description);
    sum_.bytes += file.size;
    ++sum_.files;
  }

  void DirectoryEnd(const DirectorySum& sum) override {
    if (!headed_) return;
    WriteDirectoryTotals(out_, sum_.bytes, sum_.files, sum.free_bytes);
    files_ += sum_.files;
    bytes_ += sum_.bytes;
  }

  void ListEnd(const ListTotals&) override {
    WriteListTotals(out_, directories_, files_, bytes_);
    WriteListTrailer(out_);
  }

  void Finish(const std::vector<std::string>& footer) override { WriteListFooter(out_, footer); }

  DosError Failure() const override { return out_.Failure(); }

 private:
  ListOutput out_;
  std::string fbb_path_, label_;
  bool headed_ = false;
  DirectorySum sum_;
  uint32_t directories_ = 0;
  int64_t files_ = 0, bytes_ = 0;
};

}  // namespace

std::unique_ptr<ListConsumer> MakeNewFilesList(ListSink& sink) { return std::make_unique<NewFilesList>(sink); }

}  // namespace vorlane
