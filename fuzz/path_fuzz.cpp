// libFuzzer target: any bytes as a DOS path on drive C:. Resolving never
// fails hard, and a drive path never lands outside the drive's folder.

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/dos/drives.h"

namespace {

struct Tree {
  Tree() {
    char name[] = "/tmp/vorlane-path-fuzz-XXXXXX";
    base = mkdtemp(name);
    char* real = realpath(base.c_str(), nullptr);
    base = real;
    free(real);
    root = base + "/c";
    for (const char* dir : {"/c", "/c/PUB", "/c/PUB/Long Directory", "/c/.hidden", "/outside"}) {
      mkdir((base + dir).c_str(), 0755);
    }
    std::ofstream(root + "/PUB/readme.txt") << "x";
    std::ofstream(root + "/caf\xC3\xA9.txt") << "x";
    std::ofstream(base + "/outside/secret.txt") << "x";
    drives.Map('C', root);
  }
  std::string base, root;
  vorlane::DriveMap drives;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Tree tree;
  static vorlane::PathResolver resolver(tree.drives);
  std::string path = "C:";
  path.append(reinterpret_cast<const char*>(data), size);
  vorlane::ResolvedPath resolved;
  if (resolver.Resolve(path, resolved) == vorlane::DosError::None) {
    const std::string& host = resolved.host_path;
    if (host != tree.root && host.rfind(tree.root + "/", 0) != 0) abort();
    // What exists must really lie on the drive (a name still to be created,
    // such as "outside..", may look like anything).
    if (resolved.exists) {
      char* real = realpath(host.c_str(), nullptr);
      const bool inside = real != nullptr && (std::string(real) == tree.root || std::string(real).rfind(tree.root + "/", 0) == 0);
      free(real);
      if (!inside) abort();
    }
  }
  return 0;
}
