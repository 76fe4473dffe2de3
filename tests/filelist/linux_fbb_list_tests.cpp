// The label passes of a run on a Linux FBB installation (RunState::LinuxFbb,
// set here as --fbb-conf sets it): its yapplbl.dat of 168-byte records, a
// YAPP tree with lower-case, long and blank-holding names. The label file
// after the run is judged by the Linux FBB's own start-up check, done here
// as its source does it (t_label in src/yapp.c: a label stays when stat()
// finds PATH[letter] followed by the Path after "X:\", each part matched
// ignoring case by long_filename in src/ibm.c).

#include <gtest/gtest.h>
#include <strings.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "filelist/file_list.h"
#include "labels/dir_table_completion.h"
#include "labels/sort_label_file.h"
#include "labels/wide_labels.h"
#include "platform/exit.h"
#include "support/linux_fbb_start.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::kWideRecord;
using testing::TempDir;
using testing::TestRun;
using testing::WideIndex;
using testing::WideLabel;
using testing::WideRecordAt;

namespace fs = std::filesystem;

// The Linux FBB's look at one label: PATH[letter] and the rest of the Path,
// each part found in its folder ignoring case, then stat().
bool LinuxFbbKeeps(const std::vector<std::string>& fbbdos, const std::string& record) {
  const std::string path = record.substr(0, record.find('\0'));
  if (path.empty()) return false;  // no label: cleared
  const size_t letter = static_cast<size_t>(path[0] - 'A');
  if (letter >= fbbdos.size() || fbbdos[letter].empty()) return false;
  std::string host = fbbdos[letter];
  std::string rest = path.substr(3);
  for (size_t start = 0; start <= rest.size();) {
    const size_t end = std::min(rest.find('\\', start), rest.size());
    const std::string part = rest.substr(start, end - start);
    std::string found = part;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(host, error)) {
      const std::string name = entry.path().filename().string();
      if (strcasecmp(name.c_str(), part.c_str()) == 0) {
        found = name;
        break;
      }
    }
    host += "/" + found;
    start = end + 1;
  }
  struct stat st;
  return stat(host.c_str(), &st) == 0;
}

// A night's run on the installation: the label passes in a run of their
// own, with the values the earlier phases set.
class Night {
 public:
  explicit Night(const TempDir& dir) : test_(Options(dir)) {
    RunState& state = test_.run.state;
    state.LinuxFbb = true;
    test_.run.machine.dos().ShowHostNames();
    state.ListPath = "C:\\fbb\\ALLFILES.TXT";
    state.FooterPath = "C:\\fbb\\FOOTER.TXT";
    state.DefaultDescription = "No description";
    state.NewLabelsFlag = "Y";
    state.UserDirPath = "C:\\fbb\\";
    // fbbdos: A: and B: empty folders, C: the folder the labels name.
    state.YappDrives = "C:\\a\\,C:\\b\\,D:\\,";
    state.DateText = "04-01-2027";
    state.BbsCall = "PI8ZEB";
    state.SysopCall = "PA3SYS";
    state.Setting.HtmlList = "C:\\fbb\\FILES.HTM";
    state.Setting.JsonList = "C:\\fbb\\FILES.JSN";
    state.Setting.Utf8List = "C:\\fbb\\FILES.UTF";
    uint8_t* block = nullptr;
    EXPECT_EQ(test_.run.machine.dos().AllocateParagraphs(4096, block), DosError::None);
    state.WindowStore = block;
  }
  // The sort, the directory table and the list, as a run does them.
  void Run() {
    try {
      SortLabelFile(test_.run);
      AddRootEntries(test_.run);
      AddUnlabeledEntries(test_.run);
      WriteFileList(test_.run);
    } catch (const RunExit& exit) {
      ADD_FAILURE() << "exit " << exit.code << ": " << test_.test_machine.ErrorOutput();
    }
  }
  const RunState& state() { return test_.run.state; }

 private:
  static MachineOptions Options(const TempDir& dir) {
    MachineOptions options;
    options.drives.Map('C', dir.Path("c"));
    options.drives.Map('D', dir.Path("d"));
    options.fixed_time = MakeLocalTime(2027, 1, 4, 3, 30, 0);
    return options;
  }
  TestRun test_;
};

// The list without its DiskFree figures: the disk is shared.
std::string WithoutFreeSpace(std::string list) {
  const std::string key = "  DiskFree : ";
  for (size_t at = list.find(key); at != std::string::npos; at = list.find(key, at + key.size())) {
    list.erase(at + key.size(), list.find("\r\n", at) - at - key.size());
  }
  return list;
}

// A label file's records, in byte order.
std::multiset<std::string> Records(const std::string& file) {
  std::multiset<std::string> records;
  for (size_t i = 0; i < file.size() / kWideRecord; ++i) records.insert(WideRecordAt(file, i));
  return records;
}

class LinuxFbbListTest : public ::testing::Test {
 protected:
  LinuxFbbListTest() {
    dir_.MakeDir("c/a");
    dir_.MakeDir("c/b");
    dir_.WriteFile("d/yapp/util/pkz204g.exe", "pkzip");
    dir_.WriteFile("d/yapp/util/NewTool.zip", "new");
    dir_.WriteFile("d/yapp/antenna-calculator-v2.zip", "zip");
    dir_.WriteFile("d/yapp/readme.txt", "read me");
    dir_.WriteFile("d/yapp/My Station Log 2026.txt", "log");
    dir_.WriteFile("d/yapp/" + kTooLong, "long");
    // As the Linux FBB wrote it: its numbers, its case; one gone.
    original_ = WideLabel("C:\\yapp\\util\\pkz204g.exe", "PKZIP 2.04g", 812, 1700000812) +
                WideLabel("C:\\yapp\\gone.zip", "Gone", 17, 1700000017) +
                WideLabel("C:\\yapp\\antenna-calculator-v2.zip", "Antenna calculator", 4410, 1700004410) +
                WideLabel("C:\\YAPP\\README.TXT", "Read me first", 2, 1700000002) +
                WideLabel("C:\\YAPP\\Util", "Utilities", 3, 1700000003);
    dir_.WriteFile("c/fbb/yapplbl.dat", original_);
  }
  std::vector<std::string> Fbbdos() const { return {dir_.Path("c/a"), dir_.Path("c/b"), dir_.Path("d")}; }

  // A name whose path (C:\yapp\ and it) is 80 characters: one too many.
  const std::string kTooLong = std::string(72, 'n');
  TempDir dir_;
  std::string original_;
};

TEST_F(LinuxFbbListTest, KeepsTheLinuxFbbsRecordsAndNamesAndListsLongNamesWhole) {
  Night first(dir_);
  first.Run();
  const std::string labels = dir_.ReadFile("c/fbb/yapplbl.dat");
  ASSERT_EQ(labels.size() % kWideRecord, 0U);
  ASSERT_EQ(labels.size() / kWideRecord, 6U);
  // Sorted ignoring case, the gone one dropped, each byte as the Linux FBB
  // wrote it; then the new label, in the case of the name on the disk, with
  // number 0 (none of the Linux FBB's message numbers).
  EXPECT_EQ(WideRecordAt(labels, 0), WideRecordAt(original_, 2));
  EXPECT_EQ(WideRecordAt(labels, 1), WideRecordAt(original_, 3));
  EXPECT_EQ(WideRecordAt(labels, 2), WideRecordAt(original_, 4));
  EXPECT_EQ(WideRecordAt(labels, 3), WideRecordAt(original_, 0));
  const std::string added = WideRecordAt(labels, 4);
  EXPECT_EQ(added.substr(0, added.find('\0')), "C:\\yapp\\My Station Log 2026.txt");
  EXPECT_EQ(WideIndex(added), 0);
  // In a folder whose label spells it in another case, too.
  const std::string in_folder = WideRecordAt(labels, 5);
  EXPECT_EQ(in_folder.substr(0, in_folder.find('\0')), "C:\\yapp\\util\\NewTool.zip");
  // The file keeps its name; no alias and no upper-case twin appeared.
  EXPECT_TRUE(dir_.Exists("c/fbb/yapplbl.dat"));
  EXPECT_FALSE(dir_.Exists("c/fbb/YAPPLBL.DAT"));
  for (size_t i = 0; i < labels.size() / kWideRecord; ++i) {
    EXPECT_TRUE(LinuxFbbKeeps(Fbbdos(), WideRecordAt(labels, i))) << i;
  }

  const std::string list = dir_.ReadFile("c/fbb/ALLFILES.TXT");
  EXPECT_NE(list.find("\r\n antenna-calculator-v2.zip\r\n" + std::string(14, ' ') + "        3 "), std::string::npos)
      << list;
  EXPECT_NE(list.find(" Antenna calculator\r\n"), std::string::npos);
  EXPECT_NE(list.find("\r\n My Station Log 2026.txt\r\n"), std::string::npos) << list;
  EXPECT_NE(list.find("  readme.txt         7 "), std::string::npos) << list;
  EXPECT_NE(list.find(" Read me first\r\n"), std::string::npos);
  EXPECT_NE(list.find(" PKZIP 2.04g\r\n"), std::string::npos);
  // The labelled folder listed once, as it is on the disk.
  EXPECT_NE(list.find("Directory: C:\\yapp\\util "), std::string::npos) << list;
  EXPECT_EQ(list.find("Directory: C:\\yapp\\util ", list.find("Directory: C:\\yapp\\util ") + 1), std::string::npos);
  EXPECT_EQ(list.find("YAPP\\Util"), std::string::npos);
  EXPECT_EQ(list.find(kTooLong), std::string::npos);
  EXPECT_EQ(list.find('~'), std::string::npos);
  for (size_t start = 0, end; (end = list.find("\r\n", start)) != std::string::npos; start = end + 2) {
    EXPECT_LE(end - start, 80U) << list.substr(start, end - start);
  }
  // The other lists give the whole name as for any other file; the UTF-8
  // list is the list's twin, its long name on its own line too.
  EXPECT_NE(dir_.ReadFile("c/fbb/FILES.HTM").find(">antenna-calculator-v2.zip<"), std::string::npos);
  EXPECT_NE(dir_.ReadFile("c/fbb/FILES.JSN").find("\"name\": \"My Station Log 2026.txt\""), std::string::npos)
      << dir_.ReadFile("c/fbb/FILES.JSN");
  EXPECT_NE(dir_.ReadFile("c/fbb/FILES.UTF").find("\n antenna-calculator-v2.zip\n"), std::string::npos);
  ASSERT_EQ(first.state().Warnings.size(), 1U);
  EXPECT_EQ(first.state().Warnings[0],
            "C:\\yapp\\" + kTooLong + ": a path longer than 79 characters, which no label can hold: not listed");

  // The next night sorts the new label in among the others and changes
  // nothing else: the same records, the same list; the night after that
  // changes not a byte.
  Night second(dir_);
  second.Run();
  const std::string sorted = dir_.ReadFile("c/fbb/yapplbl.dat");
  EXPECT_EQ(Records(sorted), Records(labels));
  EXPECT_EQ(WideRecordAt(sorted, 1), added);  // "My" before "README"
  EXPECT_EQ(WithoutFreeSpace(dir_.ReadFile("c/fbb/ALLFILES.TXT")), WithoutFreeSpace(list));
  EXPECT_TRUE(second.state().Warnings == first.state().Warnings);
  Night third(dir_);
  third.Run();
  EXPECT_EQ(dir_.ReadFile("c/fbb/yapplbl.dat"), sorted);
  EXPECT_EQ(WithoutFreeSpace(dir_.ReadFile("c/fbb/ALLFILES.TXT")), WithoutFreeSpace(list));
}

// The Linux FBB's own start on the label file a night left
// (support/linux_fbb_start.h), its folders around the same ones: data the
// label folder, fbbdos C: the YAPP drive. The label file it leaves is the
// one the night wrote, byte for byte: it dropped no label and moved none.
TEST_F(LinuxFbbListTest, TheLinuxFbbsOwnStartKeepsEveryLabelTheNightLeft) {
  if (const std::string missing = testing::LinuxFbbStartMissing(); !missing.empty()) GTEST_SKIP() << missing;
  Night night(dir_);
  night.Run();
  const std::string labels = dir_.ReadFile("c/fbb/yapplbl.dat");
  ASSERT_EQ(labels.size(), 6 * kWideRecord);

  dir_.WriteFile("fbb.conf",
                 "version = FBB7.0.11\ncallsign = PI8ZEB.#ZH.NLD.EU\nssid = 0\nqraloc = JO22\n"
                 "city = Den Haag\nname = Zeb\nsysop = PA3SYS\n"
                 "data = " +
                     dir_.Path("c/fbb") + "\nconfig = " + dir_.Path("conf") + "\nmessages = " + dir_.Path("mail") +
                     "\ncompressed = " + dir_.Path("binmail") + "\nfbbdos = *,*," + dir_.Path("d") +
                     ",*,*,*,*,*\nyapp = " + dir_.Path("d/yapp") + "\ndocs = " + dir_.Path("docs") +
                     "\nimport = " + dir_.Path("mail/mail.in") + "\n");
  dir_.MakeDir("docs");
  const testing::LinuxFbbFolders folders{dir_.Path("fbb.conf"), dir_.Path("conf"), dir_.Path("c/fbb"),
                                         dir_.Path("mail"), dir_.Path("binmail")};
  const testing::BinaryResult result = testing::StartLinuxFbbOnce(folders, dir_.path());
  ASSERT_EQ(result.signal, 0) << result.out.substr(result.out.size() > 3000 ? result.out.size() - 3000 : 0);
  ASSERT_EQ(result.exit_code, 2) << result.out << result.err;                   // init mode's end
  EXPECT_NE(result.out.find("Servers & PG"), std::string::npos) << result.out;  // the step that runs t_label
  EXPECT_EQ(dir_.ReadFile("c/fbb/yapplbl.dat"), labels);

  // And the control: a label of a file that is not there is dropped by it.
  dir_.WriteFile("c/fbb/yapplbl.dat", labels + WideLabel("C:\\yapp\\gone.zip", "Gone", 17, 1700000017));
  const testing::BinaryResult again = testing::StartLinuxFbbOnce(folders, dir_.path());
  ASSERT_EQ(again.exit_code, 2) << again.out << again.err;
  EXPECT_EQ(dir_.ReadFile("c/fbb/yapplbl.dat"), labels + std::string(kWideRecord, '\0'));
}

}  // namespace
}  // namespace vorlane
