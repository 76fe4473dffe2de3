#include "filelist/html_list.h"

#include <algorithm>
#include <vector>

#include "filelist/extra_text.h"
#include "filelist/list_writer.h"
#include "run/clock_text.h"

namespace vorlane {

std::string HtmlEscaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

namespace {

constexpr std::string_view kStyle =
    ":root{color-scheme:light dark}"
    "body{font-family:system-ui,sans-serif;line-height:1.4;margin:0 auto;max-width:62rem;padding:0 .75rem 2rem}"
    "h1{font-size:1.4rem;margin-bottom:.25rem}"
    "h2{font-size:1.1rem;margin:2rem 0 .25rem;overflow-wrap:anywhere}"
    "p{margin:.25rem 0}"
    "nav ul{columns:16rem;padding-left:1.2rem}"
    ".table{overflow-x:auto}"
    "table{border-collapse:collapse;width:100%}"
    "th,td{border-bottom:1px solid #8886;padding:.2rem .5rem;text-align:left;vertical-align:top}"
    // The columns by their place: a row a file carries no attribute at all.
    "td:nth-child(1),th:nth-child(1){font-family:ui-monospace,monospace;white-space:nowrap;width:9rem}"
    "td:nth-child(2),th:nth-child(2){font-variant-numeric:tabular-nums;text-align:right;white-space:nowrap;"
    "width:6rem}"
    "td:nth-child(3),th:nth-child(3){white-space:nowrap;width:6.5rem}"
    "tfoot td:nth-child(1){font-family:inherit}"
    "tfoot td{font-weight:bold}"
    "pre{overflow-x:auto;white-space:pre-wrap}"
    // A narrow screen: each file a block of its own, its name, size and date
    // on a line and its description below them, so nothing scrolls sideways.
    "@media (max-width:36rem){.table{overflow-x:visible}table,tbody,tfoot,tr{display:block}thead{display:none}"
    "tr{border-bottom:1px solid #8886;padding:.3rem 0}"
    "th,td{border:0;display:inline;padding:0 .6rem 0 0;width:auto!important}"
    "td:nth-child(1){overflow-wrap:anywhere;white-space:normal}"
    "td:nth-child(3){font-size:.85em}"
    "td:nth-child(4){display:block;overflow-wrap:anywhere;white-space:normal}"
    "tfoot td:nth-child(3){display:block}}";

std::string Text(std::string_view cp437) { return HtmlEscaped(ListTextAsUtf8(cp437)); }
// The same appended: a name or a description holds no markup character
// most of the time, and then needs no second string.
void AppendText(std::string& out, std::string_view cp437) {
  if (std::none_of(cp437.begin(), cp437.end(),
                   [](char c) { return c == '&' || c == '<' || c == '>' || c == '"' || c == '\''; })) {
    AppendListTextAsUtf8(out, cp437);
    return;
  }
  out += Text(cp437);
}
std::string Thousands(int64_t number) { return GroupThousands(std::to_string(number)); }

// The page is written as the pass goes: its head and the directories'
// index at the start, each section as its rows come, in blocks of about
// kBlockSize, so that it never holds more than one block of the page.
class HtmlList final : public ListConsumer {
 public:
  explicit HtmlList(ListSink& sink) : out_(sink) {}

  void Start(const ListHeader& header) override {
    out_.Write(HtmlHead(header));
    // The directories' index first, from the directories the page will be
    // given, so that its sections can be written as they come.
    out_.Write(HtmlIndex(header.directories));
    out_.Write("<main>\n");
    sections_.reserve(kBlockSize + kBlockSize / 8);
  }

  void Directory(const ListedDirectory& directory) override {
    const std::string id = "dir-" + std::to_string(++directories_);
    const std::string path = Text(directory.fbb_path);
    sections_ += "<section id=\"" + id + "\">\n<h2><a href=\"#" + id + "\">" + path + "</a></h2>\n";
    if (!directory.label.empty()) sections_ += "<p>" + Text(directory.label) + "</p>\n";
    sections_ +=
        "<div class=\"table\"><table>\n<thead><tr><th scope=\"col\">File</th><th scope=\"col\">Bytes</th>"
        "<th scope=\"col\">Date</th><th scope=\"col\">Description</th></tr></thead>\n<tbody>\n";
  }

  void File(const ListedFile& file) override {
    // Appended piece by piece, a row a file.
    sections_ += "<tr><td>";
    AppendText(sections_, file.name);
    sections_ += "</td><td>";
    AppendGroupedNumber(sections_, file.size);  // grouped as the totals are
    sections_ += "</td><td>";
    AppendTwoDigits(sections_, file.date.day);
    sections_ += '-';
    AppendTwoDigits(sections_, file.date.month);
    sections_ += '-';
    AppendNumber(sections_, file.date.year);
    sections_ += "</td><td>";
    AppendText(sections_, file.description);
    sections_ += "</td></tr>\n";
    WriteFullBlock();
  }

  void DirectoryEnd(const DirectorySum& sum) override {
    sections_ += "</tbody>\n<tfoot><tr><td>" + std::to_string(sum.files) + " file(s)</td><td>" + Thousands(sum.bytes) +
                 "</td><td colspan=\"2\">DiskFree: " + Thousands(sum.free_bytes) +
                 " bytes</td></tr></tfoot>\n</table></div>\n</section>\n";
    WriteFullBlock();
  }

  void ListEnd(const ListTotals& totals) override {
    totals_ = "<section id=\"totals\">\n<h2>Totals</h2>\n<p>Directories: " + std::to_string(totals.directories) +
              "</p>\n<p>Files: " + std::to_string(totals.files) + "</p>\n<p>Bytes: " + Thousands(totals.bytes) +
              "</p>\n</section>\n";
  }

  void Finish(const std::vector<std::string>& footer) override {
    out_.Write(sections_);
    sections_.clear();
    out_.Write("</main>\n" + totals_ + "<footer>\n");
    for (std::string_view line : kListTrailer) out_.Write("<p>" + Text(line) + "</p>\n");
    std::string copied;
    for (const std::string& line : footer) copied += Text(line) + "\n";
    // A line end right after <pre> is no part of its text: the one written
    // there keeps a blank first line of the footer.
    if (!copied.empty()) out_.Write("<pre>\n" + copied + "</pre>\n");
    out_.Write("</footer>\n</body>\n</html>\n");
    out_.Close();
  }

  DosError Failure() const override { return out_.failure(); }

 private:
  ExtraText out_;
  static constexpr size_t kBlockSize = 64 * 1024;
  void WriteFullBlock() {
    if (sections_.size() < kBlockSize) return;
    out_.Write(sections_);
    sections_.clear();
  }

  std::string sections_, totals_;
  uint32_t directories_ = 0;
};

}  // namespace

std::string HtmlHead(const ListHeader& header) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Files of " +
         Text(header.bbs) + "</title>\n<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n<header>\n" +
         "<h1>Files of " + Text(header.bbs) + "</h1>\n<p>" + Text(header.sysop) + " SysOp of " + Text(header.bbs) +
         "</p>\n<p>List created on <time datetime=\"" +
         HtmlEscaped(IsoFromListTexts(header.date_text, header.time_text)) + "\">" + Text(header.date_text) + " " +
         Text(header.time_text) + "</time></p>\n</header>\n";
}

std::string HtmlIndex(std::span<const ListedDirectory> directories) {
  if (directories.empty()) return {};
  std::string nav = "<nav>\n<h2>Directories</h2>\n<ul>\n";
  for (size_t k = 0; k < directories.size(); ++k) {
    nav += "<li><a href=\"#dir-";
    AppendNumber(nav, static_cast<int64_t>(k + 1));
    nav += "\">";
    AppendText(nav, directories[k].fbb_path);
    nav += "</a></li>\n";
  }
  return nav + "</ul>\n</nav>\n";
}

std::unique_ptr<ListConsumer> MakeHtmlList(ListSink& sink) { return std::make_unique<HtmlList>(sink); }

}  // namespace vorlane
