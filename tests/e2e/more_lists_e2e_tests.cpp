// Whole runs with the lists beside the main one: the new files of the last
// days, the UTF-8 twin, the JSON document, plain-ASCII frames, and what a run
// does with a list it cannot create or write. The web page in a browser is
// in html_list_browser_e2e_tests.cpp.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/cp437.h"
#include "support/installation.h"
#include "support/list_reader.h"
#include "support/sample_run.h"

namespace vorlane {
namespace {

using testing::Installation;
using testing::LabelSpec;
using testing::MaskList;
using testing::SamplePlace;
using testing::SplitLines;

constexpr uint32_t kDay = 86400;

// An expected list of tests/e2e/fixtures: its UTF-8 text as CP437 with CR LF.
std::string ExpectedList(const std::string& name) {
  std::ifstream in(std::string(VORLANE_SOURCE_DIR) + "/tests/e2e/fixtures/" + name + ".txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string out;
  for (const std::string& line : SplitLines(text.str(), "\n")) {
    const auto cp437 = Utf8ToCp437(line);
    EXPECT_TRUE(cp437.has_value()) << line;
    out += cp437.value_or(line) + "\r\n";
  }
  return out;
}

// The sample's VORLANE.CFG with these lines after its four values.
void AddSettings(const SamplePlace& place, const std::string& lines) {
  std::ofstream(place.Host("c/FBB/VORLANE.CFG"), std::ios::app | std::ios::binary) << lines;
}

// The host files of a folder, relative to it, with their bytes.
// Every file below folder by its relative name; a label backup's name (the
// second of its run) is masked, so two runs compare whatever their seconds.
std::map<std::string, std::string> FilesUnder(const std::string& folder) {
  static const std::regex kBackupName("YAPPLBL-[0-9]{8}-[0-9]{6}-[0-9]{2}\\.DAT$");
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = std::filesystem::relative(entry.path(), folder).string();
    files[std::regex_replace(name, kBackupName, "YAPPLBL-<stamp>.DAT")] =
        testing::ReadHostFile(entry.path().string()).value_or("");
  }
  return files;
}

// Four labels made 1, 6, 8 and 400 days before the run, in two directories,
// a directory whose only label is old, and a file without a label that the
// run labels itself: the seven-day window keeps the first two and that one.
TEST(MoreListsEndToEnd, NewFilesOfTheLastSevenDays) {
  Installation bbs;
  bbs.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\FBB\\YAPP\\", "PA3SYS");
  bbs.dir().WriteFile("c/FBB/VORLANE.CFG",
                      "C:\\FBB\\ALLFILES.TXT\r\nC:\\FBB\\FOOTER.TXT\r\nNo description\r\nY\r\n"
                      "NewFilesList = C:\\FBB\\NEWFILES.TXT\r\n");
  bbs.File("c/FBB/FOOTER.TXT", "73 de PA3SYS\r\n");
  const uint32_t now = static_cast<uint32_t>(std::time(nullptr));  // TZ=UTC: the local clock of the run
  bbs.Labels("c/FBB/SYSTEM", {{"A:\\UTIL\\ONE.ZIP", "A day old", 0, now - 1 * kDay},
                              {"A:\\UTIL\\SIX.ZIP", "Six days old", 0, now - 6 * kDay},
                              {"A:\\UTIL\\EIGHT.ZIP", "Eight days old", 0, now - 8 * kDay},
                              {"A:\\GAMES\\OLD.ZIP", "Old as the hills", 0, now - 400 * kDay},
                              {"A:\\GAMES", "Games", 0, now - 400 * kDay},
                              {"A:\\UTIL", "Utilities", 0, now - 400 * kDay}});
  bbs.File("c/FBB/YAPP/UTIL/ONE.ZIP", std::string(1000, 'o'), 2026, 1, 2);
  bbs.File("c/FBB/YAPP/UTIL/SIX.ZIP", std::string(6000, 's'), 2026, 1, 3);
  bbs.File("c/FBB/YAPP/UTIL/EIGHT.ZIP", std::string(8, 'e'), 2026, 1, 4);
  bbs.File("c/FBB/YAPP/GAMES/OLD.ZIP", std::string(400, 'g'), 2025, 1, 1);
  bbs.File("c/FBB/YAPP/DOCS/FRESH.TXT", "uploaded by hand\r\n", 2026, 1, 5);

  const auto result = bbs.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::string listed = bbs.dir().ReadFile("c/FBB/NEWFILES.TXT");
  EXPECT_EQ(MaskList(listed), MaskList(ExpectedList("new_files")));
  // The header's stamp is the main list's.
  const std::string main_list = bbs.dir().ReadFile("c/FBB/ALLFILES.TXT");
  EXPECT_EQ(SplitLines(listed, "\r\n")[3], SplitLines(main_list, "\r\n")[3]);
}

// Without new labels the run makes no label, so a file without one has no
// date to count from and is no new file; the window is the setting's.
TEST(MoreListsEndToEnd, NewFilesWithoutNewLabelsAndAWiderWindow) {
  Installation bbs;
  bbs.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\FBB\\YAPP\\", "PA3SYS");
  bbs.dir().WriteFile("c/FBB/VORLANE.CFG",
                      "C:\\FBB\\ALLFILES.TXT\r\nC:\\FBB\\FOOTER.TXT\r\nNo description\r\nN\r\n"
                      "NewFilesList = C:\\FBB\\NEWFILES.TXT\r\nNewFilesDays = 10\r\n");
  const uint32_t now = static_cast<uint32_t>(std::time(nullptr));
  bbs.Labels("c/FBB/SYSTEM", {{"A:\\A.ZIP", "Eight days old", 0, now - 8 * kDay},
                              {"A:\\B.ZIP", "Eleven days old", 0, now - 11 * kDay},
                              {"A:\\C.ZIP", "In a week from now", 0, now + 7 * kDay},
                              {"A:\\D.ZIP", "Made in 1970", 0, 0}});
  for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP", "D.ZIP", "E.TXT"}) {
    bbs.File(std::string("c/FBB/YAPP/") + name, "x");
  }
  const auto result = bbs.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string listed = bbs.dir().ReadFile("c/FBB/NEWFILES.TXT");
  std::vector<std::string> names;
  std::smatch m;
  for (const std::string& line : SplitLines(listed, "\r\n")) {
    if (std::regex_match(line, m, std::regex(" +([A-Z]\\.[A-Z]{3}) +1 .*"))) names.push_back(m[1]);
  }
  EXPECT_EQ(names, std::vector<std::string>{"A.ZIP"});
  EXPECT_NE(listed.find("   Directories: 1\r\n   Files      : 1\r\n   Bytes      : 1\r\n"), std::string::npos);
}

// The sample with every list on, the twins in a listed directory: the
// UTF-8 twin is the main list decoded line for line, the JSON document is
// valid against the schema and holds the main list's files, each list's
// own line in the text lists shows its final size, and every name appears
// in the main list.
TEST(MoreListsEndToEnd, SampleWithEveryListOn) {
  SamplePlace place;
  place.FreshCopy();
  AddSettings(place,
              "NewFilesList = C:\\YAPP\\NEWFILES.TXT\r\nUtf8List = C:\\YAPP\\ALLFILES.UTF\r\n"
              "HtmlList = C:\\YAPP\\ALLFILES.HTM\r\nJsonList = C:\\YAPP\\ALLFILES.JSN\r\n");
  const auto result = place.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string main_list = place.Read("c/YAPP/ALLFILES.TXT").value_or("");
  const std::string twin = place.Read("c/YAPP/ALLFILES.UTF").value_or("");
  ASSERT_FALSE(main_list.empty());
  EXPECT_EQ(twin.find('\r'), std::string::npos);
  ASSERT_TRUE(IsValidUtf8(twin));
  const std::vector<std::string> lines = SplitLines(main_list, "\r\n"), twin_lines = SplitLines(twin, "\n");
  ASSERT_EQ(twin_lines.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(twin_lines[i], Cp437ToUtf8(lines[i])) << "line " << i + 1;

  // Each list written into the listed directory shows its final size, in
  // every text list.
  const std::map<std::string, std::string> root = FilesUnder(place.Host("c/YAPP"));
  for (const char* name : {"ALLFILES.TXT", "ALLFILES.UTF", "ALLFILES.HTM", "ALLFILES.JSN", "NEWFILES.TXT"}) {
    const std::string size = std::to_string(root.at(name).size());
    const std::regex own(std::string(" ") + name + " +" + size + " [0-9-]{10} ");
    EXPECT_TRUE(std::regex_search(main_list, own)) << name;
    EXPECT_TRUE(std::regex_search(twin, own)) << name;
  }

  // The JSON document: valid against the schema, and its files are the
  // main list's file lines, in order.
  const std::string json_path = place.Host("c/YAPP/ALLFILES.JSN");
  if (std::system("python3 -c 'import jsonschema' 2>/dev/null") != 0) {
    GTEST_SKIP() << "python3-jsonschema is not installed (tools/install-deps.sh test)";
  }
  const std::string check =
      "python3 -c '"
      "import json, sys, jsonschema\n"
      "schema = json.load(open(sys.argv[1]))\n"
      "jsonschema.Draft202012Validator.check_schema(schema)\n"
      "document = json.load(open(sys.argv[2], encoding=\"utf-8\"))\n"
      "jsonschema.Draft202012Validator(schema).validate(document)\n"
      "for d in document[\"directories\"]:\n"
      "  for f in d[\"files\"]:\n"
      "    print(f[\"name\"], f[\"size\"], f[\"date\"][8:10] + \"-\" + f[\"date\"][5:7] + \"-\" + "
      "f[\"date\"][0:4], f[\"description\"], f[\"source\"])\n"
      "' " +
      std::string(VORLANE_SOURCE_DIR) + "/docs/file-list.schema.json " + json_path + " > " +
      place.dir().Path("json_files.txt") + " 2>&1";
  ASSERT_EQ(std::system(check.c_str()), 0) << testing::ReadHostFile(place.dir().Path("json_files.txt")).value_or("");
  std::vector<std::string> from_json = SplitLines(place.dir().ReadFile("json_files.txt"), "\n"), from_list;
  std::smatch m;
  for (const std::string& line : lines) {
    if (std::regex_match(line, m, std::regex(" +([^ ]{1,12}) +([0-9]+) ([0-9-]{10}) (.*)"))) {
      from_list.push_back(
          Cp437ToUtf8(std::string(m[1]) + " " + std::string(m[2]) + " " + std::string(m[3]) + " " + std::string(m[4])));
    }
  }
  ASSERT_EQ(from_json.size(), from_list.size());
  std::set<std::string> sources;
  // The document has the walk's values: the lists this run writes show
  // the size they had then, 0, where the text lists were patched.
  const std::regex written_now("(ALLFILES\\.(TXT|UTF|HTM|JSN)|NEWFILES\\.TXT) [0-9]+ ");
  for (size_t i = 0; i < from_list.size(); ++i) {
    const std::string json_line = from_json[i];
    if (std::regex_search(from_list[i], written_now)) {
      from_list[i] = std::regex_replace(from_list[i], std::regex("^([^ ]+) [0-9]+ "), "$1 0 ");
    }
    const size_t last_blank = json_line.rfind(' ');
    EXPECT_EQ(json_line.substr(0, last_blank), from_list[i]) << i;
    sources.insert(json_line.substr(last_blank + 1));
  }
  // The sample has labelled files and files this run describes.
  EXPECT_EQ(sources, (std::set<std::string>{"generated", "label"}));
}

// Plain frames: the list has the classic list's lines, each as long, the
// same bytes wherever the classic list has no frame or shade, and no byte
// above 7Fh but in the texts of labels, descriptions and the footer.
TEST(MoreListsEndToEnd, AsciiFramesKeepEveryColumn) {
  SamplePlace place;
  place.FreshCopy();
  ASSERT_EQ(place.Run().exit_code, 0);
  const std::string classic = MaskList(place.Read("c/YAPP/ALLFILES.TXT").value_or(""));
  place.FreshCopy();
  AddSettings(place, "AsciiFrames = Y\r\nNewFilesList = C:\\FBB\\NEWFILES.TXT\r\n");
  const auto result = place.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string ascii = MaskList(place.Read("c/YAPP/ALLFILES.TXT").value_or(""));
  const std::vector<std::string> classic_lines = SplitLines(classic, "\r\n"), ascii_lines = SplitLines(ascii, "\r\n");
  ASSERT_EQ(ascii_lines.size(), classic_lines.size());
  const std::string frame_bytes = "\xC9\xBB\xC8\xBC\xCD\xBA\xC4\xDB\xB2\xB1\xB0\xE1";
  size_t replaced = 0;
  bool in_footer = false;
  for (size_t i = 0; i < ascii_lines.size(); ++i) {
    const std::string& a = ascii_lines[i];
    const std::string& c = classic_lines[i];
    ASSERT_EQ(a.size(), c.size()) << "line " << i + 1;
    // The texts that are data: a file line's description, a head's path
    // and label, the sysop's footer after the trailer.
    const bool file_line = std::regex_match(c, std::regex(" +[^ ]{1,12} +[0-9]+ [0-9-]{10} .*"));
    const bool head_text = c.find("Directory: ") != std::string::npos || c.find("DirLabel :") != std::string::npos;
    for (size_t k = 0; k < a.size(); ++k) {
      const bool data = in_footer || (file_line && k >= 35) || (head_text && k >= 19 && k < 72);
      if (static_cast<uint8_t>(a[k]) > 0x7F) {
        EXPECT_TRUE(data) << "line " << i + 1 << " column " << k + 1;
      }
      if (a[k] != c[k]) {
        ++replaced;
        EXPECT_NE(frame_bytes.find(c[k]), std::string::npos) << "line " << i + 1 << " column " << k + 1;
        EXPECT_NE(std::string("+-|=#b").find(a[k]), std::string::npos) << "line " << i + 1 << " column " << k + 1;
      }
    }
    if (a.find("descriptions come from the labels") != std::string::npos) in_footer = true;
  }
  EXPECT_GT(replaced, 100u);
  // The new files' list is drawn the same way.
  const std::string new_files = place.Read("c/FBB/NEWFILES.TXT").value_or("");
  ASSERT_FALSE(new_files.empty());
  EXPECT_NE(new_files.find(" +=========="), std::string::npos);
  EXPECT_EQ(new_files.find('\xCD'), std::string::npos);
}

// Everything is off by default, and an empty path is off too: the same
// list and labels as the four values alone, no warning, no other file.
TEST(MoreListsEndToEnd, EmptyPathsWriteNothing) {
  SamplePlace place;
  place.FreshCopy();
  ASSERT_EQ(place.Run().exit_code, 0);
  std::map<std::string, std::string> classic = FilesUnder(place.Host(""));
  place.FreshCopy();
  AddSettings(place, "NewFilesList =\r\nUtf8List=\r\nHtmlList =   \r\nJsonList =\r\nAsciiFrames = N\r\n");
  const auto result = place.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err.find("warning"), std::string::npos) << result.err;
  std::map<std::string, std::string> with_settings = FilesUnder(place.Host(""));
  ASSERT_EQ(with_settings.size(), classic.size());
  for (auto& [name, bytes] : classic) {
    ASSERT_TRUE(with_settings.count(name)) << name;
    // The new labels' Created stamps are the minute of each run.
    if (name.ends_with("ALLFILES.TXT")) {
      EXPECT_EQ(MaskList(with_settings[name]), MaskList(bytes));
    }
    if (name.ends_with("YAPPLBL.DAT")) {
      EXPECT_EQ(with_settings[name].size(), bytes.size());
    }
  }
}

// A list that names the main list's file or another list's, a file the
// run reads or keeps, or a folder that is not there, is a warning; the main
// list is whole.
TEST(MoreListsEndToEnd, ListsThatCannotBeWrittenAreWarnings) {
  SamplePlace place;
  place.FreshCopy();
  ASSERT_EQ(place.Run().exit_code, 0);
  const std::string classic = MaskList(place.Read("c/YAPP/ALLFILES.TXT").value_or(""));

  place.FreshCopy();
  AddSettings(place,
              "Utf8List = c:\\yapp\\allfiles.txt\r\nHtmlList = C:\\NOWHERE\\LIST.HTM\r\n"
              "JsonList = C:\\FBB\\LIST.JSN\r\nNewFilesList = C:\\FBB\\LIST.JSN\r\n");
  auto result = place.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("Utf8List c:\\yapp\\allfiles.txt names a list written already: it is not written"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("HtmlList C:\\NOWHERE\\LIST.HTM cannot be created (DOS error 3): it is not written"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("JsonList C:\\FBB\\LIST.JSN names a list written already"), std::string::npos)
      << result.err;
  EXPECT_EQ(MaskList(place.Read("c/YAPP/ALLFILES.TXT").value_or("")), classic);
  EXPECT_EQ(place.Read("c/FBB/FOOTER.TXT"),
            testing::ReadHostFile(std::string(VORLANE_SOURCE_DIR) + "/examples/bbs/c/FBB/FOOTER.TXT"));
  // The first setting of a path is the one written: the new files.
  EXPECT_NE(place.Read("c/FBB/LIST.JSN").value_or("").find("Vorlane V2.0"), std::string::npos);

  // Lists over files the run reads or keeps: the label file, the footer.
  place.FreshCopy();
  AddSettings(place,
              "Utf8List = C:\\FBB\\SYSTEM\\YAPPLBL.DAT\r\nHtmlList = C:\\FBB\\FOOTER.TXT\r\n"
              "JsonList = C:\\FBB\\VORLANE.CFG\r\nNewFilesList = C:\\FBB\\INIT.SRV\r\n");
  result = place.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  for (const char* kept : {"Utf8List C:\\FBB\\SYSTEM\\YAPPLBL.DAT", "HtmlList C:\\FBB\\FOOTER.TXT",
                           "JsonList C:\\FBB\\VORLANE.CFG", "NewFilesList C:\\FBB\\INIT.SRV"}) {
    EXPECT_NE(result.err.find(std::string(kept) + " names a file the run reads or keeps: it is not written"),
              std::string::npos)
        << result.err;
  }
  EXPECT_EQ(MaskList(place.Read("c/YAPP/ALLFILES.TXT").value_or("")), classic);
  for (const char* file : {"c/FBB/FOOTER.TXT", "c/FBB/INIT.SRV"}) {
    EXPECT_EQ(place.Read(file), testing::ReadHostFile(std::string(VORLANE_SOURCE_DIR) + "/examples/bbs/" + file));
  }
  EXPECT_EQ(place.Read("c/FBB/SYSTEM/YAPPLBL.DAT").value_or("").size() % 160, 0u);
}

// Each step of each list failing in turn (its creation, its first write,
// the patch of the sizes into a text list, the rename that puts it in
// place): a warning that names the list, yesterday's file left as it was,
// nothing half written beside it, and the main list whole.
TEST(MoreListsEndToEnd, AFailingStepOfAListLeavesYesterdaysFile) {
  SamplePlace place;
  place.FreshCopy();
  ASSERT_EQ(place.Run().exit_code, 0);
  const std::string classic = MaskList(place.Read("c/YAPP/ALLFILES.TXT").value_or(""));
  const std::string settings =
      "NewFilesList = C:\\FBB\\NEW.TXT\r\nUtf8List = C:\\FBB\\LIST.UTF\r\n"
      "HtmlList = C:\\FBB\\LIST.HTM\r\nJsonList = C:\\FBB\\LIST.JSN\r\n";
  const std::pair<std::string, std::string> lists[] = {
      {"NewFilesList", "NEW.TXT"}, {"Utf8List", "LIST.UTF"}, {"HtmlList", "LIST.HTM"}, {"JsonList", "LIST.JSN"}};
  auto prepare = [&] {
    place.FreshCopy();
    AddSettings(place, settings);
    for (const auto& [setting, name] : lists) std::ofstream(place.Host("c/FBB/" + name)) << "yesterday";
  };
  prepare();
  const std::string trace_path = place.dir().Path("trace");
  ASSERT_EQ(place.Run("", {{"VORLANE_FAULT_TRACE", trace_path}}).exit_code, 0);
  const std::vector<std::string> trace = SplitLines(testing::ReadHostFile(trace_path).value_or(""), "\n");
  // The number of the first operation of a kind on a file, among that kind.
  auto first = [&trace](const std::string& kind, const std::string& subject) -> size_t {
    size_t nth = 0;
    for (const std::string& line : trace) {
      if (line.rfind(kind + " ", 0) != 0) continue;
      ++nth;
      if (line.ends_with(" " + subject)) return nth;
    }
    return 0;
  };
  const struct {
    std::string kind;
    bool text_lists_only;
    std::string outcome;
  } steps[] = {{"create", false, "cannot be created (DOS error 5): it is not written"},
               {"write", false, "could not be written (DOS error 5): it is left as it was"},
               {"open", true, "could not be written (DOS error 5): it is left as it was"},
               {"rename", false, "could not take its place (DOS error 5): it is left as it was"}};
  for (const auto& step : steps) {
    for (const auto& [setting, name] : lists) {
      if (step.text_lists_only && setting != "NewFilesList" && setting != "Utf8List") continue;
      const std::string path = "C:\\FBB\\" + name;
      const size_t nth = first(step.kind, path);
      ASSERT_GT(nth, 0u) << step.kind << " " << path;
      prepare();
      const auto result = place.Run(step.kind + ":" + std::to_string(nth) + ":5");
      const std::string which = step.kind + " of " + path;
      ASSERT_EQ(result.exit_code, 0) << which << ": " << result.err;
      EXPECT_NE(result.err.find(setting + " " + path + " " + step.outcome), std::string::npos)
          << which << ": " << result.err;
      EXPECT_EQ(place.Read("c/FBB/" + name), "yesterday") << which;
      EXPECT_EQ(MaskList(place.Read("c/YAPP/ALLFILES.TXT").value_or("")), classic) << which;
      for (const auto& [other_setting, other] : lists) {
        if (other == name) continue;
        EXPECT_NE(place.Read("c/FBB/" + other).value_or("yesterday"), "yesterday") << which << ": " << other;
      }
      for (const auto& [file, bytes] : FilesUnder(place.Host("c/FBB"))) {
        EXPECT_EQ(file.find(name + "."), std::string::npos) << which << ": " << file;
      }
    }
  }
}

// A write of the main list or of the labels that finds the disk full has
// the lists beside it give way, each with its warning and yesterday's file
// left, and is tried once more: the run goes on with the main list and the
// labels whole. A list's own write that finds the disk full gives up that
// list alone.
TEST(MoreListsEndToEnd, AWriteThatFindsNoRoomHasTheOtherListsGiveWay) {
  SamplePlace place;
  place.FreshCopy();
  ASSERT_EQ(place.Run().exit_code, 0);
  const std::string classic = MaskList(place.Read("c/YAPP/ALLFILES.TXT").value_or(""));
  const std::pair<std::string, std::string> lists[] = {
      {"NewFilesList", "NEW.TXT"}, {"Utf8List", "LIST.UTF"}, {"HtmlList", "LIST.HTM"}, {"JsonList", "LIST.JSN"}};
  auto prepare = [&] {
    place.FreshCopy();
    AddSettings(place,
                "NewFilesList = C:\\FBB\\NEW.TXT\r\nUtf8List = C:\\FBB\\LIST.UTF\r\n"
                "HtmlList = C:\\FBB\\LIST.HTM\r\nJsonList = C:\\FBB\\LIST.JSN\r\n");
    for (const auto& [setting, name] : lists) std::ofstream(place.Host("c/FBB/" + name)) << "yesterday";
  };
  prepare();
  const std::string trace_path = place.dir().Path("trace");
  ASSERT_EQ(place.Run("", {{"VORLANE_FAULT_TRACE", trace_path}}).exit_code, 0);
  const size_t labels = place.Read("c/FBB/SYSTEM/YAPPLBL.DAT").value_or("").size();
  const std::vector<std::string> trace = SplitLines(testing::ReadHostFile(trace_path).value_or(""), "\n");
  auto first_write = [&trace](const std::string& subject) -> size_t {
    size_t nth = 0;
    for (const std::string& line : trace) {
      if (line.rfind("write ", 0) != 0) continue;
      ++nth;
      if (line.ends_with(" " + subject)) return nth;
    }
    return 0;
  };
  const struct {
    std::string file;
    std::string given_up;  // the one list that gives way; empty: all of them
  } cases[] = {{"C:\\YAPP\\ALLFILES.TXT", ""}, {"C:\\FBB\\SYSTEM\\YAPPLBL.DAT", ""}, {"C:\\FBB\\LIST.JSN", "LIST.JSN"}};
  for (const auto& c : cases) {
    const size_t nth = first_write(c.file);
    ASSERT_GT(nth, 0u) << c.file;
    prepare();
    const auto result = place.Run("write:" + std::to_string(nth) + ":101");
    ASSERT_EQ(result.exit_code, 0) << c.file << ": " << result.err;
    EXPECT_EQ(MaskList(place.Read("c/YAPP/ALLFILES.TXT").value_or("")), classic) << c.file;
    EXPECT_EQ(place.Read("c/FBB/SYSTEM/YAPPLBL.DAT").value_or("").size(), labels) << c.file;
    for (const auto& [setting, name] : lists) {
      const bool gives_way = c.given_up.empty() || c.given_up == name;
      const std::string warning =
          setting + " C:\\FBB\\" + name + " could not be written (DOS error 101): it is left as it was";
      EXPECT_EQ(result.err.find(warning) != std::string::npos, gives_way) << c.file << ": " << result.err;
      EXPECT_EQ(place.Read("c/FBB/" + name) == "yesterday", gives_way) << c.file << ": " << name;
    }
  }
}

// The web page's index is written before the walk, from the directory
// table; a directory outside every YAPP item of its own takes the drive
// the walk last chose, which a new label can move (here UTIL's, made under
// the first item's drive A:, where the table's order gives B:). The index
// has the heads the walk gave, as the sections and the main list do.
TEST(MoreListsEndToEnd, TheWebPagesIndexHasTheHeadsTheWalkGave) {
  Installation bbs;
  bbs.InitSrv("PI8ZEB", "C:\\FBB\\SYSTEM", "C:\\FBB\\YAPP\\,C:\\FBB\\YAPP\\UTIL\\", "PA3SYS");
  bbs.dir().WriteFile("c/FBB/VORLANE.CFG",
                      "C:\\FBB\\ALLFILES.TXT\r\nC:\\FBB\\FOOTER.TXT\r\nNo description\r\nY\r\n"
                      "HtmlList = C:\\FBB\\ALLFILES.HTM\r\n");
  bbs.File("c/FBB/FOOTER.TXT", "73 de PA3SYS\r\n");
  std::vector<LabelSpec> labels;
  for (const char* name : {"A", "B", "C", "D"}) {
    labels.push_back({std::string("A:\\") + name + ".TXT", "Label"});
    bbs.File(std::string("c/FBB/YAPP/") + name + ".TXT", "x");
  }
  bbs.Labels("c/FBB/SYSTEM", labels);
  bbs.File("c/FBB/YAPP/UTIL/NEW.TXT", "new");
  bbs.File("c/FBB/YAPP/UTIL/SUB/OLD.TXT", "old");
  const auto result = bbs.Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string list = bbs.dir().ReadFile("c/FBB/ALLFILES.TXT");
  ASSERT_NE(list.find("A:\\SUB"), std::string::npos) << list;
  const std::string page = bbs.dir().ReadFile("c/FBB/ALLFILES.HTM");
  std::vector<std::string> indexed, headed;
  const std::regex entry("<li><a href=\"#dir-[0-9]+\">([^<]*)</a></li>"),
      head("<h2><a href=\"#dir-[0-9]+\">([^<]*)</a></h2>");
  for (std::sregex_iterator it(page.begin(), page.end(), entry), end; it != end; ++it) indexed.push_back((*it)[1]);
  for (std::sregex_iterator it(page.begin(), page.end(), head), end; it != end; ++it) headed.push_back((*it)[1]);
  EXPECT_EQ(indexed, (std::vector<std::string>{"B:\\", "B:\\", "A:\\SUB"}));
  EXPECT_EQ(indexed, headed);
}

}  // namespace
}  // namespace vorlane
