#include "platform/dos/drives.h"

#include <cctype>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/dos/dos_directory_cache.h"
#include "platform/dos/dos_host_paths.h"
#include "platform/dos/dos_names.h"

namespace vorlane {

DriveMap DriveMap::FromEnvironment() {
  DriveMap map;
  std::string variable = "VORLANE_DRIVE_A";
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    variable.back() = letter;
    const char* root = std::getenv(variable.c_str());
    if (root != nullptr && *root != '\0') map.Map(letter, root);
  }
  if (const char* fbb = std::getenv("FBB"); fbb != nullptr && fbb[0] != '\0' && fbb[1] == ':') {
    map.SetStartDrive(fbb[0]);
  }
  return map;
}

void DriveMap::SetStartDrive(char letter) {
  // Only the 26 ASCII letters are drive letters, whatever the host's locale.
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter >= 'A' && letter <= 'Z') start_drive_ = letter - 'A' + 1;
}

void DriveMap::Map(char letter, std::string host_root) {
  const int upper = std::toupper(static_cast<unsigned char>(letter));
  if (upper < 'A' || upper > 'Z' || host_root.empty()) return;
  while (host_root.size() > 1 && host_root.back() == '/') host_root.pop_back();
  // A relative root is taken from where the program was started, once, so
  // every host path built on it is absolute.
  if (host_root.front() != '/') {
    if (auto cwd = CurrentHostDirectory()) host_root = JoinHostPath(*cwd, host_root);
  }
  roots_[upper - 'A' + 1] = std::move(host_root);
}

const std::string* DriveMap::Root(int drive) const {
  auto it = roots_.find(drive);
  return it == roots_.end() ? nullptr : &it->second;
}

std::optional<DriveMap::Location> DriveMap::Locate(std::string_view host_path) const {
  const auto target = CanonicalHostPath(std::string(host_path));
  if (!target) return std::nullopt;

  std::optional<Location> best;
  size_t best_length = 0;
  for (const auto& [drive, root] : roots_) {
    const auto canonical_root = CanonicalHostPath(root);
    if (!canonical_root) continue;
    const std::string& r = *canonical_root;
    const bool inside = *target == r || r == "/" || (target->starts_with(r) && (*target)[r.size()] == '/');
    if (inside && (!best || r.size() > best_length)) {
      best = Location{drive, root, {}};
      best_length = r.size();
      std::string_view rest = std::string_view(*target).substr(r == "/" ? 0 : r.size());
      while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (!part.empty()) best->parts.emplace_back(part);
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
      }
    }
  }
  return best;
}

std::optional<std::string> DriveMap::DosPathForHost(std::string_view host_path) const {
  const auto location = Locate(host_path);
  if (!location) return std::nullopt;

  std::string dos_path;
  dos_path += static_cast<char>('A' + location->drive - 1);
  dos_path += ":\\";
  // Each part as the directory shows it, so the DOS form resolves back to the
  // same host file (an alias for a long name); a part DOS cannot see, or that
  // does not exist yet, is written as DOS would name it.
  std::string dir = location->root;
  bool first = true;
  HostErrorNote passed_over;  // a folder that cannot be read is named as DOS would name it
  for (const std::string& part : location->parts) {
    DirectoryListing listing;
    size_t entry = DirectoryListing::kNotFound;
    if (ReadHostDirectory(dir, listing, passed_over) == DosError::None) entry = listing.FindHostName(part);
    if (!first) dos_path += '\\';
    if (entry != DirectoryListing::kNotFound) {
      dos_path += listing.DosNameAt(entry);
    } else {
      dos_path += DosUpper(HostTextToDos(part));
    }
    first = false;
    dir = JoinHostPath(dir, part);
  }
  return dos_path;
}

}  // namespace vorlane
