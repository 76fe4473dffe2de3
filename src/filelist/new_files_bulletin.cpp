#include "filelist/new_files_bulletin.h"

#include <algorithm>

#include "filelist/extra_text.h"
#include "run/import_message.h"

namespace vorlane {
namespace {

constexpr std::string_view kStampHead = "vorlane new-files bulletin 1";
constexpr size_t kWrapIndent = 4;

std::string TwoDigits(int n) { return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)}; }

std::string Grouped(int64_t n) {
  std::string text;
  AppendGroupedNumber(text, n);
  return text;
}

std::string Count(size_t n) { return std::to_string(n) + (n == 1 ? " file" : " files"); }

class NewFilesKeeper final : public ListConsumer {
 public:
  explicit NewFilesKeeper(std::vector<NewFile>& out) : out_(out) {}
  void Start(const ListHeader&) override {}
  void Directory(const ListedDirectory& directory) override {
    dos_dir_ = directory.dos_path;
    fbb_dir_ = directory.fbb_path;
  }
  void File(const ListedFile& file) override {
    if (!file.is_new) return;
    out_.push_back({dos_dir_, fbb_dir_, std::string(file.name), file.size, file.date, std::string(file.description),
                    file.created});
  }
  void DirectoryEnd(const DirectorySum&) override {}
  void ListEnd(const ListTotals&) override {}
  void Finish(const std::vector<std::string>&) override {}
  DosError Failure() const override { return DosError::None; }

 private:
  std::vector<NewFile>& out_;
  std::string dos_dir_, fbb_dir_;
};

}  // namespace

std::unique_ptr<ListConsumer> MakeNewFilesKeeper(std::vector<NewFile>& out) {
  return std::make_unique<NewFilesKeeper>(out);
}

std::string NewFilePath(const NewFile& file) {
  std::string path = file.dos_dir;
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path + file.name;
}

std::string NewFilesBulletinText(const BulletinHead& head, const std::vector<NewFile>& files,
                                 std::string_view line_end) {
  const size_t at = head.to_route.find('@');
  const std::string s_line = at == std::string::npos
                                 ? "SB " + head.to_route
                                 : "SB " + head.to_route.substr(0, at) + " @ " + head.to_route.substr(at + 1);
  ImportMessage message(s_line, "New files on " + head.bbs_call + ": " + Count(files.size()) + ", " + head.date);
  int64_t bytes = 0;
  for (const NewFile& file : files) {
    std::string fbb_path = file.fbb_dir;
    if (!fbb_path.empty() && fbb_path.back() != '\\') fbb_path += '\\';
    message.Line(fbb_path + file.name + "  " + Grouped(file.size) + "  " + TwoDigits(file.date.day) + "-" +
                     TwoDigits(file.date.month) + "-" + std::to_string(file.date.year) + "  " + file.description,
                 kWrapIndent);
    bytes += file.size;
  }
  message.Line("");
  message.Line("Total: " + Count(files.size()) + ", " + Grouped(bytes) + " bytes.");
  return message.Text(line_end);
}

std::string BulletinStampText(const BulletinStamp& stamp) {
  std::string text = std::string(kStampHead) + "\n" + std::to_string(stamp.newest) + "\n";
  for (const std::string& path : stamp.paths) text += path + "\n";
  return text;
}

std::optional<BulletinStamp> ParseBulletinStamp(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  if (lines.size() < 2 || lines[0] != kStampHead || lines[1].empty() || lines[1].size() > 10 ||
      (lines[1].size() > 1 && lines[1][0] == '0')) {
    return std::nullopt;
  }
  uint64_t newest = 0;
  for (const char c : lines[1]) {
    if (c < '0' || c > '9') return std::nullopt;
    newest = newest * 10 + static_cast<uint64_t>(c - '0');
  }
  if (newest > UINT32_MAX) return std::nullopt;
  BulletinStamp stamp;
  stamp.newest = static_cast<uint32_t>(newest);
  for (size_t i = 2; i < lines.size(); ++i) stamp.paths.emplace_back(lines[i]);
  return stamp;
}

namespace {

bool Posted(const NewFile& file, const BulletinStamp& last) {
  if (file.created < last.newest) return true;
  if (file.created > last.newest) return false;
  return std::find(last.paths.begin(), last.paths.end(), NewFilePath(file)) != last.paths.end();
}

}  // namespace

std::vector<NewFile> NotYetPosted(const std::vector<NewFile>& files, const std::optional<BulletinStamp>& last) {
  std::vector<NewFile> fresh;
  for (const NewFile& file : files) {
    if (!last || !Posted(file, *last)) fresh.push_back(file);
  }
  return fresh;
}

BulletinStamp StampAfter(const std::vector<NewFile>& posted, const std::optional<BulletinStamp>& last) {
  BulletinStamp stamp;
  if (last) stamp = *last;
  for (const NewFile& file : posted) {
    if (file.created > stamp.newest) {
      stamp.newest = file.created;
      stamp.paths.clear();
    }
    if (file.created == stamp.newest) stamp.paths.push_back(NewFilePath(file));
  }
  return stamp;
}

}  // namespace vorlane
