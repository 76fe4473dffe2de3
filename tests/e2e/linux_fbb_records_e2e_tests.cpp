// The Linux FBB's label file through the binary, on the installation
// tools/make_linfbb.py makes (support/linux_fbb_installation.h): records
// of 168 bytes (Debian's amd64 build) and of 160 (a 32-bit build), every
// record's bytes, size, number and case after a run and a second run, the
// check, and the Linux FBB's own start on the file the run left.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/installation.h"
#include "support/linux_fbb_installation.h"
#include "support/linux_fbb_start.h"

namespace vorlane {
namespace {

using testing::LinuxFbbInstallation;
using testing::LinuxFbbLabel;
using testing::LinuxFbbLabels;
using testing::MaskList;

const LinuxFbbLabel* Find(const std::vector<LinuxFbbLabel>& labels, const std::string& path) {
  const auto found = std::find_if(labels.begin(), labels.end(), [&](const LinuxFbbLabel& l) { return l.path == path; });
  return found == labels.end() ? nullptr : &*found;
}

std::vector<std::string> Records(const std::string& file, size_t size) {
  std::vector<std::string> records;
  for (size_t at = 0; at + size <= file.size(); at += size) records.push_back(file.substr(at, size));
  std::sort(records.begin(), records.end());
  return records;
}

const char kNewFile[] = "var/ax25/fbb/fbbdos/yapp/docs/Contest Rules 1997.txt";
// A name that makes the Linux FBB's start-up check overrun its 82 bytes:
// "C:", the fbbdos folder (/tmp/vorlane-test-XXXXXX/var/ax25/fbb/fbbdos,
// 44 characters), "\\" and the 41 characters after "C:\\". It is listed,
// but no label is made for it.
const char kTooLongForTheCheck[] = "var/ax25/fbb/fbbdos/yapp/docs/New Contest Rules 1997 final.txt";

TEST(LinuxFbbRecordsE2eTest, EveryRecordKeepsItsWidthBytesAndNumberAndANewOneNamesTheFileAsItIs) {
  for (const int size : {168, 160}) {
    SCOPED_TRACE(size);
    LinuxFbbInstallation bbs(size, 'Y');
    bbs.dir().WriteFile(kNewFile, "rules");
    bbs.dir().WriteFile(kTooLongForTheCheck, "final");
    const std::string before = bbs.LabelFile();
    const std::vector<LinuxFbbLabel> made = LinuxFbbLabels(before, static_cast<size_t>(size));

    const auto result = bbs.Run();
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string after = bbs.LabelFile();
    ASSERT_EQ(after.size() % static_cast<size_t>(size), 0U);
    const std::vector<LinuxFbbLabel> kept = LinuxFbbLabels(after, static_cast<size_t>(size));
    // Each label of the Linux FBB's whose file is there (or whose drive is
    // none of fbbdos's) is kept byte for byte: its number, date, owner and
    // case; the gone one and the zero records are not.
    std::vector<std::string> expected;
    for (size_t i = 0; i < made.size(); ++i) {
      const LinuxFbbLabel& label = made[i];
      if (label.path.empty() || label.path == "C:\\yapp\\gone.zip") continue;
      expected.push_back(before.substr(i * static_cast<size_t>(size), static_cast<size_t>(size)));
      const LinuxFbbLabel* found = Find(kept, label.path);
      ASSERT_NE(found, nullptr) << label.path;
      EXPECT_EQ(found->number, label.number) << label.path;
    }
    // One more: the new file's, in its case on the disk, number 0.
    const LinuxFbbLabel* added = Find(kept, "C:\\yapp\\docs\\Contest Rules 1997.txt");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->number, 0);
    EXPECT_EQ(kept.size(), expected.size() + 1);
    std::vector<std::string> old_ones = Records(after, static_cast<size_t>(size));
    const std::string added_bytes =
        after.substr(static_cast<size_t>(
                         std::find_if(kept.begin(), kept.end(), [](const LinuxFbbLabel& l) { return l.number == 0; }) -
                         kept.begin()) *
                         static_cast<size_t>(size),
                     static_cast<size_t>(size));
    old_ones.erase(std::find(old_ones.begin(), old_ones.end(), added_bytes));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(old_ones, expected);

    // The list: long names whole, on a line of their own.
    const std::string list = bbs.List();
    EXPECT_NE(list.find("\r\n Contest Rules 1997.txt\r\n"), std::string::npos) << list;
    EXPECT_NE(list.find("\r\n New Contest Rules 1997 final.txt\r\n"), std::string::npos) << list;
    EXPECT_NE(result.err.find("vorlane: warning: C:\\yapp\\docs\\New Contest Rules 1997 final.txt: no label made: "
                              "with the folder fbbdos gives its drive the path is longer than the Linux FBB's "
                              "start-up check can hold (81 characters)\n"),
              std::string::npos)
        << result.err;
    EXPECT_NE(list.find("\r\n antenna-calculator-v2.zip\r\n"), std::string::npos) << list;
    EXPECT_EQ(list.find('~'), std::string::npos);

    // The second run: the same records, the same list; the check says the
    // width and that a run would work.
    ASSERT_EQ(bbs.Run().exit_code, 0);
    EXPECT_EQ(Records(bbs.LabelFile(), static_cast<size_t>(size)), Records(after, static_cast<size_t>(size)));
    EXPECT_EQ(MaskList(bbs.List()), MaskList(list));
    const auto check = bbs.Run({"--check"});
    EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
    EXPECT_NE(check.out.find("  record size: " + std::to_string(size) + " bytes"), std::string::npos) << check.out;
  }
}

// Debian's xfbbd (a 64-bit build: 168-byte records) started on the file a
// run left: its start-up check keeps every label of a file that is there.
// The one it drops is the label on drive A:, which fbbdos gives no folder
// ("*"): the Linux FBB looks for it where it was started and finds
// nothing; the run keeps it, as it keeps every label of a drive it cannot
// see (its warning says so).
TEST(LinuxFbbRecordsE2eTest, TheLinuxFbbsOwnStartKeepsEveryLabelOfAFileThatIsThere) {
  if (const std::string missing = testing::LinuxFbbStartMissing(); !missing.empty()) GTEST_SKIP() << missing;
  LinuxFbbInstallation bbs(168, 'Y');
  bbs.dir().WriteFile(kNewFile, "rules");
  bbs.dir().WriteFile(kTooLongForTheCheck, "final");
  ASSERT_EQ(bbs.Run().exit_code, 0);
  const std::string after_run = bbs.LabelFile();

  const testing::LinuxFbbFolders folders{bbs.Conf(), bbs.Host("etc/ax25/fbb"), bbs.DataFolder(),
                                         bbs.Host("var/ax25/fbb/mail"), bbs.Host("var/ax25/fbb/binmail")};
  const auto started = testing::StartLinuxFbbOnce(folders, bbs.Host("start"));
  ASSERT_EQ(started.signal, 0) << started.err
                               << started.out.substr(started.out.size() > 2000 ? started.out.size() - 2000 : 0);
  ASSERT_EQ(started.exit_code, 2) << started.err;
  std::string expected;
  for (size_t at = 0; at + 168 <= after_run.size(); at += 168) {
    if (after_run.compare(at, 3, "A:\\") != 0) expected += after_run.substr(at, 168);
  }
  expected.append(after_run.size() - expected.size(), '\0');  // its compaction clears the rest
  EXPECT_EQ(bbs.LabelFile(), expected);
}

}  // namespace
}  // namespace vorlane
