// No list is written over a file the run reads or keeps, whatever way its
// path goes there: a link to a folder, a link to ".", a host name's alias,
// "..", letter case. Each list path of the table reaches one of the
// installation's files; the list is refused with its warning (the main list
// ends the run before the sort), and every file stays as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/dos_names.h"
#include "support/installation.h"
#include "support/run_binary.h"
#include "support/sample_run.h"
#include "support/temp_dir.h"

namespace vorlane {
namespace {

using testing::BinaryResult;
using testing::BinaryRun;
using testing::TempDir;

namespace fs = std::filesystem;

// The sample with its logs inside drive C: (C:\LOGS), and the ways to its
// files beside the folders a run walks: C:\LINKFBB a link to C:\FBB,
// C:\HERE and C:\FBB\HERE links to their own folders, C:\BACKUPS a link to
// the label folder's hidden place, and a link with a long name to C:\LOGS
// that DOS sees under its alias.
class KeptFiles : public ::testing::Test {
 protected:
  KeptFiles() {
    fs::copy(std::string(VORLANE_SOURCE_DIR) + "/examples/bbs", dir_.Path("bbs"), fs::copy_options::recursive);
    dir_.MakeDir("bbs/c/LOGS");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Run().exit_code, 0);  // labels, backups and logs settled
    fs::create_directory_symlink("FBB", dir_.Path("bbs/c/LINKFBB"));
    fs::create_directory_symlink(".", dir_.Path("bbs/c/HERE"));
    fs::create_directory_symlink(".", dir_.Path("bbs/c/FBB/HERE"));
    fs::create_directory_symlink("FBB/SYSTEM/.vorlane", dir_.Path("bbs/c/BACKUPS"));
    fs::create_directory_symlink("LOGS", dir_.Path("bbs/c/the run logs"));
    logs_alias_ = AssignDosNames(std::vector<std::string>{"the run logs"}).front();
    for (const auto& entry : fs::directory_iterator(dir_.Path("bbs/c/FBB/SYSTEM/.vorlane"))) {
      backup_ = entry.path().filename().string();
    }
    config_ = dir_.ReadFile("bbs/c/FBB/VORLANE.CFG");
  }

  BinaryResult Run(std::vector<std::string> args = {"DEBUG"}) const {
    BinaryRun run;
    run.args = std::move(args);
    run.env = {{"VORLANE_DRIVE_C", dir_.Path("bbs/c")},
               {"VORLANE_DRIVE_D", dir_.Path("bbs/d")},
               {"FBB", "C:\\FBB"},
               {"TZ", "UTC"},
               {"VORLANE_LOG_DIR", dir_.Path("bbs/c/LOGS")}};
    run.cwd = dir_.path();
    run.timeout_seconds = 60;
    return RunVorlaneBinary(run);
  }

  // Every file below C:\FBB and C:\LOGS (links not followed), with its bytes.
  std::map<std::string, std::string> KeptBytes() const {
    std::map<std::string, std::string> files;
    for (const char* folder : {"bbs/c/FBB", "bbs/c/LOGS"}) {
      for (const auto& entry : fs::recursive_directory_iterator(dir_.Path(folder))) {
        if (entry.is_regular_file() && !entry.is_symlink()) {
          files[entry.path().string()] = testing::ReadHostFile(entry.path().string()).value_or("");
        }
      }
    }
    return files;
  }

  // Each file as it was, the two logs aside: the run log has one more line,
  // the debug log is this run's (and still a debug log, no list).
  void ExpectKept(const std::map<std::string, std::string>& before, const std::string& why) const {
    const auto after = KeptBytes();
    EXPECT_EQ(after.size(), before.size()) << why;
    for (const auto& [path, bytes] : before) {
      const auto found = after.find(path);
      ASSERT_NE(found, after.end()) << why << ": " << path << " is gone";
      if (path.ends_with("/VORLANE.RUN")) {
        EXPECT_TRUE(found->second.starts_with(bytes)) << why;
      } else if (path.ends_with("/VORLANE.LOG")) {
        EXPECT_TRUE(found->second.starts_with("Drives in INIT.SRV are:")) << why;
      } else {
        EXPECT_TRUE(found->second == bytes) << why << ": " << path << " changed";
      }
    }
  }

  TempDir dir_;
  std::string logs_alias_, backup_, config_;
};

TEST_F(KeptFiles, NoListReachesThemThroughAnyPath) {
  const std::string written_already = "names a list written already: it is not written";
  const std::string kept = "names a file the run reads or keeps: it is not written";
  const struct {
    const char* way;
    std::string setting, path, warning;
  } cases[] = {
      {"a link to a folder", "HtmlList", "C:\\LINKFBB\\SYSTEM\\YAPPLBL.DAT", kept},
      {"a link to a folder", "JsonList", "C:\\LINKFBB\\SYSTEM\\YAPPLBL.OLD", kept},
      {"a link to a folder", "Utf8List", "C:\\LINKFBB\\SYSTEM\\YAPPLBL.NEW", kept},
      {"a link to a folder", "NewFilesList", "C:\\BACKUPS\\" + backup_, kept},
      {"a link to a folder", "HtmlList", "C:\\LINKFBB\\SYSTEM", kept},
      {"a link to .", "JsonList", "C:\\FBB\\HERE\\VORLANE.CFG", kept},
      {"a link to .", "Utf8List", "C:\\HERE\\YAPP\\ALLFILES.TXT", written_already},
      {"a link to .", "HtmlList", "C:\\HERE\\FBB\\HERE\\FOOTER.TXT", kept},
      {"an alias", "NewFilesList", "C:\\" + logs_alias_ + "\\VORLANE.RUN", kept},
      {"an alias", "JsonList", "C:\\" + logs_alias_ + "\\VORLANE.LOG", kept},
      {"..", "HtmlList", "C:\\LINKFBB\\SYSTEM\\..\\INIT.SRV", kept},
      {"..", "JsonList", "C:\\YAPP\\..\\FBB\\SYSTEM\\YAPPLBL.DAT", kept},
      {"letter case", "Utf8List", "c:\\linkfbb\\footer.txt", kept},
      {"letter case", "HtmlList", "c:\\here\\yapp\\allfiles.txt", written_already},
  };
  const std::string list_before = testing::MaskList(dir_.ReadFile("bbs/c/YAPP/ALLFILES.TXT"));
  for (const auto& c : cases) {
    const std::string why = std::string(c.way) + ": " + c.setting + " = " + c.path;
    dir_.WriteFile("bbs/c/FBB/VORLANE.CFG", config_ + c.setting + " = " + c.path + "\r\n");
    const auto before = KeptBytes();
    const BinaryResult result = Run();
    EXPECT_EQ(result.exit_code, 0) << why << "\n" << result.err;
    EXPECT_NE(result.err.find("vorlane: warning: " + c.setting + " " + c.path + " " + c.warning + "\n"),
              std::string::npos)
        << why << "\n"
        << result.err;
    ExpectKept(before, why);
    EXPECT_EQ(testing::MaskList(dir_.ReadFile("bbs/c/YAPP/ALLFILES.TXT")), list_before) << why;
  }
}

// The main list's own path: the run ends before the sort, as for a list
// that cannot be created, and names why; --check ends so too.
TEST_F(KeptFiles, TheMainListReachesNoneOfThem) {
  const std::string list_line = "C:\\YAPP\\ALLFILES.TXT\r\n";
  const size_t at = config_.find(list_line);
  ASSERT_NE(at, std::string::npos);
  const struct {
    const char* way;
    std::string path;
  } cases[] = {
      {"a link to a folder", "C:\\LINKFBB\\SYSTEM\\YAPPLBL.DAT"},
      {"a link to a folder", "C:\\LINKFBB\\SYSTEM\\YAPPLBL.NEW"},
      {"a link to .", "C:\\FBB\\HERE\\INIT.SRV"},
      {"an alias", "C:\\" + logs_alias_ + "\\VORLANE.RUN"},
      {"..", "C:\\YAPP\\..\\LINKFBB\\FOOTER.TXT"},
      {"letter case", "c:\\here\\fbb\\vorlane.cfg"},
  };
  for (const auto& c : cases) {
    const std::string why = std::string(c.way) + ": " + c.path;
    std::string config = config_;
    config.replace(at, list_line.size(), c.path + "\r\n");
    dir_.WriteFile("bbs/c/FBB/VORLANE.CFG", config);
    const auto before = KeptBytes();
    const BinaryResult result = Run();
    EXPECT_EQ(result.exit_code, 1) << why << "\n" << result.err;
    EXPECT_NE(result.err.find("\xE2\x96\xA0 " + c.path + " names a file the run reads or keeps.\n"), std::string::npos)
        << why << "\n"
        << result.err;
    EXPECT_NE(result.err.find("vorlane: creating the file list: " + c.path), std::string::npos) << result.err;
    EXPECT_TRUE(result.err.ends_with("): it names a file the run reads or keeps\n")) << result.err;
    ExpectKept(before, why);
    // --check says the same.
    const BinaryResult check = Run({"--check"});
    EXPECT_EQ(check.exit_code, 1) << why << "\n" << check.out << check.err;
    EXPECT_NE((check.out + check.err).find(c.path + " names a file the run reads or keeps."), std::string::npos)
        << why << "\n"
        << check.out << check.err;
  }
}

}  // namespace
}  // namespace vorlane
