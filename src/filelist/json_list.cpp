#include "filelist/json_list.h"

#include "filelist/extra_text.h"
#include "run/run.h"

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
  if (cp437.find_first_of("\"\\") != std::string_view::npos) {
    out += JsonString(ListTextAsUtf8(cp437));
    return;
  }
  out += '"';
  AppendListTextAsUtf8(out, cp437);
  out += '"';
}

class JsonList final : public ListConsumer {
 public:
  explicit JsonList(TextFile& file) : out_(file) {}

  void Start(Run& run) override {
    const RunState& state = run.state;
    out_.Write("{\n  " + Field("format", "\"vorlane-file-list\"") + ",\n  " + NumberField("version", 1) + ",\n  " +
               TextField("bbs", state.BbsCall) + ",\n  " + TextField("sysop", state.SysopCall) + ",\n  " +
               Field("created", JsonString(IsoFromListTexts(state.DateText, state.TimeText))) +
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
    line_ += std::to_string(file.size);
    line_ += ", \"date\": \"";
    line_ += IsoDateTime(file.date);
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

  void ListEnd(uint32_t directories, int64_t files, int64_t bytes) override {
    out_.Write(std::string(directories_ == 0 ? "]" : "\n  ]") + ",\n  \"totals\": {" +
               NumberField("directories", directories) + ", " + NumberField("files", files) + ", " +
               NumberField("bytes", bytes) + "}\n}\n");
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

std::unique_ptr<ListConsumer> MakeJsonList(TextFile& file) { return std::make_unique<JsonList>(file); }

}  // namespace vorlane
