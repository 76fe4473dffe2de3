/*
 * Turns the walk's calls straight into lines of text: every directory and file passed in is
 * written at once, and the totals are those the walk hands over. The consumer keeps no state but
 * its output, so the lines come out in the order of the calls.
 */
#include "filelist/text_list.h"

#include "filelist/list_writer.h"

namespace vorlane {
namespace {

class TextList final : public ListConsumer {
 public:
  TextList(ListSink& sink, LineEncoding encoding, ListChecks checks) : out_(sink, encoding, checks) {}

  void Start(const ListHeader& header) override {
    // The frames are set before the first line is written, so that the header already has them.
    out_.UseFrames(*header.frames);
    WriteListHeader(out_, header);
  }
  void Directory(const ListedDirectory& directory) override {
    WriteDirectoryHead(out_, directory.fbb_path, directory.label);
  }
  void File(const ListedFile& file) override { WriteFileLine(out_, file.name, file.size, file.date, file.description); }
  void DirectoryEnd(const DirectorySum& sum) override {
    WriteDirectoryTotals(out_, sum.bytes, sum.files, sum.free_bytes);
  }
  void ListEnd(const ListTotals& totals) override {
    WriteListTotals(out_, totals.directories, totals.files, totals.bytes);
    WriteListTrailer(out_);
  }
  void Finish(const std::vector<std::string>& footer) override { WriteListFooter(out_, footer); }
  // A write's failure is not returned by the calls above; it is asked for here.
  DosError Failure() const override { return out_.Failure(); }

 private:
  ListOutput out_;
};

}  // namespace

std::unique_ptr<ListConsumer> MakeTextList(ListSink& sink, LineEncoding encoding, ListChecks checks) {
  return std::make_unique<TextList>(sink, encoding, checks);
}

}  // namespace vorlane
