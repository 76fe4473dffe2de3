// Whole runs at the program's limits, with no display: a label file of
// 15000 records (the most the sort takes), 129 labelled directories (the
// most the sort puts in the directory table) with the YAPP roots after them,
// and a label file of 14899 records when new labels are made (exactly one
// more fits). The installations are generated; the list is read back block
// by block and compared with what the generator put on the disk, and the
// label file record by record.
//
// At 130 the table is full. The sort takes the first 129 labelled
// directories in Path order; a 130th keeps its label (counted as a file) but
// gets no block. Each YAPP drive then adds its root: those beyond 130 are
// dropped, and so are the unlabelled directories, which come last. One
// record more than 15000 and the label file is not sorted at all.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <cstdio>
#include <ctime>
#include <map>
#include <random>
#include <tuple>

#include "support/installation.h"
#include "support/list_reader.h"

namespace vorlane {
namespace {

using testing::Installation;
using testing::LabelSpec;
using testing::ListedDirectory;
using testing::ListedFile;

constexpr size_t kRecord = 160;

std::string Numbered(const char* format, int n) {
  char text[32];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

// A file of a given size (sparse: no bytes written) dated noon of 15 July
// 1997, made with as few system calls as a test of fifteen thousand files
// can afford.
void QuickFile(const std::string& host_path, off_t size) {
  const int fd = open(host_path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << host_path;
  tm noon{};
  noon.tm_year = 97;
  noon.tm_mon = 6;
  noon.tm_mday = 15;
  noon.tm_hour = 12;
  const timespec when{timegm(&noon), 0};
  const timespec times[2] = {when, when};
  EXPECT_EQ(ftruncate(fd, size), 0);
  EXPECT_EQ(futimens(fd, times), 0);
  close(fd);
}

// One directory of a generated installation: where it lies and what the
// list must show for it.
struct Directory {
  std::string host;               // "c/YAPP/DIR000"
  std::string yapp;               // its YAPP form, "A:\DIR000"; "A:" for a root
  std::string label;              // its label's text, or what its head shows
  std::vector<ListedFile> files;  // in the order the list shows them
};

// The installation's files and labels: every directory's files get labels
// (the original records, in a shuffled order), a few stale labels and
// duplicates are mixed in, and some files have no label.
class Generated {
 public:
  explicit Generated(const Installation& bbs) : bbs_(bbs) {}

  // A directory with a label of its own, or (labelled false) a root or an
  // unlabelled directory.
  Directory& AddDirectory(const std::string& host, const std::string& yapp, const std::string& label,
                          bool labelled = true) {
    bbs_.Folder(host);
    directories_.push_back({host, yapp, label, {}});
    if (labelled) labels_.push_back({yapp, label});
    return directories_.back();
  }
  // Files F000.TXT ... with labels "<label> file n"; sizes vary.
  void AddLabelledFiles(Directory& directory, int count) {
    for (int i = 0; i < count; ++i) {
      const std::string name = Numbered("F%03d.TXT", i);
      const uint64_t size = static_cast<uint64_t>((i * 7919 + labels_.size() * 31) % 100000);
      QuickFile(bbs_.Host(directory.host + "/" + name), static_cast<off_t>(size));
      const std::string text = directory.label.substr(0, 20) + " file " + std::to_string(i);
      labels_.push_back({directory.yapp + "\\" + name, text});
      directory.files.push_back({name, size, "15-07-1997", text});
    }
  }
  void AddUnlabelledFile(Directory& directory, const std::string& name, const std::string& description) {
    QuickFile(bbs_.Host(directory.host + "/" + name), 100);
    directory.files.push_back({name, 100, "15-07-1997", description});
    std::sort(directory.files.begin(), directory.files.end(),
              [](const ListedFile& a, const ListedFile& b) { return a.name < b.name; });
  }
  void AddStaleLabel(const std::string& yapp) { stale_.push_back({yapp, "gone long ago"}); }
  void AddDuplicate(const LabelSpec& label) { duplicates_.push_back({label.path, "a second label"}); }

  const std::vector<LabelSpec>& labels() const { return labels_; }
  std::deque<Directory>& directories() { return directories_; }

  // YAPPLBL.DAT: the labels, the stale ones and the duplicates (after the
  // label they repeat), shuffled; its bytes.
  std::string WriteLabelFile() {
    std::vector<LabelSpec> records = labels_;
    records.insert(records.end(), stale_.begin(), stale_.end());
    std::mt19937 shuffle(1997);
    std::shuffle(records.begin(), records.end(), shuffle);
    records.insert(records.end(), duplicates_.begin(), duplicates_.end());
    for (size_t i = 0; i < records.size(); ++i) records[i].number = static_cast<int32_t>(i + 1);
    const std::string bytes = testing::LabelFileBytes(records);
    bbs_.dir().WriteFile("c/FBB/SYSTEM/YAPPLBL.DAT", bytes);
    return bytes;
  }

  // The labels as the sort leaves them: the stale ones and the duplicates
  // gone, in Path order, numbered from 1.
  std::vector<LabelSpec> Sorted() const {
    std::vector<LabelSpec> sorted = labels_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const LabelSpec& a, const LabelSpec& b) {
      return std::lexicographical_compare(
          a.path.begin(), a.path.end(), b.path.begin(), b.path.end(),
          [](char x, char y) { return static_cast<uint8_t>(x) < static_cast<uint8_t>(y); });
    });
    for (size_t i = 0; i < sorted.size(); ++i) sorted[i].number = static_cast<int32_t>(i + 1);
    return sorted;
  }

 private:
  const Installation& bbs_;
  std::deque<Directory> directories_;  // references stay valid as it grows
  std::vector<LabelSpec> labels_, stale_, duplicates_;
};

std::string GroupedBytes(uint64_t bytes) {
  std::string text = std::to_string(bytes);
  for (int at = static_cast<int>(text.size()) - 3; at > 0; at -= 3) text.insert(static_cast<size_t>(at), 1, ',');
  return text;
}

// The list's blocks as the generator expects them, one per directory given,
// with the FBB path each head shows.
void ExpectBlocks(const testing::ListedRun& listed, const std::vector<std::pair<std::string, const Directory*>>& blocks,
                  const std::string& label_of_first) {
  ASSERT_EQ(listed.directories.size(), blocks.size());
  uint64_t all_bytes = 0;
  size_t all_files = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const ListedDirectory& shown = listed.directories[i];
    const Directory& expected = *blocks[i].second;
    EXPECT_EQ(shown.fbb_path, blocks[i].first) << "block " << i;
    EXPECT_EQ(shown.label, i == 0 ? label_of_first : expected.label) << "block " << i;
    ASSERT_EQ(shown.files.size(), expected.files.size()) << shown.fbb_path;
    uint64_t bytes = 0;
    for (size_t f = 0; f < expected.files.size(); ++f) {
      EXPECT_EQ(shown.files[f].name, expected.files[f].name) << shown.fbb_path;
      EXPECT_EQ(shown.files[f].size, expected.files[f].size) << shown.fbb_path << "\\" << expected.files[f].name;
      EXPECT_EQ(shown.files[f].date, "15-07-1997");
      EXPECT_EQ(shown.files[f].description, expected.files[f].description)
          << shown.fbb_path << "\\" << expected.files[f].name;
      bytes += expected.files[f].size;
    }
    EXPECT_EQ(shown.totals, GroupedBytes(bytes) + " Bytes in " + std::to_string(expected.files.size()) + " file(s)!");
    all_bytes += bytes;
    all_files += expected.files.size();
  }
  EXPECT_EQ(listed.directories_total, std::to_string(blocks.size()));
  EXPECT_EQ(listed.files_total, std::to_string(all_files));
  EXPECT_EQ(listed.bytes_total, GroupedBytes(all_bytes));
}

// Path, text and number of every record, to compare label files whole.
std::vector<std::tuple<std::string, std::string, int32_t>> Records(const std::vector<LabelSpec>& labels) {
  std::vector<std::tuple<std::string, std::string, int32_t>> out;
  for (const LabelSpec& label : labels) out.emplace_back(label.path, label.text, label.number);
  return out;
}

// 15000 records: 130 labelled directories, 100 on C: and 30 on D:, with
// 114 labelled files each, 40 stale labels and 10 duplicates. After the sort
// 14950 records stay, too many for a new label. Two YAPP drives: the sort
// takes the 129 directories first in Path order, C:'s root takes the last
// place, and D:'s root takes that of the last labelled directory
// (D:\PUB\DIR128), so that D:'s directories keep their letter B. DIR128,
// DIR129 (the 130th) and C:'s unlabelled directory are left out of the list;
// their labels stay in the file.
TEST(LimitsEndToEnd, FifteenThousandLabelsAndAFullDirectoryTable) {
  Installation bbs;
  bbs.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\YAPP\\,D:\\PUB\\", "PA3SYS");
  bbs.Config("C:\\FBB\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description", "Y");
  Generated generated(bbs);
  Directory& c_root = generated.AddDirectory("c/YAPP", "A:", "ROOT", false);
  generated.AddUnlabelledFile(c_root, "README.XYZ", "No description");
  Directory& d_root = generated.AddDirectory("d/PUB", "B:", "ROOT", false);
  generated.AddUnlabelledFile(d_root, "ROOT.TXT", "Normal ASCII text file.");
  for (int i = 0; i < 130; ++i) {
    const bool on_c = i < 100;
    const std::string name = Numbered("DIR%03d", i);
    Directory& directory = generated.AddDirectory((on_c ? "c/YAPP/" : "d/PUB/") + name, (on_c ? "A:\\" : "B:\\") + name,
                                                  "Directory " + name);
    generated.AddLabelledFiles(directory, 114);
    if (i % 10 == 3) generated.AddUnlabelledFile(directory, "NOLABEL.XYZ", "No description");
  }
  generated.AddDirectory("c/YAPP/ZZEXTRA", "A:\\ZZEXTRA", "Unlabeled directory", false);
  QuickFile(bbs.Host("c/YAPP/ZZEXTRA/LOST.TXT"), 5);
  for (int i = 0; i < 40; ++i) generated.AddStaleLabel(Numbered("A:\\DIR%03d\\GONE.TXT", i));
  for (int i = 0; i < 10; ++i) generated.AddDuplicate(generated.labels()[static_cast<size_t>(i * 1000 + 7)]);
  const std::string original = generated.WriteLabelFile();
  ASSERT_EQ(original.size(), 15000 * kRecord);

  const auto result = bbs.Run();
  ASSERT_EQ(result.exit_code, 0) << result.out;

  const std::string dat = bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT");
  EXPECT_TRUE(Records(testing::LabelsOf(dat)) == Records(generated.Sorted()))
      << "sorted, compacted and renumbered; nothing appended";
  EXPECT_EQ(dat.size(), 14950 * kRecord);
  EXPECT_TRUE(bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.OLD") == original);
  EXPECT_FALSE(bbs.dir().Exists("c/FBB/SYSTEM/YAPPLBL.NEW"));

  std::string problem;
  const auto listed = testing::ReadFileList(bbs.dir().ReadFile("c/FBB/ALLFILES.TXT"), &problem);
  ASSERT_TRUE(listed.has_value()) << problem;
  auto& directories = generated.directories();  // C:'s root, D:'s root, DIR000 ... DIR129, ZZEXTRA
  std::vector<std::pair<std::string, const Directory*>> blocks = {{"A:\\", &directories[0]}};
  for (int i = 0; i < 100; ++i)
    blocks.push_back({Numbered("A:\\DIR%03d", i), &directories[static_cast<size_t>(2 + i)]});
  blocks.push_back({"B:\\", &directories[1]});
  for (int i = 100; i < 128; ++i)
    blocks.push_back({Numbered("B:\\DIR%03d", i), &directories[static_cast<size_t>(2 + i)]});
  ExpectBlocks(*listed, blocks, "ROOT");
}

// 14902 records, 3 of them stale: 14899 after the sort. One YAPP drive: 129
// labelled directories and the root fill the table exactly, so the
// unlabelled directory below the root is left out. Three files without a
// label: the first in the list's order takes the 14900th place, the others
// are described in the list but not labelled.
TEST(LimitsEndToEnd, FourteenThousandEightHundredNinetyNineLabelsTakeExactlyOneMore) {
  Installation bbs;
  bbs.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\YAPP\\", "PA3SYS");
  bbs.Config("C:\\FBB\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description", "Y");
  Generated generated(bbs);
  Directory& root = generated.AddDirectory("c/YAPP", "A:", "ROOT", false);
  generated.AddLabelledFiles(root, 64);
  for (int i = 0; i < 129; ++i) {
    const std::string name = Numbered("DIR%03d", i);
    generated.AddLabelledFiles(generated.AddDirectory("c/YAPP/" + name, "A:\\" + name, "Directory " + name), 114);
  }
  for (size_t i : {2u, 52u, 129u})
    generated.AddUnlabelledFile(generated.directories()[i], "NOLABEL.XYZ", "No description");
  generated.AddDirectory("c/YAPP/ZZEXTRA", "A:\\ZZEXTRA", "Unlabeled directory", false);
  QuickFile(bbs.Host("c/YAPP/ZZEXTRA/LOST.TXT"), 5);
  for (int i = 0; i < 3; ++i) generated.AddStaleLabel(Numbered("A:\\GONE%d.TXT", i));
  const std::string original = generated.WriteLabelFile();
  ASSERT_EQ(original.size(), 14902 * kRecord);

  const auto result = bbs.Run();
  ASSERT_EQ(result.exit_code, 0) << result.out;

  std::vector<LabelSpec> expected = generated.Sorted();
  ASSERT_EQ(expected.size(), 14899u);
  expected.push_back({"A:\\DIR001\\NOLABEL.XYZ", "No description", 14900});
  const std::string dat = bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT");
  EXPECT_TRUE(Records(testing::LabelsOf(dat)) == Records(expected)) << "the sorted labels and exactly one new one";
  EXPECT_TRUE(bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.OLD") == original);

  std::string problem;
  const auto listed = testing::ReadFileList(bbs.dir().ReadFile("c/FBB/ALLFILES.TXT"), &problem);
  ASSERT_TRUE(listed.has_value()) << problem;
  std::vector<std::pair<std::string, const Directory*>> blocks = {{"A:\\", &generated.directories()[0]}};
  for (int i = 0; i < 129; ++i) {
    blocks.push_back({"A:\\" + Numbered("DIR%03d", i), &generated.directories()[static_cast<size_t>(1 + i)]});
  }
  ExpectBlocks(*listed, blocks, "ROOT");
}

// One record more than the sort takes: the label file is left exactly as it
// is (no YAPPLBL.NEW, no YAPPLBL.OLD) and the run goes on with the roots and
// the unlabelled directories below them. The records happen to be in Path
// order, so the lookup finds the labels of the files there are; a file
// without a label is described but not labelled, the file being full.
TEST(LimitsEndToEnd, FifteenThousandAndOneLabelsAreLeftAsTheyAre) {
  Installation bbs;
  bbs.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\YAPP\\", "PA3SYS");
  bbs.Config("C:\\FBB\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description", "Y");
  std::vector<LabelSpec> labels;
  for (int i = 0; i <= 15000; ++i) labels.push_back({Numbered("A:\\L%05d.TXT", i), "Label " + std::to_string(i)});
  bbs.Labels("c/FBB/SYSTEM", labels);
  const std::string original = bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT");
  Directory root{"c/YAPP", "A:", "ROOT", {}};
  bbs.Folder("c/YAPP/SUB");
  for (int i : {7, 14999}) {
    QuickFile(bbs.Host("c/YAPP/" + Numbered("L%05d.TXT", i)), 10);
    root.files.push_back({Numbered("L%05d.TXT", i), 10, "15-07-1997", "Label " + std::to_string(i)});
  }
  QuickFile(bbs.Host("c/YAPP/NOLABEL.XYZ"), 10);
  root.files.push_back({"NOLABEL.XYZ", 10, "15-07-1997", "No description"});
  QuickFile(bbs.Host("c/YAPP/SUB/F.TXT"), 10);
  const Directory sub{
      "c/YAPP/SUB", "A:\\SUB", "Unlabeled directory", {{"F.TXT", 10, "15-07-1997", "Normal ASCII text file."}}};

  const auto result = bbs.Run();
  ASSERT_EQ(result.exit_code, 0) << result.out;
  EXPECT_TRUE(bbs.dir().ReadFile("c/FBB/SYSTEM/YAPPLBL.DAT") == original);
  EXPECT_FALSE(bbs.dir().Exists("c/FBB/SYSTEM/YAPPLBL.NEW"));
  EXPECT_FALSE(bbs.dir().Exists("c/FBB/SYSTEM/YAPPLBL.OLD"));
  std::string problem;
  const auto listed = testing::ReadFileList(bbs.dir().ReadFile("c/FBB/ALLFILES.TXT"), &problem);
  ASSERT_TRUE(listed.has_value()) << problem;
  ExpectBlocks(*listed, {{"A:\\", &root}, {"A:\\SUB", &sub}}, "ROOT");
}

}  // namespace
}  // namespace vorlane
