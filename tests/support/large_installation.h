#pragma once
// A large BBS installation of the benchmark's shape, generated in a folder
// of its own for whole runs that must be repeated many times (the kill
// sweep): two YAPP drives, 130 directories to list (2 roots, 120 labelled,
// 8 unlabelled), a given number of files (some of them real ZIP, LZH, ARJ
// archives and GIF pictures, the rest of sizes without contents) and a label
// file of 15000 records in random order, 400 of them stale (files and
// folders that are gone, labels given twice, a drive's own root, paths that
// climb out). Made from a fixed seed: every copy is the same.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "support/run_binary.h"

namespace vorlane::testing {

class LargeInstallation {
 public:
  static constexpr int kLabels = 15000;
  static constexpr int kStaleLabels = 400;

  // Generates the installation below root (root/c and root/d, drives C: and
  // D:; FBB is C:\FBB, the labels in C:\FBB\SYSTEM, the list
  // C:\YAPP\ALLFILES.TXT inside a listed directory, new labels on).
  LargeInstallation(std::string root, int files);

  // The state before a first run: the generated label file alone in its
  // folder (no YAPPLBL.OLD, YAPPLBL.NEW or backups), no list, no log.
  void Reset() const;

  const std::string& root() const { return root_; }
  std::string Host(const std::string& relative) const { return root_ + "/" + relative; }
  // The generated YAPPLBL.DAT.
  const std::string& labels() const { return labels_; }

  // A headless run of binary on the installation (TZ=UTC, started in root),
  // with the extra environment; killed after two minutes.
  BinaryRun Run(const std::string& binary, std::vector<std::pair<std::string, std::string>> extra_env = {}) const;

 private:
  std::string root_;
  std::string labels_;
};

}  // namespace vorlane::testing
