#include "platform/dos/drives.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/dos/dos_directory_cache.h"
#include "platform/dos/dos_host_paths.h"
#include "platform/dos/dos_names.h"

namespace vorlane {
namespace {

// What is wrong with a drive's folder on the host, or empty.
std::string FolderProblem(const std::string& host_root) {
  struct stat st;
  if (stat(host_root.c_str(), &st) != 0)
    return errno == ENOENT ? "does not exist" : std::string("cannot be reached: ") + std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "is not a folder";
  return {};
}

// A mapping as the sysop gave it, with the folder it was taken as when that
// differs ("VORLANE_DRIVE_C=bbs/c (/home/sysop/bbs/c)").
std::string Given(const std::string& given, const std::string& host_root) {
  if (given.empty()) return host_root;
  return given.ends_with("=" + host_root) ? given : given + " (" + host_root + ")";
}

}  // namespace

DriveMap DriveMap::FromEnvironment(const std::vector<std::pair<char, std::string>>& options,
                                   const std::optional<std::string>& fbb) {
  DriveMap map;
  std::string variable = "VORLANE_DRIVE_A";
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    variable.back() = letter;
    const char* root = std::getenv(variable.c_str());
    if (root != nullptr && *root != '\0') map.Map(letter, root, variable + "=");
  }
  for (const auto& [letter, root] : options) {
    map.Map(letter, root, std::string("--drive ") + AsciiUpper(letter) + "=");
  }
  const char* fbb_variable = std::getenv("FBB");
  const std::string fbb_path = fbb ? *fbb : fbb_variable != nullptr ? std::string(fbb_variable) : std::string();
  if (fbb_path.size() >= 2 && fbb_path[1] == ':') map.SetStartDrive(fbb_path[0]);
  return map;
}

void DriveMap::SetStartDrive(char letter) {
  // Only the 26 ASCII letters are drive letters, whatever the host's locale.
  letter = AsciiUpper(letter);
  if (letter >= 'A' && letter <= 'Z') start_drive_ = letter - 'A' + 1;
}

void DriveMap::Map(char letter, std::string host_root, std::string source) {
  const char upper = AsciiUpper(letter);
  if (upper < 'A' || upper > 'Z' || host_root.empty()) return;
  const std::string given = source.empty() ? std::string() : source + host_root;
  std::vector<std::string>& notes = notes_[upper - 'A' + 1];
  notes.clear();
  host_root = TidyHostPath(host_root);
  // A relative root is taken from where the program was started, once, so
  // every host path built on it is absolute.
  if (host_root.front() != '/') {
    if (auto cwd = CurrentHostDirectory()) host_root = JoinHostPath(*cwd, host_root);
    if (!given.empty()) {
      notes.push_back(given + " is a relative folder: taken as " + host_root +
                      " (from the folder the run started in; give the full path for cron)");
    }
  }
  roots_[upper - 'A' + 1] = std::move(host_root);
  sources_[upper - 'A' + 1] = given;
}

std::vector<std::string> DriveMap::Notes() const {
  std::vector<std::string> all;
  for (const auto& [drive, notes] : notes_) all.insert(all.end(), notes.begin(), notes.end());
  return all;
}

std::string DriveMap::UnreachableReason(int drive) const {
  const auto root = roots_.find(drive);
  if (root == roots_.end()) return {};  // the DOS error says so
  const std::string problem = FolderProblem(root->second);
  if (problem.empty()) return {};
  const auto source = sources_.find(drive);
  return std::string("drive ") + static_cast<char>('A' + drive - 1) + ": is " +
         Given(source == sources_.end() ? "" : source->second, root->second) + ", which " + problem;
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
