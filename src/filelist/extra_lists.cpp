#include "filelist/extra_lists.h"

#include <algorithm>
#include <functional>

#include "config/settings.h"
#include "filelist/atom_feed.h"
#include "filelist/html_list.h"
#include "filelist/json_list.h"
#include "filelist/kept_files.h"
#include "filelist/list_output.h"
#include "filelist/list_sink.h"
#include "filelist/new_files_bulletin.h"
#include "filelist/new_files_list.h"
#include "filelist/new_label.h"
#include "filelist/own_size.h"
#include "filelist/text_list.h"
#include "filelist/yapp_letter.h"
#include "labels/label_file.h"
#include "platform/exit.h"
#include "platform/dos/dos_files.h"
#include "run/run.h"
#include "run/warnings.h"

namespace vorlane {

enum class ExtraKind { NewFiles, Utf8Twin, Html, Json, Feed };

struct ExtraLists::Extra {
  ExtraKind kind;
  std::string setting;  // its name, for a warning
  std::string path;
  std::string name;  // its line's name in a list
  std::unique_ptr<TextFile> file;
  std::unique_ptr<Sink> sink;
  std::unique_ptr<ListConsumer> consumer;
  DosError failure = DosError::None;  // given up: it is written no more
  bool listed = false;                // the walk met it, at size 0
};

// An extra's file: its first failure gives the list up at once, and every
// write after it is refused with that failure.
class ExtraLists::Sink final : public ListSink {
 public:
  Sink(ExtraLists& lists, Extra& extra) : lists_(lists), extra_(extra) {}
  DosError Write(std::string_view bytes) override {
    return Own([&] { return extra_.file->Write(bytes); });
  }
  DosError Close() override {
    return Own([&] { return extra_.file->Close(); });
  }

 private:
  // A write of the list's own: a full disk there gives this list up, not
  // the others (ExtraLists::MakeRoom).
  template <typename Step>
  DosError Own(Step step) {
    if (extra_.failure != DosError::None) return extra_.failure;
    lists_.writing_extra_ = true;
    DosError error = DosError::None;
    try {
      error = step();
    } catch (...) {
      lists_.writing_extra_ = false;
      throw;
    }
    lists_.writing_extra_ = false;
    if (error != DosError::None) lists_.GiveUp(extra_, error);
    return error;
  }

  ExtraLists& lists_;
  Extra& extra_;
};

namespace {

constexpr uint32_t kSecondsADay = 86400;

bool IsTextList(ExtraKind kind) { return kind == ExtraKind::NewFiles || kind == ExtraKind::Utf8Twin; }

}  // namespace

ExtraLists::ExtraLists(Run& run) : run_(run), main_name_(NameOf(run.state.ListPath)) {
  const Settings& settings = run.state.Setting;
  // The new-files bulletin, posted after the run's lists, takes the walk's
  // new files from here.
  if (!settings.NewFilesBulletin.empty()) keeper_ = MakeNewFilesKeeper(run.state.NewFiles);
  if (!settings.NewFilesList.empty() || !settings.NewFilesFeed.empty() || !settings.NewFilesBulletin.empty()) {
    const LocalTime now = run.machine.dos().Now();
    now_ = ClockSeconds(now.year, now.month, now.day, now.hour, now.minute);
    const uint32_t window = static_cast<uint32_t>(settings.NewFilesDays) * kSecondsADay;
    oldest_new_ = now_ > window ? now_ - window : 0;
  }
}

ExtraLists::~ExtraLists() {
  if (room_giver_set_) run_.machine.dos().SetRoomGiver(nullptr);
}

namespace {

struct WantedList {
  ExtraKind kind;
  const std::string& path;
};

// Each list the settings ask for, judged as a run judges it: refused with a
// warning, or handed to create (the run's own creation, or the check's
// question of whether it could be created), whose DOS error is a warning too.
void JudgeWantedLists(Run& run, const std::function<DosError(const WantedList&, std::string_view)>& create) {
  const RunState& state = run.state;
  const Settings& settings = state.Setting;
  const WantedList wanted[] = {{ExtraKind::NewFiles, settings.NewFilesList},
                               {ExtraKind::Utf8Twin, settings.Utf8List},
                               {ExtraKind::Html, settings.HtmlList},
                               {ExtraKind::Json, settings.JsonList},
                               {ExtraKind::Feed, settings.NewFilesFeed}};
  if (std::all_of(std::begin(wanted), std::end(wanted), [](const auto& want) { return want.path.empty(); })) return;
  // Two lists over one file would each replace the other's half-written
  // file, and a list over a file the run reads or keeps would put a list
  // where FBB's labels or the configuration were: such a setting is refused.
  // Each is judged by the host file it reaches, whatever links lead there.
  std::vector<HostFileIdentity> lists = {HostFileIdentityOfDosPath(run, state.ListPath)};
  const KeptFiles kept(run);
  for (const auto& want : wanted) {
    if (want.path.empty()) continue;
    const std::string_view setting = DosPathSettingName(settings, want.path);
    const std::string named = std::string(setting) + " " + want.path;
    const HostFileIdentity host = HostFileIdentityOfDosPath(run, want.path);
    if (std::any_of(lists.begin(), lists.end(), [&](const auto& list) { return SameHostFile(host, list); })) {
      Warn(run, named + " names a list written already: it is not written");
      continue;
    }
    if (kept.Reaches(want.path)) {
      Warn(run, named + " names a file the run reads or keeps: it is not written");
      continue;
    }
    if (DosError error = create(want, setting); error != DosError::None) {
      Warn(run, named + " cannot be created (DOS error " + std::to_string(ErrorNumber(error)) + "): it is not written");
      continue;
    }
    lists.push_back(host);
  }
}

}  // namespace

void ExtraLists::Create() {
  Dos& dos = run_.machine.dos();
  JudgeWantedLists(run_, [&](const WantedList& want, std::string_view setting) {
    auto extra = std::make_unique<Extra>();
    extra->kind = want.kind;
    extra->setting = setting;
    extra->path = want.path;
    extra->name = NameOf(want.path);
    extra->file = std::make_unique<TextFile>(dos);
    if (DosError error = extra->file->CreateReplacement(want.path); error != DosError::None) return error;
    extra->sink = std::make_unique<Sink>(*this, *extra);
    ListSink& sink = *extra->sink;
    if (want.kind == ExtraKind::NewFiles) extra->consumer = MakeNewFilesList(sink);
    if (want.kind == ExtraKind::Utf8Twin) {
      extra->consumer = MakeTextList(sink, LineEncoding::Utf8Lf, ListChecks::KeepTheFailure);
    }
    if (want.kind == ExtraKind::Html) extra->consumer = MakeHtmlList(sink);
    if (want.kind == ExtraKind::Json) extra->consumer = MakeJsonList(sink);
    if (want.kind == ExtraKind::Feed) {
      const std::string& page = run_.state.Setting.HtmlList;
      extra->consumer = MakeAtomFeed(sink, page.empty() ? "" : NameOf(page));
    }
    extras_.push_back(std::move(extra));
    return DosError::None;
  });
  if (extras_.empty()) return;
  dos.SetRoomGiver([this] { return MakeRoom(); });
  room_giver_set_ = true;
}

void CheckExtraLists(Run& run) {
  Dos& dos = run.machine.dos();
  JudgeWantedLists(run, [&](const WantedList& want, std::string_view) {
    return dos.CheckWritable(want.path, WritableAs::Replaced);
  });
}

void ExtraLists::WarnLeft(const Extra& extra, std::string_view what, DosError error) {
  Warn(run_, extra.setting + " " + extra.path + " " + std::string(what) + " (DOS error " +
                 std::to_string(ErrorNumber(error)) + "): it is left as it was");
}

// A list that failed (a full disk, most often) is never committed; what it
// wrote is given back at once, so that the main list, the labels and the
// lists beside it may still fit: a replacement made anew removes the one
// before it and starts empty.
void ExtraLists::GiveUp(Extra& extra, DosError error) {
  extra.failure = error;
  WarnLeft(extra, "could not be written", error);
  // Only room is at stake: where this fails, the part written stays hidden
  // until the run ends, as it would anyway.
  extra.file->Discard();
  IgnoreDosError(extra.file->CreateReplacement(extra.path));
  IgnoreDosError(extra.file->Close());
}

bool ExtraLists::MakeRoom() {
  // A list's own write that finds no room gives up that list alone.
  if (writing_extra_) return false;
  bool gave = false;
  for (auto& extra : extras_) {
    if (extra->failure != DosError::None) continue;
    GiveUp(*extra, DosError::DiskWrite);
    gave = true;
  }
  return gave;
}

template <typename Give>
void ExtraLists::Feed(const Give& give) {
  if (keeper_) give(*keeper_);
  for (auto& extra : extras_) {
    if (extra->failure == DosError::None) give(*extra->consumer);
  }
}

void ExtraLists::Start(const ListHeader& header) {
  const RunState& state = run_.state;
  const bool page = std::any_of(extras_.begin(), extras_.end(), [](const auto& extra) {
    return extra->kind == ExtraKind::Html && extra->failure == DosError::None;
  });
  // The directories as the walk will head them, for the page's index: the
  // letters as the walk maps them, from the drive it starts from.
  std::vector<std::string> fbb_paths;
  std::vector<ListedDirectory> table;
  if (page) {
    const uint8_t drive_index = state.YappDriveIndex;
    fbb_paths.reserve(static_cast<size_t>(std::max(state.DirCount, 0)));
    for (int k = 1; k <= state.DirCount; ++k) {
      const DirTableEntry& entry = state.DirTable[static_cast<size_t>(k)];
      fbb_paths.push_back(ListedFbbPath(run_, MappedYappItem(run_, entry.RealPath), entry.YappPath));
    }
    run_.state.YappDriveIndex = drive_index;
    for (int k = 1; k <= state.DirCount; ++k) {
      const DirTableEntry& entry = state.DirTable[static_cast<size_t>(k)];
      const std::string& fbb_path = fbb_paths[static_cast<size_t>(k - 1)];
      table.push_back({entry.RealPath, fbb_path, entry.DirLabel});
      indexed_letters_.push_back(fbb_path.empty() ? '\0' : fbb_path[0]);
    }
    index_at_ = static_cast<uint32_t>(HtmlHead(header).size());
  }
  ListHeader with_table = header;
  with_table.directories = table;
  Feed([&](ListConsumer& list) { list.Start(with_table); });
}

void ExtraLists::Directory(const ListedDirectory& directory) {
  if (directories_walked_ < indexed_letters_.size()) {
    const char letter = directory.fbb_path.empty() ? '\0' : directory.fbb_path[0];
    if (letter != indexed_letters_[directories_walked_]) {
      if (walked_letters_.empty()) walked_letters_ = indexed_letters_;
      walked_letters_[directories_walked_] = letter;
    }
  }
  ++directories_walked_;
  Feed([&](ListConsumer& list) { list.Directory(directory); });
}

void ExtraLists::File(const ListedFile& file) {
  // A list in a listed directory shows 0 until its size is written in:
  // only then is a list worth reading through again.
  if (file.size == 0) {
    if (file.name == main_name_) main_listed_ = true;
    for (auto& extra : extras_) {
      if (file.name == extra->name) extra->listed = true;
    }
  }
  Feed([&](ListConsumer& list) { list.File(file); });
}

void ExtraLists::DirectoryEnd(const DirectorySum& sum) {
  Feed([&](ListConsumer& list) { list.DirectoryEnd(sum); });
}

void ExtraLists::ListEnd(const ListTotals& totals) {
  Feed([&](ListConsumer& list) { list.ListEnd(totals); });
}

void ExtraLists::Finish(const std::vector<std::string>& footer) {
  Feed([&](ListConsumer& list) { list.Finish(footer); });
}

void ExtraLists::CorrectPageIndex(Extra& page) {
  const RunState& state = run_.state;
  auto index = [&](const std::vector<char>& letters) {
    std::vector<std::string> fbb_paths;
    std::vector<ListedDirectory> table;
    fbb_paths.reserve(letters.size());
    for (size_t k = 0; k < letters.size(); ++k) {
      fbb_paths.push_back(state.DirTable[k + 1].YappPath);
      if (!fbb_paths.back().empty()) fbb_paths.back()[0] = letters[k];
    }
    for (const std::string& fbb_path : fbb_paths) table.push_back({{}, fbb_path, {}});
    return HtmlIndex(table);
  };
  const std::string written = index(indexed_letters_);
  if (DosError error =
          SpliceList(run_, page.path, index_at_, static_cast<uint32_t>(written.size()), index(walked_letters_));
      error != DosError::None) {
    page.failure = error;
    WarnLeft(page, "could not be written", error);
  }
}

void ExtraLists::Commit() {
  Dos& dos = run_.machine.dos();
  // From here on nothing of theirs is given up for room.
  if (room_giver_set_) dos.SetRoomGiver(nullptr);
  room_giver_set_ = false;
  if (extras_.empty()) return;
  for (auto& extra : extras_) {
    if (extra->kind == ExtraKind::Html && extra->failure == DosError::None && !walked_letters_.empty()) {
      CorrectPageIndex(*extra);
    }
  }
  std::vector<Extra*> written;
  for (auto& extra : extras_) {
    if (extra->failure == DosError::None) written.push_back(extra.get());
  }
  // Every list is closed, so each size is final: the patches below keep
  // every file's length. Only the lists the walk met are looked for.
  std::vector<ListedSize> sizes;
  if (main_listed_) sizes.push_back({run_.state.ListPath, run_.state.ListBytes});
  for (const Extra* extra : written) {
    SearchRec entry;
    if (extra->listed && dos.FindFirst(extra->path, kAttrArchive | kAttrReadOnly, entry) == DosError::None) {
      sizes.push_back({extra->path, entry.size()});
    }
  }
  // The main list is the run's: a failure there ends it, as its own patch
  // does. A list beside it that cannot take the sizes is left as it was.
  std::vector<ListedSize> others(sizes.begin() + (main_listed_ ? 1 : 0), sizes.end());
  if (!others.empty()) CheckIo(PatchListedSizes(run_, run_.state.ListPath, others));
  if (!sizes.empty()) {
    std::erase_if(written, [&](const Extra* extra) {
      if (!IsTextList(extra->kind)) return false;
      const DosError error = PatchListedSizes(run_, extra->path, sizes);
      if (error == DosError::None) return false;
      WarnLeft(*extra, "could not be written", error);
      return true;
    });
  }
  for (const Extra* extra : written) {
    if (DosError error = dos.CommitReplacement(extra->path); error != DosError::None) {
      WarnLeft(*extra, "could not take its place", error);
    }
  }
}

}  // namespace vorlane
