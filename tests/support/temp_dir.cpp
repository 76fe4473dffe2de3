#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace vorlane::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "vorlane-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  // Resolve symlinks (a /tmp that is a link) so host paths compare as the
  // code under test sees them after realpath.
  path_ = fs::canonical(pattern).string();
}

TempDir::~TempDir() {
  // Tests make files read-only; give the owner write permission back so
  // everything can be removed, also when not running as root.
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

std::string TempDir::Path(std::string_view relative) const { return path_ + "/" + std::string(relative); }

std::string TempDir::WriteFile(std::string_view relative, std::string_view bytes) const {
  const std::string full = Path(relative);
  fs::create_directories(fs::path(full).parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << full;
  return full;
}

std::string TempDir::ReadFile(std::string_view relative) const {
  const std::string full = Path(relative);
  std::ifstream in(full, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << full;
    return {};
  }
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string TempDir::MakeDir(std::string_view relative) const {
  const std::string full = Path(relative);
  fs::create_directories(full);
  return full;
}

bool TempDir::Exists(std::string_view relative) const {
  struct stat st;
  return lstat(Path(relative).c_str(), &st) == 0;
}

}  // namespace vorlane::testing
