// The layers of docs/architecture.md are a rule, not a picture: a source file
// includes headers of its own layer and of the layers below it, never of a
// layer above. The layer drawing is read from the note itself, so the rule
// and the note cannot drift apart.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = VORLANE_SOURCE_DIR;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The drawing under "## Layers": bands of folders from the top down, parted
// by lines of box-drawing rules. Folder ("src/run") -> its band (0 = top).
std::map<std::string, int> LayerBands() {
  const std::string doc = ReadFile(kSource / "docs" / "architecture.md");
  const size_t section = doc.find("## Layers");
  const size_t start = doc.find("```", section);
  const size_t end = doc.find("```", start + 3);
  std::map<std::string, int> bands;
  if (section == std::string::npos || start == std::string::npos || end == std::string::npos) return bands;
  std::istringstream lines(doc.substr(start + 3, end - start - 3));
  const std::regex folder(R"(\bsrc/[a-z_]+)");
  int band = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("\u2500\u2500\u2500") != std::string::npos) {
      ++band;
      continue;
    }
    for (auto it = std::sregex_iterator(line.begin(), line.end(), folder); it != std::sregex_iterator(); ++it) {
      bands.emplace(it->str(), band);
    }
  }
  return bands;
}

// The band of a path below src ("run/run.h", "src/run/run.h"): that of its
// first folder.
std::optional<int> BandOf(const std::map<std::string, int>& bands, std::string path) {
  if (!path.starts_with("src/")) path = "src/" + path;
  const size_t slash = path.find('/', 4);
  const auto found = bands.find(path.substr(0, slash));
  if (found == bands.end()) return std::nullopt;
  return found->second;
}

struct Include {
  std::string file;  // the including file, "src/run/run.h"
  int line;
  std::string header;  // as written, "config/settings.h"
};

std::vector<Include> SourceIncludes() {
  std::vector<Include> includes;
  const std::regex directive(R"re(^\s*#\s*include\s+"([^"]+)")re");
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      std::smatch m;
      if (std::regex_search(line, m, directive)) {
        includes.push_back({fs::relative(entry.path(), kSource).string(), number, m[1]});
      }
    }
  }
  return includes;
}

TEST(IncludeRuleTest, TheLayerDrawingNamesEveryFolderOfSrc) {
  const auto bands = LayerBands();
  ASSERT_GE(bands.size(), 4u) << "docs/architecture.md has no layer drawing";
  for (const auto& entry : fs::directory_iterator(kSource / "src")) {
    if (!entry.is_directory()) continue;
    const std::string folder = fs::relative(entry.path(), kSource).string();
    EXPECT_TRUE(bands.count(folder)) << folder << " is in no layer";
  }
}

TEST(IncludeRuleTest, NoFileIncludesALayerAboveItsOwn) {
  const auto bands = LayerBands();
  ASSERT_FALSE(bands.empty()) << "docs/architecture.md has no layer drawing";
  const std::vector<Include> includes = SourceIncludes();
  ASSERT_GT(includes.size(), 100u);
  for (const Include& include : includes) {
    const std::optional<int> own = BandOf(bands, include.file);
    const std::optional<int> theirs = BandOf(bands, include.header);
    ASSERT_TRUE(own.has_value()) << include.file << " lies in no layer";
    EXPECT_TRUE(theirs.has_value()) << include.file << ":" << include.line << " includes \"" << include.header
                                    << "\", which lies in no layer";
    if (!theirs) continue;
    EXPECT_GE(*theirs, *own) << include.file << ":" << include.line << " includes \"" << include.header
                             << "\" from a layer above its own";
  }
}

}  // namespace
