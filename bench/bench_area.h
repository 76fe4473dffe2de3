#pragma once
// The benchmark's BBS installation, generated from a fixed seed in a folder
// of its own (removed with it unless kept): two YAPP drives, a table of
// directories to list (roots, labelled folders, unlabelled ones, labelled
// folders a level further down), files of every kind the run describes
// (archives with real ZIP, LZH, ARJ, ARC, PAK and ZOO headers, GIF pictures,
// plain files of sizes but no contents) and a label file of 15000 labels in
// random order, some of them stale.
//
// Drive C: holds FBB in C:\FBB and YAPP drive A: at C:\YAPP\; drive D:
// holds YAPP drive B: at D:\PUB\.

#include <filesystem>
#include <string>
#include <string_view>

namespace vorlane::bench {

struct AreaShape {
  int files = 20000;
  int directories_per_drive = 60;  // one level below each root
  int unlabelled_per_drive = 4;    // the last ones of each drive
  int second_level_per_drive = 4;  // labelled, below the first ones

  int listed_directories() const { return 2 * (directories_per_drive + second_level_per_drive) + 2; }
  int labelled_directories() const {
    return 2 * (directories_per_drive - unlabelled_per_drive + second_level_per_drive);
  }
  // Labels of existing files: as many as 15000 labels leave beside the
  // folders' and the stale ones, and never more than nine files in ten.
  int labelled_files() const;
  // Labels of gone files, duplicates, gone folders, drive roots and paths
  // that climb out: what the sort drops.
  int stale_labels() const;
  // The records the label file holds after a run that appends new labels
  // up to the limit of the listing pass.
  int labels_after_run() const;
};

inline constexpr int kAreaLabels = 15000;
inline constexpr int kNewLabelLimit = 14900;

class Area {
 public:
  // Generated at folder (made; it must not exist yet).
  Area(const AreaShape& shape, std::filesystem::path folder);
  ~Area();
  Area(const Area&) = delete;
  Area& operator=(const Area&) = delete;

  const AreaShape& shape() const { return shape_; }
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path Dat() const { return root_ / "c/FBB/YAPPLBL.DAT"; }
  std::filesystem::path List() const { return root_ / "c/YAPP/ALLFILES.TXT"; }
  std::filesystem::path YappA() const { return root_ / "c/YAPP"; }
  std::filesystem::path YappB() const { return root_ / "d/PUB"; }
  // The host folder of the first labelled folder of drive A:.
  std::filesystem::path FirstFolder() const { return first_folder_; }

  // The state before a run: the generated label file, no old or new file,
  // no list.
  void Reset() const;
  // VORLANE.CFG with its four values and then settings (lines
  // "Name = value" with CR LF; none for the classic file).
  void Configure(std::string_view settings) const;
  // FBB, the drives and no display in this process's environment, so that
  // the run and every child see this installation.
  void Activate() const;
  // Left on the disk at the end (for strace, perf and comparisons by hand).
  void Keep() { keep_ = true; }

 private:
  AreaShape shape_;
  std::filesystem::path root_;
  std::filesystem::path first_folder_;
  std::string pristine_labels_;
  bool keep_ = false;
};

}  // namespace vorlane::bench
