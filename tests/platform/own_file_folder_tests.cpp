#include "platform/own_file_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vorlane::testing {
namespace {

// The rule of the own files' place: the sysop's choice, then the build tree,
// then root's folder, then the user's state folder. An installed program
// (no marker) never gets its own folder, whoever runs it.
TEST(OwnFileFolderTest, ChosenFolderThenBuildTreeThenRootThenTheStateFolder) {
  struct Case {
    const char* what;
    OwnFileFacts facts;
    std::optional<std::string> folder;
  };
  const Case cases[] = {
      {"the sysop's choice wins", {"/srv/logs", true, true, "/var/state", "/home/sysop"}, "/srv/logs"},
      {"also for an installed program", {"/srv/logs", false, false, "", "/home/sysop"}, "/srv/logs"},
      {"a build tree: beside the program", {"", true, false, "", "/home/sysop"}, ""},
      {"a build tree run by root", {"", true, true, "", "/root"}, ""},
      {"installed, run by root", {"", false, true, "/root/.state", "/root"}, "/var/log/vorlane"},
      {"installed, run by a user", {"", false, false, "", "/home/sysop"}, "/home/sysop/.local/state/vorlane"},
      {"with XDG_STATE_HOME", {"", false, false, "/var/state", "/home/sysop"}, "/var/state/vorlane"},
      {"a relative XDG_STATE_HOME is ignored",
       {"", false, false, "state", "/home/sysop"},
       "/home/sysop/.local/state/vorlane"},
      {"no home known: nowhere", {"", false, false, "", ""}, std::nullopt},
      {"a relative home is none", {"", false, false, "", "home"}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseOwnFileFolder(c.facts), c.folder) << c.what;
}

TEST(OwnFileFolderTest, TheFactsOfTheHost) {
  TempDir dir;
  ScopedEnv log_dir("VORLANE_LOG_DIR", "/srv/logs");
  ScopedEnv state("XDG_STATE_HOME", "/var/state");
  ScopedEnv home("HOME", "/home/sysop");
  OwnFileFacts facts = OwnFileFacts::FromHost(dir.path());
  EXPECT_EQ(facts.log_dir, "/srv/logs");
  EXPECT_EQ(facts.state_home, "/var/state");
  EXPECT_EQ(facts.home, "/home/sysop");
  EXPECT_EQ(facts.root, geteuid() == 0);
  EXPECT_FALSE(facts.build_tree);
  dir.MakeDir(".vorlane-build-tree");
  EXPECT_FALSE(OwnFileFacts::FromHost(dir.path()).build_tree) << "a folder of that name is no marker";
  TempDir build;
  build.WriteFile(".vorlane-build-tree", "");
  EXPECT_TRUE(OwnFileFacts::FromHost(build.path()).build_tree);
  ScopedEnv no_home("HOME", std::nullopt);
  EXPECT_FALSE(OwnFileFacts::FromHost(dir.path()).home.empty()) << "the password file's home";
}

}  // namespace
}  // namespace vorlane::testing
