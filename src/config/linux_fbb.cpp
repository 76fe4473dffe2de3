#include "config/linux_fbb.h"

#include "platform/cp437.h"

namespace vorlane {
namespace {

constexpr size_t kCallLength = 39;  // the Linux FBB's room for its call and route
constexpr size_t kSysopLength = 6;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A call as the Linux FBB copies it: up to the first control character or
// `limit` characters, upper-cased. Trailing blanks, which an editor leaves
// unseen, are dropped first.
std::string CallText(std::string_view value, size_t limit) {
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  std::string call;
  for (char c : value) {
    if (call.size() == limit || (static_cast<unsigned char>(c) < ' ' || c == '\x7F')) break;
    call += AsciiUpper(c);
  }
  return call;
}

// A folder without its trailing slashes ("/" stays).
std::string Folder(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

// Whether `folder` is `path` or a folder above it, compared as the Linux
// FBB compares them: the text, without regard to case.
bool HoldsPath(std::string_view folder, std::string_view path) {
  std::string a(folder);
  std::string b(path);
  if (a.back() != '/') a += '/';
  if (b.back() != '/') b += '/';
  if (b.size() < a.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

class Taker {
 public:
  Taker(const FbbConf& conf, std::string_view path, std::string& error) : conf_(conf), path_(path), error_(error) {}

  // The value of a key that must be there; false (and the error) when not.
  bool Take(std::string_view key, std::string_view name, FbbConfValue& out) {
    const FbbConfLine* line = conf_.Find(key);
    if (line == nullptr) {
      error_ = std::string(path_) + ": no " + std::string(name) +
               " line: the Linux FBB would take the default built into it, which differs from build to build " +
               "(fbbgetconf " + std::string(name) + " prints it); write it into the file";
      return false;
    }
    out = FbbConfValue{line->value, line->line};
    return true;
  }

  bool Fail(std::string_view name, const FbbConfValue& value, std::string_view why) {
    error_ = std::string(path_) + " line " + std::to_string(value.line) + ": " + std::string(name) + " = " +
             value.text + ": " + std::string(why);
    return false;
  }

  // A folder that must be an absolute host path.
  bool Absolute(std::string_view name, const FbbConfValue& value) {
    if (value.text.empty()) return Fail(name, value, "empty");
    if (value.text.front() != '/') return Fail(name, value, "not an absolute path (one starting with /)");
    return true;
  }

 private:
  const FbbConf& conf_;
  std::string_view path_;
  std::string& error_;
};

bool IsFbbDosSeparator(char c) { return c == ' ' || c == ',' || c == '\t'; }

// The drives as the Linux FBB splits the list: on runs of blanks, commas
// and tabs, the first eight words; a word starting with "*" is no drive.
bool SplitDrives(Taker& taker, LinuxFbbConfig& config) {
  std::string_view rest = config.fbbdos.text;
  int drive = 0;
  bool any = false;
  while (drive < kFbbDosDrives) {
    while (!rest.empty() && IsFbbDosSeparator(rest.front())) rest.remove_prefix(1);
    if (rest.empty()) break;
    size_t end = 0;
    while (end < rest.size() && !IsFbbDosSeparator(rest[end])) ++end;
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    if (word.front() != '*') {
      const std::string letter(1, static_cast<char>('A' + drive));
      if (word.front() != '/') {
        return taker.Fail("fbbdos", config.fbbdos,
                          "the folder of drive " + letter + ": (" + std::string(word) + ") is no absolute path");
      }
      config.drives[static_cast<size_t>(drive)] = Folder(word);
      any = true;
    }
    ++drive;
  }
  if (!any) return taker.Fail("fbbdos", config.fbbdos, "names no folder (every drive is *)");
  return true;
}

// The drive the YAPP folder lies on: the first whose folder holds it, as the
// Linux FBB finds the drive of a file it labels.
bool PlaceYapp(Taker& taker, LinuxFbbConfig& config) {
  const std::string yapp = Folder(config.yapp.text);
  for (int drive = 0; drive < kFbbDosDrives; ++drive) {
    const std::string& folder = config.drives[static_cast<size_t>(drive)];
    if (folder.empty() || !HoldsPath(folder, yapp)) continue;
    config.yapp_drive = drive;
    config.yapp_below = yapp.size() > folder.size() ? Folder(yapp.substr(folder == "/" ? 1 : folder.size() + 1)) : "";
    return true;
  }
  return taker.Fail("yapp", config.yapp, "lies in none of the fbbdos folders: the Linux FBB labels no file there");
}

}  // namespace

std::optional<LinuxFbbConfig> TakeLinuxFbbConfig(const FbbConf& conf, std::string_view conf_path, std::string& error) {
  LinuxFbbConfig config;
  config.conf_path = std::string(conf_path);
  const size_t slash = conf_path.rfind('/');
  config.conf_folder = slash == std::string_view::npos ? "." : Folder(conf_path.substr(0, slash + 1));
  Taker taker(conf, conf_path, error);
  if (!taker.Take("callsign", "callsign", config.callsign) || !taker.Take("sysop", "sysop", config.sysop) ||
      !taker.Take("data", "data", config.data) || !taker.Take("fbbdos", "fbbdos", config.fbbdos) ||
      !taker.Take("yapp", "yapp", config.yapp)) {
    return std::nullopt;
  }
  // The import file only matters to what reports to the sysop.
  if (const FbbConfLine* line = conf.Find("import")) config.import = FbbConfValue{line->value, line->line};

  config.callsign.text = CallText(config.callsign.text, kCallLength);
  if (!config.callsign.text.empty() && config.callsign.text.back() == '.') config.callsign.text.pop_back();
  if (config.callsign.text.empty()) {
    taker.Fail("callsign", config.callsign, "empty");
    return std::nullopt;
  }
  config.sysop.text = CallText(config.sysop.text, kSysopLength);
  if (config.sysop.text.empty()) {
    taker.Fail("sysop", config.sysop, "empty");
    return std::nullopt;
  }
  if (!taker.Absolute("data", config.data) || !taker.Absolute("yapp", config.yapp) || !SplitDrives(taker, config) ||
      !PlaceYapp(taker, config)) {
    return std::nullopt;
  }
  config.data.text = Folder(config.data.text);
  config.yapp.text = Folder(config.yapp.text);
  return config;
}

}  // namespace vorlane
