// libFuzzer target: any bytes as a DOS path, with a drive letter or without
// one, on two machines: one started inside drive C: (C: is the current
// drive, its current directory C:\PUB), one started in a folder outside every
// drive (the unnamed current drive). Resolving never fails hard, and what a
// path names always lies on its drive: inside drive C:'s folder, or inside
// the folder the machine was started in. The only ways out are the links a
// sysop put on the drive (a folder link like a mount, a file link), which
// reading follows; the program's own folder and everything else beside the
// drives stay out of reach.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_folder.h"
#include "platform/dos/drives.h"

namespace {

bool Inside(const std::string& path, const std::string& root) { return path == root || path.rfind(root + "/", 0) == 0; }

struct Tree {
  Tree() : folder("path") {
    // The real path: what a resolved path names is compared with it.
    char* real = realpath(folder.path().c_str(), nullptr);
    if (real == nullptr) abort();
    base = real;
    free(real);
    root = base + "/c";
    start = base + "/start";
    for (const char* dir : {"/c", "/c/PUB", "/c/PUB/Long Directory", "/c/.hidden", "/outside", "/mount", "/start",
                            "/start/SUB", "/bin"}) {
      mkdir((base + dir).c_str(), 0755);
    }
    std::ofstream(root + "/PUB/readme.txt") << "x";
    std::ofstream(root + "/caf\xC3\xA9.txt") << "x";
    std::ofstream(root + "/.hidden/inside.txt") << "x";
    std::ofstream(base + "/outside/secret.txt") << "x";
    std::ofstream(base + "/mount/inner.txt") << "x";
    std::ofstream(base + "/start/HERE.TXT") << "x";
    std::ofstream(base + "/bin/VORLANE.LOG") << "x";
    std::filesystem::create_directory_symlink(base + "/mount", root + "/MOUNT");
    std::filesystem::create_symlink(base + "/outside/secret.txt", root + "/LINK.TXT");
    std::filesystem::create_symlink(base + "/nowhere", root + "/DANGLING");
    drives.Map('C', root);

    // Each machine's current drive is fixed by where it starts.
    std::filesystem::current_path(root + "/PUB");
    on_drive = std::make_unique<vorlane::PathResolver>(drives);
    on_drive->CurrentDriveRoot();
    std::filesystem::current_path(start);
    outside = std::make_unique<vorlane::PathResolver>(drives);
    outside->CurrentDriveRoot();
    // Nothing may depend on the process's directory from here on.
    std::filesystem::current_path("/");
  }

  // Where something that exists may really lie: on a drive, or behind one of
  // the sysop's links.
  bool Reachable(const std::string& real) const {
    return Inside(real, root) || Inside(real, start) || Inside(real, base + "/mount") ||
           real == base + "/outside/secret.txt";
  }

  vorlane::fuzzing::FuzzFolder folder;  // removed with the tree
  std::string base, root, start;
  vorlane::DriveMap drives;
  std::unique_ptr<vorlane::PathResolver> on_drive, outside;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Tree tree;
  if (size == 0) return 0;
  // The first byte picks the machine and whether "C:" goes in front.
  const uint8_t mode = data[0] & 3;
  vorlane::PathResolver& resolver = (mode & 2) ? *tree.outside : *tree.on_drive;
  std::string path = (mode & 1) ? "C:" : "";
  path.append(reinterpret_cast<const char*>(data + 1), size - 1);

  vorlane::ResolvedPath resolved;
  if (resolver.Resolve(path, resolved) != vorlane::DosError::None) return 0;
  const std::string& host = resolved.host_path;
  if (host.empty()) {
    if (resolved.exists || resolved.can_create) abort();
    return 0;
  }
  // The drive the path is on: the one its letter names (C: is the only one
  // mapped), else the machine's current drive.
  const std::string_view cut = std::string_view(path).substr(0, path.find('\0'));
  const bool lettered =
      cut.size() >= 2 && cut[1] == ':' && ((cut[0] >= 'A' && cut[0] <= 'Z') || (cut[0] >= 'a' && cut[0] <= 'z'));
  if (lettered && cut[0] != 'C' && cut[0] != 'c') abort();
  const bool on_c = lettered || !(mode & 2);
  const std::string& drive_root = on_c ? tree.root : tree.start;
  if (resolved.drive != (on_c ? 3 : 0)) abort();
  if (!Inside(host, drive_root)) abort();
  // Below the root, only names the host listed: no ".", "..", empty parts
  // or NUL bytes.
  std::string_view below = std::string_view(host).substr(drive_root.size());
  while (!below.empty()) {
    below.remove_prefix(1);  // the slash
    const size_t slash = below.find('/');
    const std::string_view part = below.substr(0, slash);
    if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string_view::npos) {
      abort();
    }
    below = slash == std::string_view::npos ? std::string_view() : below.substr(slash);
  }
  if (resolved.exists) {
    char* real = realpath(host.c_str(), nullptr);
    const bool reachable = real != nullptr && tree.Reachable(real);
    free(real);
    if (!reachable) abort();
  }
  return 0;
}
