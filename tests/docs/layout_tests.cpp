// The folder table of docs/architecture.md is the map a newcomer reads first:
// it must name every source folder, and for the emulated PC every file in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = VORLANE_SOURCE_DIR;

// Folder -> the names in backticks in its "Holds" cell.
std::map<std::string, std::set<std::string>> FolderTable() {
  std::ifstream in(kSource / "docs" / "architecture.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  const size_t start = doc.find("## Folders");
  std::map<std::string, std::set<std::string>> table;
  std::istringstream lines(doc.substr(start == std::string::npos ? doc.size() : start));
  const std::regex row(R"(^\| `([^`]+)` \| (.*) \|$)");
  const std::regex name("`([^`]+)`");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, row)) continue;
    std::set<std::string>& names = table[m[1]];
    const std::string holds = m[2];
    for (auto it = std::sregex_iterator(holds.begin(), holds.end(), name); it != std::sregex_iterator(); ++it) {
      names.insert((*it)[1]);
    }
  }
  return table;
}

std::set<std::string> SubFolders(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_directory()) out.insert(fs::relative(entry.path(), kSource).string());
  }
  return out;
}

std::set<std::string> SourceStems(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) out.insert(entry.path().stem().string());
  }
  return out;
}

TEST(LayoutTest, FolderTableNamesEverySourceFolder) {
  const auto table = FolderTable();
  ASSERT_FALSE(table.empty()) << "docs/architecture.md has no folder table";
  std::set<std::string> folders = SubFolders(kSource / "src");
  for (const std::string& platform : SubFolders(kSource / "src" / "platform")) folders.insert(platform);
  for (const std::string& folder : folders) EXPECT_TRUE(table.count(folder)) << folder << " has no row";
  for (const auto& [folder, names] : table) {
    EXPECT_TRUE(fs::is_directory(kSource / folder)) << folder << " is in the table but not in the tree";
  }
}

TEST(LayoutTest, EmulatedPcRowsNameExactlyTheFilesOfTheirFolder) {
  const auto table = FolderTable();
  std::set<std::string> folders = SubFolders(kSource / "src" / "platform");
  folders.insert("src/platform");
  for (const std::string& folder : folders) {
    auto row = table.find(folder);
    if (row == table.end()) continue;  // reported by the test above
    EXPECT_EQ(row->second, SourceStems(kSource / folder)) << "the row of " << folder;
  }
}

}  // namespace
