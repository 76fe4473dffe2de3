#include "support/sample_run.h"

#include "support/built_program.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace vorlane::testing {
namespace {

namespace fs = std::filesystem;

// The sample's own paths (examples/bbs/c/FBB/VORLANE.CFG and INIT.SRV).
const char kConfig[] = "C:\\FBB\\VORLANE.CFG";
const char kInitSrv[] = "C:\\FBB\\INIT.SRV";
const char kLabelFile[] = "C:\\FBB\\SYSTEM\\YAPPLBL.DAT";
const char kList[] = "C:\\YAPP\\ALLFILES.TXT";
const char kLog[] = "VORLANE.LOG";
const char kSquare[] = "\xE2\x96\xA0";  // the filled square, as the console shows it

// The debug log of a fault-free run cut into the pieces its calls wrote:
// "Searching for: NAME " and its verdict are two calls on one line.
std::vector<std::string> LogCalls(const std::string& log) {
  std::vector<std::string> calls;
  size_t start = 0;
  for (size_t end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = log.substr(start, end - start);
    size_t verdict = std::string::npos;
    if (line.starts_with("Searching for: ")) {
      verdict = line.find("-----> NOT found!");
      if (verdict == std::string::npos) verdict = line.find("---> Okay!");
    }
    if (verdict == std::string::npos) {
      calls.push_back(line);
    } else {
      calls.push_back(line.substr(0, verdict));
      calls.push_back(line.substr(verdict));
    }
  }
  return calls;
}

}  // namespace

std::optional<std::string> ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

SamplePlace::SamplePlace() { CopyBuiltProgram(VORLANE_FAULTY_BINARY, dir_.path(), "vorlane_faulty"); }

void SamplePlace::FreshCopy() const {
  fs::remove_all(dir_.Path("bbs"));
  fs::copy(std::string(VORLANE_SOURCE_DIR) + "/examples/bbs", dir_.Path("bbs"), fs::copy_options::recursive);
}

BinaryResult SamplePlace::Run(const std::string& fault,
                              std::vector<std::pair<std::string, std::string>> extra_env) const {
  BinaryRun run;
  run.binary = dir_.Path("vorlane_faulty");
  run.args = {"DEBUG"};
  run.env = {{"VORLANE_DRIVE_C", Host("c")}, {"VORLANE_DRIVE_D", Host("d")}, {"FBB", "C:\\FBB"}, {"TZ", "UTC"}};
  if (!fault.empty()) run.env["VORLANE_FAULT"] = fault;
  for (auto& [name, value] : extra_env) run.env[name] = value;
  run.cwd = dir_.path();
  run.timeout_seconds = 60;
  return RunVorlaneBinary(run);
}

std::string SamplePlace::ShellCommand(const std::string& fault) const {
  auto quoted = [](const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  };
  std::string command =
      "env VORLANE_DRIVE_C=" + quoted(Host("c")) + " VORLANE_DRIVE_D=" + quoted(Host("d")) + " FBB='C:\\FBB' TZ=UTC";
  if (!fault.empty()) command += " VORLANE_FAULT=" + quoted(fault);
  return command + " " + quoted(dir_.Path("vorlane_faulty")) + " DEBUG";
}

std::vector<TracedOperation> ParseTrace(const std::string& trace, const std::string& log) {
  const std::vector<std::string> calls = LogCalls(log);
  std::vector<TracedOperation> operations;
  std::map<std::pair<std::string, std::string>, size_t> of_subject;
  size_t log_opens = 0;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    const size_t first = line.find(' ');
    const size_t second = line.find(' ', first + 1);
    if (second == std::string::npos) return {};
    TracedOperation operation;
    operation.kind = line.substr(0, first);
    operation.nth = std::stoul(line.substr(first + 1, second - first - 1));
    operation.subject = line.substr(second + 1);
    operation.of_subject = ++of_subject[{operation.kind, operation.subject}];
    // Every log call opens the log first; what follows it, up to the next
    // open, is that call's.
    if (operation.subject == kLog) {
      if (operation.kind == "open") ++log_opens;
      if (log_opens > calls.size()) return {};  // the log and the trace disagree
      if (log_opens > 0) operation.log_call = calls[log_opens - 1];
    }
    operations.push_back(std::move(operation));
  }
  if (log_opens != calls.size()) return {};
  return operations;
}

std::vector<TracedOperation> SamplePlace::Trace() const {
  FreshCopy();
  const std::string trace_path = dir_.Path("trace");
  const BinaryResult result = Run("", {{"VORLANE_FAULT_TRACE", trace_path}});
  if (result.exit_code != 0) return {};
  return ParseTrace(ReadHostFile(trace_path).value_or(""), ReadHostFile(dir_.Path(kLog)).value_or(""));
}

std::optional<std::string> SamplePlace::Read(const std::string& relative) const { return ReadHostFile(Host(relative)); }

std::string SampleLabels() {
  return ReadHostFile(std::string(VORLANE_SOURCE_DIR) + "/examples/bbs/c/FBB/SYSTEM/YAPPLBL.DAT").value_or("");
}

int FaultError(const std::string& kind) {
  static const std::map<std::string, int> errors = {
      {"open", 5},          // File access denied.
      {"create", 150},      // Disk is write-protected.
      {"read", 100},        // Disk read error.
      {"write", 101},       // Disk write error.
      {"seek", 156},        // Disk seek error.
      {"close", 160},       // Device write fault.
      {"rename", 5},        // File access denied.
      {"delete", 5},        // File access denied.
      {"attributes", 152},  // Drive not ready.
      {"search", 152},      // Drive not ready.
      {"commit", 162},      // Hardware failure.
      {"lock", 5},          // File access denied.
      {"backup", 101},      // Disk write error.
  };
  const auto found = errors.find(kind);
  return found == errors.end() ? 0 : found->second;
}

std::string FaultSpec(const TracedOperation& operation) {
  return operation.kind + ":" + std::to_string(operation.nth) + ":" + std::to_string(FaultError(operation.kind));
}

ExpectedEnd ExpectedEndOf(const TracedOperation& operation) {
  const int error = FaultError(operation.kind);
  const std::string& subject = operation.subject;
  const std::string& kind = operation.kind;
  // Under I/O checking unless a phase handles the failure itself.
  const ExpectedEnd checked{error, ""};

  if (subject == kLog) {
    // The line of each directory is written unchecked; its failure stops the
    // listing pass with the error's number and words of its own.
    if (operation.log_call.starts_with("Processing directory: ")) {
      const std::string directory = operation.log_call.substr(std::string("Processing directory: ").size());
      return {error, "List-Error nr." + std::to_string(error) + " changing to " + directory};
    }
    return checked;
  }
  if (subject == kConfig) {
    if (kind == "open") return {1, std::string(kSquare) + " VORLANE.CFG not found!"};
    if (kind == "close") return {0, ""};  // read from only: nothing to lose
    // The sample's file is read whole by the first read; the next one, past
    // the four values, reads the settings, whose loss is only a warning.
    if (kind == "read" && operation.of_subject >= 2) return {0, ""};
    return checked;
  }
  if (subject == kInitSrv) {
    if (kind == "open") return {1, "INIT.SRV not found"};
    if (kind == "close") return {0, ""};
    return checked;
  }
  if (subject == kLabelFile) {
    // The sort's first open reports a missing file; every later step is checked.
    if (kind == "open" && operation.of_subject == 1) return {1, std::string(kSquare) + " YAPPLBL.DAT not found"};
    return checked;
  }
  if (subject == kList) {
    // Its own-size patch (its search included) is checked like its writes.
    if (kind == "create") return {1, "Error nr." + std::to_string(error) + " creating file-list"};
    return checked;
  }
  // A directory that cannot be searched has no files.
  if (kind == "search") return {0, ""};
  // The sample has no YAPPLBL.OLD: the delete fails anyway, and its failure
  // is ignored.
  if (kind == "delete") return {0, ""};
  // A missing name for the sort, no directory for the table.
  if (kind == "attributes") return {0, ""};
  // A lock that cannot be taken (other than held) and a backup that cannot
  // be made are warnings: the run goes on.
  if (kind == "lock" || kind == "backup") return {0, ""};
  if (kind == "rename" || kind == "commit" || subject.find("YAPPLBL.") != std::string::npos) return checked;
  // What is left: the footer, which is optional, and the files the
  // description sources read, which handle a file they cannot read.
  return {0, ""};
}

std::optional<std::string> MissingLabel(const std::string& original,
                                        const std::vector<std::optional<std::string>>& files) {
  constexpr size_t kRecord = 160;
  for (size_t at = 0; at + kRecord <= original.size(); at += kRecord) {
    const std::string_view record(original.data() + at, kRecord);
    bool kept = false;
    for (const auto& file : files) {
      if (!file) continue;
      for (size_t in = 0; in + kRecord <= file->size() && !kept; in += kRecord) {
        kept = std::string_view(file->data() + in, kRecord) == record;
      }
      if (kept) break;
    }
    if (!kept) return std::string(record.substr(0, record.find('\0')));
  }
  return std::nullopt;
}

}  // namespace vorlane::testing
