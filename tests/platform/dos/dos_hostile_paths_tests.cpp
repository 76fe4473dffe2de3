// Hostile paths from every place the program takes paths from: a label's
// Path (through ResolveYappPath, with a YAPP letter that has no directory),
// the values of INIT.SRV and VORLANE.CFG (through their readers) and the FBB
// variable. The run starts in a folder outside every drive, the program's
// own folder lies outside every drive too, and none of these paths may reach
// anything but that start folder (the current drive) and drive C:'s folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config/init_srv.h"
#include "config/own_config.h"
#include "driver/driver.h"
#include "dos_test_drive.h"
#include "labels/yapp_path.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_names.h"
#include "platform/exit.h"
#include "support/scoped_env.h"
#include "support/test_machine.h"

namespace vorlane {
namespace {

using testing::ScopedCurrentDirectory;
using testing::ScopedEnv;
using testing::SearchNames;
using testing::TempDir;
using testing::TestRun;

bool Within(const std::string& path, const std::string& root) { return path == root || path.rfind(root + "/", 0) == 0; }

std::string HostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// 80 bytes from 01h to FFh, evenly spread.
std::string EightyBytes() {
  std::string bytes;
  for (int i = 0; i < 80; ++i) bytes += static_cast<char>(1 + i * 254 / 79);
  return bytes;
}

struct Hostile {
  const char* what;
  std::string path;
};

std::vector<Hostile> HostileValues(const TempDir& temp) {
  using namespace std::string_literals;
  return {
      {"the root", "\\"},
      {"a host file", "\\etc\\passwd"},
      {"climbing", "..\\..\\..\\etc\\passwd"},
      {"climbing with slashes", "../../etc/passwd"},
      {"procfs", "\\proc\\self\\environ"},
      {"a host path", "/etc/passwd"},
      {"a NUL inside", "\\etc\\passwd\0/../../../../etc/shadow"s},
      {"a NUL before a climb", "C:\\FBB\0\\..\\..\\..\\..\\outside"s},
      {"80 bytes of 01h to FFh", EightyBytes()},
      {"beside the start folder", "..\\outside\\victim.txt"},
      {"the program's folder", "..\\bin\\VORLANE.LOG"},
      {"the victim's host path", temp.Path("outside/victim.txt")},
      {"the log's host path", temp.Path("bin/VORLANE.LOG")},
  };
}

class HostilePathsTest : public ::testing::Test {
 protected:
  HostilePathsTest() {
    temp_.WriteFile("start/ETC/PASSWD", "the start folder's own passwd");
    temp_.WriteFile("c/YAPP/FILE.ZIP", "zip");
    temp_.MakeDir("c/FBB");
    temp_.WriteFile("outside/victim.txt", "victim");
    temp_.WriteFile("bin/VORLANE.LOG", "log");
    start_ = std::filesystem::canonical(temp_.Path("start")).string();
    drive_c_ = temp_.Path("c");
    passwd_ = HostFile("/etc/passwd");
    for (const auto& entry : std::filesystem::directory_iterator("/")) {
      host_root_names_.insert(DosUpper(entry.path().filename().string()));
    }
    host_root_names_.erase("ETC");  // the start folder has one of its own
    host_root_names_.insert("OUTSIDE");
    host_root_names_.insert("VICTIM.TXT");
    host_root_names_.insert("VORLANE.LOG");
  }

  ~HostilePathsTest() override {
    EXPECT_EQ(temp_.ReadFile("outside/victim.txt"), "victim");
    EXPECT_EQ(temp_.ReadFile("bin/VORLANE.LOG"), "log");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp_.Path("outside")), {}), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp_.Path("bin")), {}), 1);
    EXPECT_EQ(HostFile("/etc/passwd"), passwd_);
  }

  // A run that starts in the start folder, with the program in bin/.
  std::unique_ptr<TestRun> StartRun() {
    MachineOptions options;
    options.drives.Map('C', drive_c_);
    options.program_host_path = temp_.Path("bin/vorlane");
    ScopedCurrentDirectory here(temp_.Path("start"));
    return std::make_unique<TestRun>(std::move(options));
  }

  // Every way the program uses a path, on this one: it resolves on a drive
  // or not at all, a read shows nothing from the host, a search lists
  // nothing of the host's root, and a create (made only once the path is
  // known to stay on a drive) writes nothing beside them.
  void ExpectOnTheDrives(vorlane::Run& run, const std::string& dos_path, const std::string& context) {
    SCOPED_TRACE(context);
    Dos& dos = run.machine.dos();
    ResolvedPath resolved;
    const DosError error = dos.resolver().Resolve(dos_path, resolved);
    if (error == DosError::None && !resolved.host_path.empty()) {
      const bool inside = Within(resolved.host_path, start_) || Within(resolved.host_path, drive_c_);
      ASSERT_TRUE(inside) << resolved.host_path;
      if (resolved.exists) {
        const std::string real = std::filesystem::canonical(resolved.host_path).string();
        EXPECT_TRUE(Within(real, start_) || Within(real, drive_c_)) << real;
      }
    }

    // Whatever each call answers, nothing outside the drives may be reached.
    uint8_t attributes = 0;
    IgnoreDosError(dos.GetAttributes(dos_path, attributes));
    ByteFile file(dos);
    if (file.Open(dos_path, FileAccess::Read) == DosError::None) {
      std::vector<uint8_t> buffer(4096);
      size_t got = 0;
      IgnoreDosError(file.Read(buffer, got));
      const std::string bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
      EXPECT_EQ(bytes.find("root:"), std::string::npos);
      EXPECT_EQ(bytes.find("PATH="), std::string::npos);
      EXPECT_NE(bytes, "victim");
      EXPECT_NE(bytes, "log");
      IgnoreDosError(file.Close());
    }
    for (const std::string& pattern : {dos_path, dos_path + "\\*.*", dos_path + "*.*"}) {
      for (const std::string& name : SearchNames(dos, pattern, kAttrDirectory)) {
        EXPECT_EQ(host_root_names_.count(name), 0u) << pattern << " lists " << name;
      }
    }
    int handle = -1;
    if (dos.Create(dos_path, handle) == DosError::None) IgnoreDosError(dos.Close(handle));
    TextFile text(dos);
    if (text.OpenAppend(dos_path) == DosError::None) IgnoreDosError(text.Close());
  }

  TempDir temp_;
  std::string start_;
  std::string drive_c_;
  std::string passwd_;
  std::set<std::string> host_root_names_;
};

TEST_F(HostilePathsTest, LabelPathWithAYappLetterThatHasNoDirectory) {
  for (const Hostile& value : HostileValues(temp_)) {
    auto t = StartRun();
    t->run.state.YappDrives = "C:\\YAPP\\,";
    // H stands for the eighth YAPP directory, which INIT.SRV does not name:
    // the label's path is the rest alone.
    const std::string path = ResolveYappPath(t->run, "H:\\" + value.path);
    EXPECT_EQ(path, value.path) << value.what;
    ExpectOnTheDrives(t->run, path, std::string("label: ") + value.what);
  }
}

TEST_F(HostilePathsTest, InitSrvValues) {
  for (const Hostile& value : HostileValues(temp_)) {
    temp_.WriteFile("c/FBB/INIT.SRV", "CALL\r\n2\r\n3\r\n4\r\n" + value.path + "\r\n6\r\n7\r\n" + value.path +
                                          "\r\n9\r\n10\r\n11\r\nSYSOP\r\n");
    auto t = StartRun();
    RunState& state = t->run.state;
    state.FbbDir = "C:\\FBB\\";
    ReadInitSrv(t->run);
    const std::string context = std::string("INIT.SRV: ") + value.what;
    ExpectOnTheDrives(t->run, state.UserDirPath + "YAPPLBL.DAT", context + " (labels)");
    ExpectOnTheDrives(t->run, state.UserDirPath + "YAPPLBL.NEW", context + " (new labels)");
    const std::string item = YappItem(state.YappDrives, 1);
    ExpectOnTheDrives(t->run, item, context + " (YAPP directory)");
    if (!item.empty()) ExpectOnTheDrives(t->run, item.substr(0, item.size() - 1), context + " (root)");
    ExpectOnTheDrives(t->run, ResolveYappPath(t->run, "A:\\FILE.ZIP"), context + " (a label)");
  }
}

TEST_F(HostilePathsTest, VorlaneCfgValues) {
  for (const Hostile& value : HostileValues(temp_)) {
    temp_.WriteFile("c/FBB/VORLANE.CFG", value.path + "\r\n" + value.path + "\r\nNo description\r\nY\r\n");
    auto t = StartRun();
    RunState& state = t->run.state;
    state.FbbDir = "C:\\FBB\\";
    try {
      ReadOwnConfig(t->run);
    } catch (const RunExit&) {
      // A value that reads as empty makes the file invalid; what was read
      // still goes through the checks.
    }
    const std::string context = std::string("VORLANE.CFG: ") + value.what;
    ExpectOnTheDrives(t->run, state.ListPath, context + " (list)");
    ExpectOnTheDrives(t->run, state.FooterPath, context + " (footer)");
  }
}

TEST_F(HostilePathsTest, FbbVariable) {
  for (const Hostile& value : HostileValues(temp_)) {
    // The environment holds no NUL: the value ends there.
    ScopedEnv fbb("FBB", std::string(value.path.c_str()));
    auto t = StartRun();
    ReadFbbEnvironment(t->run);
    const std::string context = std::string("FBB: ") + value.what;
    ExpectOnTheDrives(t->run, t->run.state.FbbDir + "VORLANE.CFG", context);
    ExpectOnTheDrives(t->run, t->run.state.FbbDir + "INIT.SRV", context);
  }
}

// The one-character INIT.SRV line: YappDrives is ",", its root entry is
// empty, and the scan searches "\*.*" on the current drive: the start folder.
TEST_F(HostilePathsTest, EmptyYappDrivesSearchesOnlyTheStartFolder) {
  temp_.MakeDir("start/AREA");
  temp_.WriteFile("c/FBB/INIT.SRV", "CALL\r\n2\r\n3\r\n4\r\nC:\\FBB\r\n6\r\n7\r\n");
  auto t = StartRun();
  t->run.state.FbbDir = "C:\\FBB\\";
  try {
    ReadInitSrv(t->run);
  } catch (const RunExit&) {
    FAIL() << "INIT.SRV was not read";
  }
  ASSERT_EQ(t->run.state.YappDrives, ",");
  const std::string root = YappItem(t->run.state.YappDrives, 1);
  EXPECT_EQ(root, "");
  EXPECT_EQ(SearchNames(t->run.machine.dos(), root + "\\*.*", kAttrDirectory),
            (std::vector<std::string>{"AREA", "ETC"}));
}

}  // namespace
}  // namespace vorlane
