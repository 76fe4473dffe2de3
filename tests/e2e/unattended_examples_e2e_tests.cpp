// The examples for unattended runs as their hosts run them: the systemd
// unit and timer as systemd-analyze judges them, and the cron line as cron
// starts it (no terminal, a near-empty environment, the user's home as the
// start folder, standard output thrown away and standard error mailed).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/installation.h"
#include "support/tmux_pane.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using testing::Installation;
using testing::ShellQuoted;

std::string Example(const std::string& relative) {
  std::ifstream in(std::string(VORLANE_SOURCE_DIR) + "/examples/" + relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
}

// A shell command's exit code and what it printed (both streams).
std::pair<int, std::string> Shell(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(UnattendedExamples, TheSystemdUnitAndTimerVerify) {
  if (Shell("command -v systemd-analyze").first != 0) GTEST_SKIP() << "systemd-analyze is not installed";
  Installation place;
  std::string unit = Example("systemd/vorlane.service");
  // The program where this build has it; everything else as shipped.
  Replace(unit, "/usr/local/bin/vorlane", VORLANE_BINARY);
  place.dir().WriteFile("units/vorlane.service", unit);
  place.dir().WriteFile("units/vorlane.timer", Example("systemd/vorlane.timer"));
  const auto [code, output] =
      Shell("systemd-analyze verify --man=no " + ShellQuoted(place.Host("units/vorlane.service")) + " " +
            ShellQuoted(place.Host("units/vorlane.timer")));
  EXPECT_EQ(code, 0) << output;
  EXPECT_EQ(output, "") << "no unknown key, no bad setting";
  for (const char* line : {"LogsDirectory=vorlane", "SuccessExitStatus=75", "NoNewPrivileges=yes",
                           "ProtectSystem=strict", "PrivateTmp=yes", "ProtectHome=yes"}) {
    EXPECT_NE(unit.find(std::string("\n") + line + "\n"), std::string::npos) << line;
  }
}

TEST(UnattendedExamples, TheCronLineRunsAsCronRunsIt) {
  Installation bbs;
  bbs.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\YAPP\\", "PA3SYS");
  bbs.Config("C:\\YAPP\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description", "Y");
  bbs.Labels("c/FBB/SYSTEM", {{"A:\\A.TXT", "A"}, {"A:\\B.TXT", "B"}, {"A:\\C.TXT", "C"}, {"A:\\D.TXT", "D"}});
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT"}) bbs.File(std::string("c/YAPP/") + name, name);
  bbs.Folder("d");
  bbs.Folder("home");

  // The crontab's one line that is no comment: its command after the five time fields.
  std::istringstream lines(Example("cron/vorlane"));
  std::string command;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string field;
    for (int i = 0; i < 5; ++i) fields >> field;
    std::getline(fields, command);
  }
  ASSERT_FALSE(command.empty());
  Replace(command, "/usr/local/bin/vorlane", VORLANE_BINARY);
  Replace(command, "/srv/bbs", bbs.dir().path());
  Replace(command, "/run/lock/vorlane.lock", bbs.Host("vorlane.lock"));

  // A user's run log goes to the state folder in its home. Root's would go
  // to /var/log/vorlane, which the machine shares: there the line gets a
  // log folder of the test's own.
  std::string run_log = bbs.Host("home/.local/state/vorlane/VORLANE.RUN");
  if (geteuid() == 0) {
    Replace(command, " --quiet", " --quiet --log-dir " + ShellQuoted(bbs.Host("logs")));
    run_log = bbs.Host("logs/VORLANE.RUN");
  }

  const std::string cron = "cd " + ShellQuoted(bbs.Host("home")) + " && env -i HOME=" + ShellQuoted(bbs.Host("home")) +
                           " LOGNAME=bbs SHELL=/bin/sh PATH=/usr/bin:/bin /bin/sh -c " + ShellQuoted(command) +
                           " </dev/null";
  const auto [code, mailed] = Shell(cron);
  EXPECT_EQ(code, 0) << mailed;
  EXPECT_EQ(mailed, "") << "what cron would mail";
  EXPECT_TRUE(bbs.dir().Exists("c/YAPP/ALLFILES.TXT"));
  ASSERT_TRUE(fs::exists(run_log));
  std::ifstream in(run_log, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(" exit=0 "), std::string::npos) << "the run's line";
}

}  // namespace
}  // namespace vorlane
