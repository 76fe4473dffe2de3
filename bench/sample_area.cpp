/*
 * Keeps a private copy of a sample tree on disk and returns it to a known state between runs. The
 * constructor copies the tree, then holds the label file and the configuration in memory. Reset
 * and Configure write from those strings, so nothing an earlier run or call left in either file
 * carries over.
 */
#include "sample_area.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace vorlane::bench {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

}  // namespace

SampleArea::SampleArea(fs::path folder) : root_(std::move(folder)) {
  // False means the folder already existed; stopping here keeps the destructor's remove_all from
  // deleting a folder this object did not make.
  if (!fs::create_directory(root_)) std::abort();
  fs::copy(VORLANE_SAMPLE_DIR, root_, fs::copy_options::recursive);
  labels_ = ReadFile(Dat());
  config_ = ReadFile(root_ / "c/FBB/VORLANE.CFG");
  Reset();
}

SampleArea::~SampleArea() { fs::remove_all(root_); }

void SampleArea::Reset() const {
  // Removing a file that is not there is no error, so this also works before the first run.
  for (const char* name : {"YAPPLBL.OLD", "YAPPLBL.NEW"}) fs::remove(root_ / "c/FBB/SYSTEM" / name);
  for (const fs::directory_entry& entry : fs::directory_iterator(root_ / "c/FBB/SYSTEM")) {
    if (entry.path().filename().string().starts_with(".")) fs::remove_all(entry.path());
  }
  fs::remove(root_ / "c/YAPP/ALLFILES.TXT");
  WriteFile(Dat(), labels_);
}

void SampleArea::Configure(std::string_view settings) const {
  std::string config = config_;
  // Without this, a last line "A = 1" and a setting "B = 2" would join as "A = 1B = 2".
  if (!config.empty() && config.back() != '\n') config += "\r\n";
  config += settings;
  WriteFile(root_ / "c/FBB/VORLANE.CFG", config);
}

void SampleArea::Activate() const {
  setenv("FBB", "C:\\FBB", 1);
  setenv("VORLANE_DRIVE_C", (root_ / "c").c_str(), 1);
  setenv("VORLANE_DRIVE_D", (root_ / "d").c_str(), 1);
  setenv("VORLANE_DISPLAY", "none", 1);
}

std::vector<std::string> SampleArea::FloorCommand(const std::string& floor_binary) const {
  // The list goes directly under the root, outside both drive folders, so it is not among the
  // files listed.
  return {floor_binary,
          Dat().string(),
          (root_ / "c/FBB/SYSTEM/YAPPLBL.FLR").string(),
          (root_ / "FLOOR.TXT").string(),
          "A=" + (root_ / "c/YAPP").string(),
          "B=" + (root_ / "d/PUB").string()};
}

}  // namespace vorlane::bench
