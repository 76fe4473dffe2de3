#include "filelist/file_list.h"

#include <algorithm>

#include "console/delay.h"
#include "console/screen.h"
#include "console/status_panel.h"
#include "console/windows.h"
#include "filelist/describe_file.h"
#include "filelist/extra_lists.h"
#include "filelist/improve_label.h"
#include "filelist/kept_files.h"
#include "filelist/list_fan_out.h"
#include "filelist/list_sink.h"
#include "filelist/list_writer.h"
#include "filelist/new_label.h"
#include "filelist/own_size.h"
#include "filelist/text_list.h"
#include "filelist/yapp_letter.h"
#include "labels/label_file.h"
#include "labels/label_set.h"
#include "platform/dos/dos_files.h"
#include "platform/exit.h"
#include "run/clock_text.h"
#include "run/debug_log.h"
#include "run/failure_note.h"
#include "run/progress.h"
#include "run/run.h"
#include "run/warnings.h"

namespace vorlane {
namespace {

constexpr uint8_t kFilesOnly = kAttrArchive;
constexpr int kLastFreeSpaceDrive = 23;  // W:

// The first "\\" of a joined path reduced to one backslash.
std::string Joined(std::string_view dir, std::string_view name) {
  std::string path(dir);
  path += '\\';
  path += name;
  if (const size_t twice = path.find("\\\\"); twice != std::string::npos) path.erase(twice, 1);
  return path;
}

std::string PaddedTo(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The index window's lines start at column 22; its inside ends at column 76.
constexpr int kIndexLineColumn = 22;
constexpr size_t kIndexLineRoom = 76 - kIndexLineColumn + 1;
constexpr std::string_view kCutMark = "...";

// Our own rule, not the classic one: a line of the index window is cut to
// the window's inside, its last three characters "..." where it was cut.
// The classic texts (a directory padded to 53 characters, one over 60 cut
// to 60; a label padded to 54) reach past the window from a RealPath of 55
// characters on, and from 58 on past the screen's last column and the area
// the window saves, so that characters stayed on the main screen after the
// windows closed (at row 19, column 80, and from 61 on at row 20, column 1
// too).
std::string CutToIndexWindow(std::string text) {
  if (text.size() > kIndexLineRoom) {
    text.resize(kIndexLineRoom - kCutMark.size());
    text += kCutMark;
  }
  return text;
}

// A line of the index window, in its colours, at a 1-based console row:
// the screen's, no message (a batch run's --verbose lines say it in full).
void IndexWindowLine(Run& run, uint8_t colour, int row, const std::string& text) {
  Crt& crt = run.machine.crt();
  crt.TextColor(colour);
  crt.TextBackground(1);
  crt.GotoXY(kIndexLineColumn, row);
  crt.WriteLineOnScreen(CutToIndexWindow(text));
}

}  // namespace

namespace {

[[noreturn]] void EndListNotCreated(Run& run, DosError error, const std::string& why) {
  Crt& crt = run.machine.crt();
  WriteDebugLine(run, {"Unable to open ", run.state.ListPath, " for output. Check your VORLANE.CFG..."});
  SetVideoMode(run, 3);
  crt.NormVideo();
  crt.WriteLine("Error nr." + std::to_string(ErrorNumber(error)) + " creating file-list");
  if (!why.empty()) crt.WriteLine("\xFE " + run.state.ListPath + " " + why + ".");
  crt.WriteLine("\xFE Please edit allfiles path in VORLANE.CFG.");
  EndRun(1);
}

}  // namespace

void ListNotCreated(Run& run, DosError error) {
  NoteDosFailure(run, "creating the file list", run.state.ListPath);
  EndListNotCreated(run, error, {});
}

void EndIfListReachesKeptFile(Run& run) {
  if (!KeptFiles(run).Reaches(run.state.ListPath)) return;
  const std::string why = "names a file the run reads or keeps";
  NoteFailure(run, "creating the file list", run.state.ListPath, "it " + why);
  EndListNotCreated(run, DosError::AccessDenied, why);
}

namespace {

[[noreturn]] void DirectoryLogFailed(Run& run, const std::string& real_path, DosError error) {
  Crt& crt = run.machine.crt();
  ClearTextScreen(run);
  crt.NormVideo();
  crt.ClrScr();
  // The log just failed once; the run ends with its own message either way.
  IgnoreDosError(WriteDebugLineUnchecked(run, {"Directory ", real_path, " does NOT exist???"}));
  crt.WriteLine("List-Error nr." + std::to_string(ErrorNumber(error)) + " changing to " + real_path);
  crt.WriteLine("\xFE Cannot find directory of FBB user. Check your userdirectorys");
  crt.WriteLine("\xFE Maybe CD-ROM not on line");
  EndRun(ErrorNumber(error));
}

struct ListingPass {
  Run& run;
  LabelFile& labels;
  ListConsumer& lists;  // every list, the main one first
  const ExtraLists& extras;
  const LabelSet& searched;
  int32_t records_in_file;  // the label file's record count, new labels included
  // The index window is closed before anything could show what it held: a
  // line that nobody sees as it is written is never seen, and costs nothing,
  // not even its text. Only the last one is drawn, when the pass is done, so
  // that the console's colour and cursor are where every line would have
  // left them (each line sets both anew). The same for the progress lines
  // of a run without --verbose.
  bool index_window_seen = run.machine.display().ScreenSeen();
  const bool progress_shown = ProgressShown(run);
  enum class IndexLine : uint8_t { None, Directory, File };
  IndexLine last_unseen_line = IndexLine::None;
  const std::string* last_unseen_directory = nullptr;
  std::string last_unseen_description{};
  int64_t byte_total = 0;
  int64_t file_total = 0;
  uint8_t drive_number = 0;   // 0: the current drive, until a path names one
  int yapp_item_holding = 0;  // the directory's YAPP item, for its files' letters
  bool own_list_met = false;  // a file line of the list's own name was written
  std::string list_name = NameOf(run.state.ListPath);

  void DirectoryLine(const std::string& real_path);
  void FileLine(const std::string& description);
  // The last line the window would have shown, drawn when it was not seen.
  // Drawing from then on.
  void DrawLastUnseenLine();
  void Directory(const DirTableEntry& entry);
  void File(const DirTableEntry& entry, const SearchRec& file, int64_t& bytes, uint32_t& files);
};

void ListingPass::DirectoryLine(const std::string& real_path) {
  if (!index_window_seen) {
    last_unseen_line = IndexLine::Directory;
    last_unseen_directory = &real_path;
    return;
  }
  IndexWindowLine(run, 14, 19, real_path.size() > 60 ? real_path.substr(0, 57) + "..." : PaddedTo(" " + real_path, 53));
}

void ListingPass::FileLine(const std::string& description) {
  if (!index_window_seen) {
    last_unseen_line = IndexLine::File;
    last_unseen_description = description;  // its buffer kept from file to file
    return;
  }
  IndexWindowLine(run, 13, 20, PaddedTo(" " + description, 54));
}

void ListingPass::DrawLastUnseenLine() {
  const IndexLine last = last_unseen_line;
  last_unseen_line = IndexLine::None;
  index_window_seen = true;
  if (last == IndexLine::Directory) DirectoryLine(*last_unseen_directory);
  if (last == IndexLine::File) FileLine(last_unseen_description);
}

void ListingPass::Directory(const DirTableEntry& entry) {
  const std::string& real_path = entry.RealPath;
  DirectoryLine(real_path);
  if (progress_shown) ReportProgress(run, "listing " + real_path);
  ++run.state.DirsListed;

  int64_t bytes = 0;
  yapp_item_holding = MappedYappItem(run, real_path);
  const std::string fbb_path = ListedFbbPath(run, yapp_item_holding, entry.YappPath);
  lists.Directory({real_path, fbb_path, entry.DirLabel});
  if (DosError error = WriteDebugLineUnchecked(run, {"Processing directory: ", real_path}); error != DosError::None) {
    DirectoryLogFailed(run, real_path, error);
  }

  uint32_t files = 0;
  SearchRec found;
  // Each file is looked at once: a file read for its description by the
  // open that reads it, any other when its size is asked (File).
  DosError error = run.machine.dos().FindFirst(Joined(real_path, "*.*"), kFilesOnly, found, SearchLook::ByCaller);
  WarnIfFolderUnread(run, real_path, error);
  for (; error == DosError::None; error = run.machine.dos().FindNext(found)) File(entry, found, bytes, files);
  file_total += files;
  run.state.FilesListed = file_total;

  if (!real_path.empty() && real_path[0] >= 'A' && real_path[0] < 'A' + kLastFreeSpaceDrive) {
    drive_number = static_cast<uint8_t>(real_path[0] - 'A' + 1);
  }
  const int64_t free_bytes = run.machine.dos().FreeSpace(drive_number);
  lists.DirectoryEnd({bytes, files, free_bytes});
  byte_total += bytes;
}

void ListingPass::File(const DirTableEntry& entry, const SearchRec& file, int64_t& bytes, uint32_t& files) {
  // The debug log names the file with the letter its folder's YAPP path has.
  char path_letter = '\0';
  std::string yapp_name = ListedLabelName(run, yapp_item_holding, entry, file.name, &path_letter);
  const size_t letters = yapp_name.empty() ? 0 : 1;
  if (LeftOutForItsLength(run, yapp_name)) return;

  LabelRecord record;
  int32_t index = 0;
  const bool labelled = FindLabel(searched, yapp_name, record, index);
  // A file gone since the folder was read, or no longer a file, is passed
  // over as if the folder had been read without it. A labelled one is looked
  // at now; one to be described when its description has opened it.
  if (labelled && !file.Present()) return;
  WriteDebugText(run, {"Searching for: ", std::string_view(&path_letter, letters),
                       std::string_view(yapp_name).substr(letters), " "});

  std::string description;
  bool is_new = false;
  uint32_t new_label_created = 0;
  if (labelled) {
    is_new = extras.IsNew(record.Created);
    description = FieldText(record.LabelText, WithoutNul::WholeField);
    const uint32_t improved = run.state.LabelsImproved;
    ImproveOwnLabel(run, labels, yapp_name, Joined(entry.RealPath, file.name), record, index, description);
    FileLine(description);
    WriteDebugLine(run, {"---> Okay!"});
    if (progress_shown) {
      ReportProgress(run,
                     "  " + file.name + (run.state.LabelsImproved != improved ? ": labelled, improved" : ": labelled"));
    }
  } else {
    WriteDebugLine(run, {"-----> NOT found!"});
    description = DescribeFile(run, yapp_name, Joined(entry.RealPath, file.name), &file);
    if (!file.Present()) return;
    const uint32_t added = run.state.LabelsAdded;
    new_label_created = MakeNewLabel(run, labels, records_in_file, yapp_name, entry.RealPath, description, record);
    // A label made now is as new as a label can be; a file left without
    // one (no new labels, or a full label file) has no date to count from.
    is_new = run.state.LabelsAdded != added;
    if (progress_shown) {
      ReportProgress(run,
                     "  " + file.name + (run.state.LabelsAdded != added ? ": described, new label" : ": described"));
    }
  }
  const uint32_t created = labelled ? record.Created : is_new ? new_label_created : 0;
  lists.File({file.name, file.size(), file.time(), description, labelled, is_new, created});
  if (file.name == list_name) own_list_met = true;
  bytes += file.size();
  ++files;
}

}  // namespace

bool LeftOutForItsLength(Run& run, const std::string& yapp_name) {
  // The Linux FBB's names can make a path longer than a label's Path holds
  // (79 characters and its NUL): such a file is left out of the list, as no
  // label can name it.
  if (!run.state.LinuxFbb || yapp_name.size() < kPathFieldSize) return false;
  WarnAndLog(run, yapp_name + ": a path longer than " + std::to_string(kPathFieldSize - 1) +
                      " characters, which no label can hold: not listed");
  return true;
}

std::string ListedLabelName(Run& run, int yapp_item, const DirTableEntry& entry, std::string_view file_name,
                            char* letter_before) {
  std::string yapp_name = Joined(entry.YappPath, file_name);
  while (!yapp_name.empty() && yapp_name.back() == ' ') yapp_name.pop_back();
  if (letter_before != nullptr) *letter_before = yapp_name.empty() ? '\0' : yapp_name[0];
  if (!yapp_name.empty()) yapp_name[0] = MapYappLetter(run, yapp_item, yapp_name[0]);
  return yapp_name;
}

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return text;
}

}  // namespace

std::vector<std::string> FilesWithoutLabel(Run& run, const LabelSet& labels) {
  RunState& state = run.state;
  Dos& dos = run.machine.dos();
  const Settings& settings = state.Setting;
  // The lists the run writes are listed too where they lie in a listed
  // directory, made by then though not there yet.
  std::vector<std::string> written;
  for (const std::string* list : std::initializer_list<const std::string*>{
           &state.ListPath, &settings.NewFilesList, &settings.Utf8List, &settings.HtmlList, &settings.JsonList}) {
    if (!list->empty() && std::find(written.begin(), written.end(), Upper(*list)) == written.end()) {
      written.push_back(Upper(*list));
    }
  }
  std::vector<std::string> unlabelled;
  for (int k = 1; k <= state.DirCount; ++k) {
    const DirTableEntry& entry = state.DirTable[static_cast<size_t>(k)];
    const int yapp_item = MappedYappItem(run, entry.RealPath);
    std::vector<std::string> names;
    SearchRec found;
    DosError error = dos.FindFirst(Joined(entry.RealPath, "*.*"), kFilesOnly, found, SearchLook::ByCaller);
    WarnIfFolderUnread(run, entry.RealPath, error);
    for (; error == DosError::None; error = dos.FindNext(found)) {
      if (found.Present()) names.push_back(found.name);
    }
    for (const std::string& list : written) {
      const size_t slash = list.rfind('\\');
      if (slash == std::string::npos || Joined(Upper(entry.RealPath), list.substr(slash + 1)) != list) continue;
      const std::string name = list.substr(slash + 1);
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    for (const std::string& name : names) {
      LabelRecord record;
      const std::string yapp_name = ListedLabelName(run, yapp_item, entry, name);
      if (LeftOutForItsLength(run, yapp_name) || FindLabel(labels, yapp_name, record)) continue;
      const std::string real = Joined(entry.RealPath, name);
      // Described as the pass describes it (only read), for the same warnings.
      DescribeFile(run, yapp_name, real);
      unlabelled.push_back(real);
    }
  }
  return unlabelled;
}

void WriteFileList(Run& run) {
  RunState& state = run.state;
  // One walk over every directory: each is looked at as it stands when the
  // pass comes to it, and each drive's free space asked once.
  const DosPass dos_pass(run.machine.dos());
  LabelFile labels(run.machine.dos(), state.LabelRecordSize);
  CheckIo(labels.Open(LabelFilePath(state.UserDirPath)));
  int32_t count = 0;
  CheckIo(labels.RecordCount(count));
  EndIfTooFewLabels(run, labels, count);

  TextFile list_file(run.machine.dos());
  // Written beside the list it replaces, which stays whole until the new
  // one is complete: a run that fails or is killed leaves yesterday's list.
  if (DosError error = list_file.CreateReplacement(state.ListPath); error != DosError::None) {
    ListNotCreated(run, error);
  }
  FileSink list_sink(list_file);
  const std::unique_ptr<ListConsumer> main_list =
      MakeTextList(list_sink, LineEncoding::Cp437CrLf, ListChecks::EndTheRun);
  ExtraLists extras(run);
  extras.Create();
  ListFanOut lists;
  lists.Add(*main_list);
  if (ListConsumer* walked = extras.Walked()) lists.Add(*walked);
  StampTime(run);
  lists.Start(
      {state.BbsCall, state.SysopCall, state.DateText, state.TimeText, &FramesFor(state.Setting.AsciiFrames), {}});

  OpenWindow(run, 3, 18, 77, 21, 4, 0x27, "[ Index-Info ]");
  WriteAt(run, 4, 18, 0x23, "Processing Dir.: ");
  WriteAt(run, 4, 19, 0x23, "File Label     : ");

  // The records the lookup searches: those there are now (the low 16 bits
  // of their count), taken in one read. The pass only appends behind them,
  // so they stay what the file holds; a lookup per listed file then costs
  // no DOS call, where reading each probe again would cost fifteen seeks
  // and reads.
  LabelSet searched(static_cast<uint16_t>(count), LabelPathCase(state));
  CheckIo(labels.Read(searched));
  ListingPass pass{run, labels, lists, extras, searched, count};
  for (int k = 1; k <= state.DirCount; ++k) {
    WaitRetrace(run);
    ShowBar(run, PanelBar::Index, static_cast<uint16_t>(k), static_cast<uint16_t>(state.DirCount));
    pass.Directory(state.DirTable[k]);
  }

  pass.DrawLastUnseenLine();
  lists.ListEnd({static_cast<uint32_t>(state.DirCount), pass.file_total, pass.byte_total});
  // A pass shorter than a frame would close the index window before any
  // frame had shown it.
  ShowBeforeChange(run);
  for (int i = 0; i < 5; ++i) {
    CloseWindow(run);
    Delay(run, 300);
  }
  OpenWindow(run, 20, 9, 60, 15, 4, 0x71, "[ FINAL INFO ]");
  WriteAt(run, 30, 11, 0x78, "Vorlane is ready!");
  CheckIo(labels.Close());
  lists.Finish(ReadListFooter(run));
  PatchOwnSize(run, pass.own_list_met);
  // The lists beside it were written as the walk went; they take their
  // places before it.
  extras.Commit();
  CheckIo(run.machine.dos().CommitReplacement(state.ListPath));
}

}  // namespace vorlane
