// The new files where the users read, on the sample installation: the
// bulletin in FBB's import file, read back by FBB's import rules, posted
// once per file; the Atom feed read by a real feed parser.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "support/linux_fbb_installation.h"
#include "support/run_binary.h"
#include "support/sample_run.h"

namespace vorlane {
namespace {

using testing::SamplePlace;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(VORLANE_SOURCE_DIR) + "/tests/e2e/fixtures/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void AddSettings(const SamplePlace& place, const std::string& lines) {
  std::ofstream(place.Host("c/FBB/VORLANE.CFG"), std::ios::app | std::ios::binary) << lines;
}

// A file uploaded by hand, with the date its upload gave it.
void Upload(const SamplePlace& place, const std::string& relative, const std::string& bytes) {
  std::ofstream(place.Host(relative), std::ios::binary) << bytes;
  const utimbuf times{852076800, 852076800};  // 01-01-1997 00:00 UTC
  utime(place.Host(relative).c_str(), &times);
}

// One message of an import file as FBB's import reads it (mbl_impo.c): a
// line starting "S" and a type letter, a blank, the addressee (at most six
// characters), "@" and the route (at most 31); the title on the next line;
// the text up to a line starting "/EX". FBB reads lines of at most 79
// characters (fgets of 80); a longer one would be split into two.
struct ImportedMessage {
  char type = 0;
  std::string to, route, title;
  std::vector<std::string> text;
};

std::vector<ImportedMessage> ReadAsFbbImports(const std::string& file, std::string line_end) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < file.size()) {
    const size_t end = file.find(line_end, at);
    EXPECT_NE(end, std::string::npos) << "every line ends in its line end";
    if (end == std::string::npos) break;
    lines.push_back(file.substr(at, end - at));
    at = end + line_end.size();
  }
  std::vector<ImportedMessage> messages;
  for (size_t i = 0; i < lines.size(); ++i) {
    for (char c : lines[i]) EXPECT_TRUE(c >= ' ' && c <= '~') << "plain ASCII: " << lines[i];
    EXPECT_LE(lines[i].size(), 79u) << lines[i];
    const std::string& s = lines[i];
    if (s.empty() || (s[0] != 'S' && s[0] != 's') || (s.size() > 2 && s[1] != ' ' && s[2] != ' ')) continue;
    ImportedMessage message;
    message.type = s[1];
    std::smatch m;
    EXPECT_TRUE(std::regex_match(s, m, std::regex("S[BP] ([A-Z0-9]{1,6})(?: @ ([A-Z0-9.-]{1,31}))?"))) << s;
    message.to = m[1];
    message.route = m[2];
    if (++i >= lines.size()) break;
    message.title = lines[i];
    bool ended = false;
    while (++i < lines.size()) {
      if (lines[i].substr(0, 3) == "/EX" || lines[i].substr(0, 3) == "/ex") {
        ended = true;
        break;
      }
      EXPECT_LE(lines[i].size(), 79u) << lines[i];
      message.text.push_back(lines[i]);
    }
    EXPECT_TRUE(ended) << "every message ends in /EX";
    messages.push_back(message);
  }
  return messages;
}

std::string Masked(const std::string& text) {
  return std::regex_replace(text, std::regex("\\d\\d-\\d\\d-20\\d\\d"), "<date>");
}

class NewFilesBulletinEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    place_.FreshCopy();
    AddSettings(place_, "NewFilesBulletin = ALL@WW\r\nMailIn = C:\\FBB\\MAIL.IN\r\n");
  }
  std::string MailIn() const { return place_.Read("c/FBB/MAIL.IN").value_or(""); }
  // FBB imports the file and deletes it.
  void FbbImports() const { std::remove(place_.Host("c/FBB/MAIL.IN").c_str()); }
  SamplePlace place_;
};

TEST_F(NewFilesBulletinEndToEnd, TwoNewFilesOnceEachAndNothingOnANightWithoutNewFiles) {
  // The first night labels the sample's files: all of them are new.
  auto result = place_.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const auto first = ReadAsFbbImports(MailIn(), "\r\n");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].type, 'B');
  EXPECT_EQ(first[0].to, "ALL");
  EXPECT_EQ(first[0].route, "WW");
  FbbImports();

  // Two uploads, one of them with a long name.
  Upload(place_, "c/YAPP/HAM/QSLCARD.ZIP", std::string(2048, 'q'));
  Upload(place_, "c/YAPP/HAM/a-very-long-name-for-the-antenna-tuner-of-the-club.txt", "tuner\r\n");
  result = place_.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string bulletin = MailIn();
  EXPECT_EQ(Masked(bulletin), Fixture("new-files-bulletin.txt"));
  const auto second = ReadAsFbbImports(bulletin, "\r\n");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_LE(second[0].title.size(), 60u);
  EXPECT_TRUE(std::regex_match(second[0].title, std::regex("New files on PI8ZEB: 2 files, \\d\\d-\\d\\d-\\d{4}")))
      << second[0].title;
  FbbImports();

  // No new files: nothing is posted, and no lock is left.
  result = place_.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_FALSE(place_.Read("c/FBB/MAIL.IN").has_value());
  EXPECT_FALSE(place_.Read("c/FBB/MAIL.lck").has_value());
}

TEST_F(NewFilesBulletinEndToEnd, ABulletinThatCannotBePostedIsAWarningAndComesTheNextNight) {
  // The import file's folder is not there tonight: the write fails.
  AddSettings(place_, "MailIn = C:\\FBB\\IN\\MAIL.IN\r\n");
  auto result = place_.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("vorlane: warning: NewFilesBulletin: "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(": no bulletin posted\n"), std::string::npos) << result.err;
  EXPECT_TRUE(place_.Read("c/YAPP/ALLFILES.TXT").has_value()) << "the list is written all the same";
  ASSERT_EQ(mkdir(place_.Host("c/FBB/IN").c_str(), 0777), 0);
  result = place_.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const auto messages = ReadAsFbbImports(place_.Read("c/FBB/IN/MAIL.IN").value_or(""), "\r\n");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_GT(messages[0].text.size(), 20u) << "the files of the night before";
}

TEST_F(NewFilesBulletinEndToEnd, TheCheckSaysWhereItWouldGo) {
  testing::BinaryRun check;
  check.args = {"--check"};
  check.env = {{"VORLANE_DRIVE_C", place_.Host("c")}, {"VORLANE_DRIVE_D", place_.Host("d")}, {"FBB", "C:\\FBB"}};
  const auto result = testing::RunVorlaneBinary(check);
  EXPECT_NE(result.out.find("\nNew-files bulletin: to ALL@WW through " + place_.Host("c/FBB/MAIL.IN") +
                            ", with the files of the last 7 days (no bulletin posted yet); none when no file is "
                            "new\n"),
            std::string::npos)
      << result.out;
  EXPECT_FALSE(place_.Read("c/FBB/MAIL.IN").has_value()) << "a check posts nothing";
}

// On the Linux FBB the bulletin goes to the import file of fbb.conf, in
// LF lines, as its own tools write there.
TEST(NewFilesBulletinLinuxFbb, ToTheImportFileOfFbbConfInLfLines) {
  testing::LinuxFbbInstallation bbs(168);
  std::ofstream(bbs.Host("etc/ax25/fbb/VORLANE.CFG"), std::ios::app | std::ios::binary)
      << "NewFilesBulletin = FILES@EU\n";
  std::ofstream(bbs.Host("var/ax25/fbb/fbbdos/yapp/qslcard.zip"), std::ios::binary) << "qsl";  // an upload
  const auto result = bbs.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string mail = bbs.dir().ReadFile("var/ax25/fbb/mail/mail.in");
  EXPECT_EQ(mail.find('\r'), std::string::npos) << mail;
  const auto messages = ReadAsFbbImports(mail, "\n");
  ASSERT_EQ(messages.size(), 1u) << mail;
  EXPECT_EQ(messages[0].to, "FILES");
  EXPECT_EQ(messages[0].route, "EU");
  EXPECT_TRUE(messages[0].title.starts_with("New files on F6FBB")) << messages[0].title;
}

// The feed, read by python3-feedparser and held to Atom's required
// elements; its ids the same the next night.
TEST(NewFilesFeedEndToEnd, AValidAtomFeedWithIdsThatStay) {
  // Debian's own python, where its python3-feedparser is (a python of
  // another installation first on PATH would not have it).
  const std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
  if (std::system((python + " -c 'import feedparser' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "python3-feedparser is not installed (tools/install-deps.sh test)";
  }
  SamplePlace place;
  place.FreshCopy();
  AddSettings(place, "NewFilesFeed = C:\\YAPP\\NEWFILES.XML\r\nHtmlList = C:\\YAPP\\FILES.HTM\r\n");
  ASSERT_EQ(place.Run().exit_code, 0);
  const std::string feed = place.Read("c/YAPP/NEWFILES.XML").value_or("");
  const std::string script = place.dir().Path("check_feed.py");
  std::ofstream(script) << R"(import sys, feedparser
import xml.etree.ElementTree as ET
d = feedparser.parse(sys.argv[1])
assert not d.bozo, d.bozo_exception
assert d.version == "atom10", d.version
A = "{http://www.w3.org/2005/Atom}"
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == A + "feed"
for name in ("id", "title", "updated"):
    assert root.find(A + name) is not None, name
assert root.find(A + "author/" + A + "name") is not None
assert len(d.entries) > 0
for e in root.findall(A + "entry"):
    for name in ("id", "title", "updated"):
        assert e.find(A + name) is not None, name
    assert e.find(A + "content") is not None or e.find(A + "link[@rel='alternate']") is not None
ids = [e.id for e in d.entries]
assert len(set(ids)) == len(ids), "ids are unique"
for e in d.entries:
    assert e.link.startswith("FILES.HTM#dir-"), e.link
print("\n".join(ids))
)";
  const std::string ids_file = place.dir().Path("ids");
  const std::string command = python + " " + script + " " + place.Host("c/YAPP/NEWFILES.XML") + " > " + ids_file;
  ASSERT_EQ(std::system(command.c_str()), 0) << feed;
  const std::string ids = testing::ReadHostFile(ids_file).value_or("");
  EXPECT_FALSE(ids.empty());

  // The next night: the same labels, the same ids.
  ASSERT_EQ(place.Run().exit_code, 0);
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(testing::ReadHostFile(ids_file).value_or(""), ids);
}

}  // namespace
}  // namespace vorlane
