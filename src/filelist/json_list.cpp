#include "filelist/json_list.h"

#include <algorithm>

#include "filelist/extra_text.h"

namespace vorlane {

std::string JsonString(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char c : utf8) {
    const auto byte = static_cast<uint8_t>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

namespace {

std::string Field(std::string_view name, std::string_view json) { return JsonString(name) + ": " + std::string(json); }
std::string TextField(std::string_view name, std::string_view cp437) {
  return Field(name, JsonString(ListTextAsUtf8(cp437)));
}
std::string NumberField(std::string_view name, int64_t number) { return Field(name, std::to_string(number)); }

// A list's CP437 text as a JSON string, appended. As UTF-8 it holds no
// control character (each has its glyph, CR, LF and ESC are blanks), so
// only a quote or a backslash needs its escape.
void AppendJsonText(std::string& out, std::string_view cp437) {
  // Compared byte by byte: a search for either (a library call for every
  // byte of the text) was a measurable part of a large list.
  if (std::any_of(cp437.begin(), cp437.end(), [](char c) { return c == '"' || c == '\\'; })) {
    out += JsonString(ListTextAsUtf8(cp437));
    return;
  }
  out += '"';
  AppendListTextAsUtf8(out, cp437);
  out += '"';
}

class JsonList final : public ListConsumer {
 public:
  explicit JsonList(ListSink& sink) : out_(sink) {}

  void Start(const ListHeader& header) override {
    out_.Write("{\n  " + Field("format", "\"vorlane-file-list\"") + ",\n  " + NumberField("version", 1) + ",\n  " +
               TextField("bbs", header.bbs) + ",\n  " + TextField("sysop", header.sysop) + ",\n  " +
               Field("created", JsonString(IsoFromListTexts(header.date_text, header.time_text))) +
               ",\n  \"directories\": [");
  }

  void Directory(const ListedDirectory& directory) override {
    out_.Write(std::string(directories_ == 0 ? "\n" : ",\n") + "    {\n      " +
               TextField("dos_path", directory.dos_path) + ",\n      " + TextField("fbb_path", directory.fbb_path) +
               ",\n      " + TextField("label", directory.label) + ",\n      \"files\": [");
    ++directories_;
    files_in_directory_ = 0;
  }

  void File(const ListedFile& file) override {
    // A line a file, built in a buffer kept from file to file.
    line_ = files_in_directory_ == 0 ? "\n" : ",\n";
    line_ += "        {\"name\": ";
    AppendJsonText(line_, file.name);
    line_ += ", \"size\": ";
    AppendNumber(line_, file.size);
    line_ += ", \"date\": \"";
    AppendIsoDateTime(line_, file.date);
    line_ += "\", \"description\": ";
    AppendJsonText(line_, file.description);
    line_ += file.from_label ? ", \"source\": \"label\"}" : ", \"source\": \"generated\"}";
    out_.Write(line_);
    ++files_in_directory_;
  }

  void DirectoryEnd(const DirectorySum& sum) override {
    out_.Write(std::string(files_in_directory_ == 0 ? "]" : "\n      ]") + ",\n      " +
               NumberField("bytes", sum.bytes) + ",\n      " + NumberField("file_count", sum.files) + ",\n      " +
               NumberField("free_bytes", sum.free_bytes) + "\n    }");
  }

  void ListEnd(const ListTotals& totals) override {
    out_.Write(std::string(directories_ == 0 ? "]" : "\n  ]") + ",\n  \"totals\": {" +
               NumberField("directories", totals.directories) + ", " + NumberField("files", totals.files) + ", " +
               NumberField("bytes", totals.bytes) + "}\n}\n");
  }

  void Finish(const std::vector<std::string>&) override { out_.Close(); }

  DosError Failure() const override { return out_.failure(); }

 private:
  ExtraText out_;
  uint32_t directories_ = 0;
  uint32_t files_in_directory_ = 0;
  std::string line_;
};

}  // namespace

std::unique_ptr<ListConsumer> MakeJsonList(ListSink& sink) { return std::make_unique<JsonList>(sink); }

}  // namespace vorlane
