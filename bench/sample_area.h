#pragma once
// A copy of the sample installation (examples/bbs) in a folder of its own,
// removed with it: drive C: holds FBB in C:\FBB with its labels in
// C:\FBB\SYSTEM and YAPP drive A: at C:\YAPP\; drive D: holds YAPP drive
// B: at D:\PUB\.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::bench {

class SampleArea {
 public:
  // Copied to folder (made; it must not exist yet).
  explicit SampleArea(std::filesystem::path folder);
  ~SampleArea();
  SampleArea(const SampleArea&) = delete;
  SampleArea& operator=(const SampleArea&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path Dat() const { return root_ / "c/FBB/SYSTEM/YAPPLBL.DAT"; }

  // The state before a run: the sample's label file, no old or new file, no
  // lists, no backups.
  void Reset() const;
  // The sample's VORLANE.CFG with settings after it ("Name = value" lines
  // with CR LF; none for the sample's own file).
  void Configure(std::string_view settings) const;
  // FBB, the drives and no display in this process's environment.
  void Activate() const;
  // work_floor's command line for this installation.
  std::vector<std::string> FloorCommand(const std::string& floor_binary) const;

 private:
  std::filesystem::path root_;
  std::string labels_, config_;
};

}  // namespace vorlane::bench
