#pragma once
// The files being written to take another file's place (Dos::
// CreateReplacement): which host file each stands for, so that a path to
// the target reaches the replacement and a directory search shows the
// replacement under the target's name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/drives.h"

namespace vorlane {

struct Replacement {
  std::string target;     // the host path of the file it replaces (which may not exist yet)
  std::string temporary;  // the hidden host file beside it
};

// The end of the hidden name a replacement is written under.
inline constexpr std::string_view kReplacementSuffix = ".vorlane-new";

// The hidden name a replacement of a host file is written under.
std::string ReplacementPathFor(const std::string& target);

class ReplacementTable {
 public:
  void Add(Replacement replacement);
  const Replacement* ForTarget(const std::string& target) const;
  std::optional<Replacement> Remove(const std::string& target);

  // A path resolved to a target reaches its replacement instead.
  void Redirect(ResolvedPath& resolved) const;
  // The entries of host_dir as a search shows them: a target's entry names
  // its replacement's host file; a target that does not exist yet gets an
  // entry of its own, in its place by DOS name.
  void Overlay(const std::string& host_dir, std::vector<DosName>& entries) const;
  // How many entries an overlay adds at most.
  size_t size() const { return replacements_.size(); }

  // Removes every replacement that was not committed (the end of the run).
  void DiscardAll();

 private:
  std::vector<Replacement> replacements_;
};

}  // namespace vorlane
