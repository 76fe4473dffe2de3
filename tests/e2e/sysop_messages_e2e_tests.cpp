// The messages a new sysop meets while setting an installation up: each
// names what to change (the variable or option, its value, what is wrong
// with it) and shows host paths written plainly.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/installation.h"

namespace vorlane {
namespace {

using testing::Installation;
using testing::LabelSpec;

const std::vector<LabelSpec> kLabels = {
    {"A:\\ARC.TXT", "Arc"}, {"A:\\BIG.TXT", "Big"}, {"A:\\MID.TXT", "Mid"}, {"A:\\ZOO.TXT", "Zoo"}};

void Fill(const Installation& bbs) {
  bbs.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\YAPP\\", "PA3SYS");
  bbs.Config("C:\\YAPP\\ALLFILES.TXT", "C:\\FBB\\FOOTER.TXT", "No description", "Y");
  bbs.Labels("c/FBB/SYSTEM", kLabels);
  for (const char* name : {"ZOO.TXT", "ARC.TXT", "MID.TXT", "BIG.TXT"}) bbs.File(std::string("c/YAPP/") + name, name);
}

TEST(SysopMessages, EachMistakeOfTheEnvironmentNamesItsFix) {
  struct Case {
    const char* what;
    // The variables, with "{}" for the installation's folder.
    std::vector<std::pair<std::string, std::string>> env;
    int exit_code;
    std::string err;  // with "{}" for the installation's folder
  };
  const Case cases[] = {
      {"a drive variable whose folder is missing",
       {{"VORLANE_DRIVE_C", "{}/cc"}},
       1,
       "vorlane: reading the configuration: C:\\FBB\\VORLANE.CFG (drive C: is VORLANE_DRIVE_C={}/cc, which does not "
       "exist): No such file or directory\n"},
      {"a drive variable that names a file",
       {{"VORLANE_DRIVE_C", "{}/c/FBB/INIT.SRV"}},
       1,
       "vorlane: reading the configuration: C:\\FBB\\VORLANE.CFG (drive C: is VORLANE_DRIVE_C={}/c/FBB/INIT.SRV, "
       "which is not a folder): Not a directory\n"},
      {"a relative drive variable",
       {{"VORLANE_DRIVE_C", "c"}},
       0,
       "vorlane: warning: VORLANE_DRIVE_C=c is a relative folder: taken as {}/c (from the folder the run started in; "
       "give the full path for cron)\n"},
      {"a drive variable written loosely", {{"VORLANE_DRIVE_C", "{}/./c//"}}, 0, ""},
      {"FBB as a host path",
       {{"FBB", "{}/c/FBB"}},
       0,
       "vorlane: warning: FBB={}/c/FBB is a host path; FBB names a DOS path: taken as C:\\FBB\n"},
      {"FBB as a host path on no drive",
       {{"FBB", "/srv/fbb"}},
       1,
       "vorlane: warning: FBB=/srv/fbb is a host path on no drive; FBB names a DOS path, such as C:\\FBB\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Installation bbs;
    Fill(bbs);
    auto place = [&](std::string text) {
      for (size_t at; (at = text.find("{}")) != std::string::npos;) text.replace(at, 2, bbs.dir().path());
      return text;
    };
    std::vector<std::pair<std::string, std::string>> env;
    for (const auto& [name, value] : c.env) env.emplace_back(name, place(value));
    const auto result = bbs.Run({}, VORLANE_BINARY, env);
    EXPECT_EQ(result.exit_code, c.exit_code);
    if (c.exit_code == 0) {
      EXPECT_EQ(result.err, place(c.err));
    } else {
      EXPECT_TRUE(result.err.starts_with(place(c.err)) || result.err.ends_with(place(c.err))) << result.err;
    }
  }
}

}  // namespace
}  // namespace vorlane
