// The installed program (cmake --install, as `make install DESTDIR=...`
// does it) run by root: its own files go to /var/log/vorlane, never into
// its bin folder, though root could write there. What /var/log/vorlane held
// before is put back afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/own_file_folder.h"
#include "support/installation.h"
#include "support/tmux_pane.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using testing::Installation;
using testing::ShellQuoted;

// Keeps what a file held, and puts it back (or removes it) when it goes.
class KeptFile {
 public:
  explicit KeptFile(std::string path) : path_(std::move(path)) {
    if (fs::exists(path_)) {
      backup_ = path_ + ".test-backup";
      fs::copy_file(path_, *backup_, fs::copy_options::overwrite_existing);
    }
  }
  ~KeptFile() {
    std::error_code ignored;
    if (backup_) {
      fs::rename(*backup_, path_, ignored);
    } else {
      fs::remove(path_, ignored);
    }
  }
  KeptFile(const KeptFile&) = delete;
  KeptFile& operator=(const KeptFile&) = delete;

 private:
  std::string path_;
  std::optional<std::string> backup_;
};

TEST(InstalledEndToEnd, RunAsRootItWritesNothingIntoItsBinFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  Installation bbs;
  bbs.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\YAPP\\", "PA3SYS");
  bbs.Config("C:\\YAPP\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description", "Y");
  bbs.Labels("c/FBB/SYSTEM", {{"A:\\A.TXT", "A"}, {"A:\\B.TXT", "B"}, {"A:\\C.TXT", "C"}, {"A:\\D.TXT", "D"}});
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT"}) bbs.File(std::string("c/YAPP/") + name, name);

  const std::string build = fs::path(VORLANE_BINARY).parent_path().string();
  const std::string destdir = bbs.Host("package");
  const std::string install = "DESTDIR=" + ShellQuoted(destdir) + " cmake --install " + ShellQuoted(build) +
                              " --prefix /usr/local --strip > /dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0) << install;
  const std::string bin = destdir + "/usr/local/bin";
  ASSERT_TRUE(fs::exists(bin + "/vorlane"));
  EXPECT_FALSE(fs::exists(bin + "/" + std::string(kBuildTreeMarker))) << "the build tree's marker is not installed";
  const std::string no_debug_sections = "! readelf -S " + ShellQuoted(bin + "/vorlane") + " | grep -q '\\.debug_'";
  EXPECT_EQ(std::system(no_debug_sections.c_str()), 0) << "installed stripped";
  EXPECT_LT(fs::file_size(bin + "/vorlane"), fs::file_size(VORLANE_BINARY));
  const std::string share = destdir + "/usr/local/share";
  for (const char* file :
       {"man/man1/vorlane.1", "doc/vorlane/README.md", "doc/vorlane/architecture.md", "doc/vorlane/dos-names.md",
        "doc/vorlane/examples/cron/vorlane", "doc/vorlane/examples/systemd/vorlane.service",
        "doc/vorlane/examples/systemd/vorlane.timer", "doc/vorlane/examples/bbs/c/FBB/VORLANE.CFG"}) {
    EXPECT_TRUE(fs::exists(share + "/" + file)) << file;
  }

  const std::string state = std::string(kRootOwnFileFolder);
  const bool state_existed = fs::exists(state);
  {
    const KeptFile log(state + "/VORLANE.LOG"), run_log(state + "/VORLANE.RUN");
    testing::BinaryRun run;
    run.binary = bin + "/vorlane";
    run.args = {"DEBUG"};
    run.env = {{"VORLANE_DRIVE_C", bbs.Host("c")}, {"FBB", "C:\\FBB"}, {"HOME", bbs.Host("home")}};
    run.cwd = bbs.dir().path();
    const auto result = testing::RunVorlaneBinary(run);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(bin)) entries += entry.path().filename() != "vorlane";
    EXPECT_EQ(entries, 0u) << "nothing but the program in " << bin;
    EXPECT_TRUE(fs::exists(state + "/VORLANE.LOG")) << "root's debug log";
    EXPECT_TRUE(fs::exists(state + "/VORLANE.RUN")) << "root's run log";
    EXPECT_FALSE(fs::exists(bbs.Host("home/.local"))) << "root's files are not in a home folder";
  }
  if (!state_existed) fs::remove_all(state);
}

}  // namespace
}  // namespace vorlane
