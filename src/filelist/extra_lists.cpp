#include "filelist/extra_lists.h"

#include <algorithm>

#include "config/settings.h"
#include "filelist/atom_feed.h"
#include "filelist/html_list.h"
#include "filelist/json_list.h"
#include "filelist/kept_files.h"
#include "filelist/list_output.h"
#include "filelist/new_files_list.h"
#include "filelist/new_label.h"
#include "filelist/own_size.h"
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
  std::unique_ptr<ListConsumer> consumer;  // none for the UTF-8 twin: it is the main list's
  size_t twin_sink = 0;                    // the UTF-8 twin's place in the main list's output
  bool listed = false;                     // the walk met it, as a file of size 0
  DosError create_error = DosError::None;
};

namespace {

constexpr uint32_t kSecondsADay = 86400;

bool IsTextList(ExtraKind kind) { return kind == ExtraKind::NewFiles || kind == ExtraKind::Utf8Twin; }

}  // namespace

ExtraLists::ExtraLists(Run& run) : run_(run), main_name_(NameOf(run.state.ListPath)) {
  const Settings& settings = run.state.Setting;
  if (!settings.NewFilesList.empty() || !settings.NewFilesFeed.empty() || !settings.NewFilesBulletin.empty()) {
    const LocalTime now = run.machine.dos().Now();
    now_ = ClockSeconds(now.year, now.month, now.day, now.hour, now.minute);
    const uint32_t window = static_cast<uint32_t>(settings.NewFilesDays) * kSecondsADay;
    oldest_new_ = now_ > window ? now_ - window : 0;
  }
}

ExtraLists::~ExtraLists() = default;

bool ExtraLists::Failed(const Extra& extra) const {
  if (extra.create_error != DosError::None) return true;
  if (extra.kind == ExtraKind::Utf8Twin) return main_ == nullptr || main_->Failure(extra.twin_sink) != DosError::None;
  return extra.consumer->Failure() != DosError::None;
}

void ExtraLists::Create() {
  const RunState& state = run_.state;
  const Settings& settings = state.Setting;
  Dos& dos = run_.machine.dos();
  const struct {
    ExtraKind kind;
    const std::string& path;
  } wanted[] = {{ExtraKind::NewFiles, settings.NewFilesList},
                {ExtraKind::Utf8Twin, settings.Utf8List},
                {ExtraKind::Html, settings.HtmlList},
                {ExtraKind::Json, settings.JsonList},
                {ExtraKind::Feed, settings.NewFilesFeed}};
  if (std::all_of(std::begin(wanted), std::end(wanted), [](const auto& want) { return want.path.empty(); })) return;
  // Two lists over one file would each replace the other's half-written
  // file, and a list over a file the run reads or keeps would put a list
  // where FBB's labels or the configuration were: such a setting is refused.
  // Each is judged by the host file it reaches, whatever links lead there.
  std::vector<HostFileIdentity> lists = {HostFileIdentityOfDosPath(run_, state.ListPath)};
  const KeptFiles kept(run_);
  for (const auto& want : wanted) {
    if (want.path.empty()) continue;
    const std::string_view setting = DosPathSettingName(settings, want.path);
    const std::string named = std::string(setting) + " " + want.path;
    const HostFileIdentity host = HostFileIdentityOfDosPath(run_, want.path);
    if (std::any_of(lists.begin(), lists.end(), [&](const auto& list) { return SameHostFile(host, list); })) {
      Warn(run_, named + " names a list written already: it is not written");
      continue;
    }
    if (kept.Reaches(want.path)) {
      Warn(run_, named + " names a file the run reads or keeps: it is not written");
      continue;
    }
    auto extra = std::make_unique<Extra>();
    extra->kind = want.kind;
    extra->setting = setting;
    extra->path = want.path;
    extra->name = NameOf(want.path);
    extra->file = std::make_unique<TextFile>(dos);
    if (DosError error = extra->file->CreateReplacement(want.path); error != DosError::None) {
      Warn(run_,
           named + " cannot be created (DOS error " + std::to_string(ErrorNumber(error)) + "): it is not written");
      continue;
    }
    lists.push_back(host);
    const ListFrames& frames = FramesFor(settings.AsciiFrames);
    if (want.kind == ExtraKind::NewFiles) extra->consumer = MakeNewFilesList(*extra->file, frames);
    if (want.kind == ExtraKind::Html) extra->consumer = MakeHtmlList(*extra->file);
    if (want.kind == ExtraKind::Json) extra->consumer = MakeJsonList(*extra->file);
    if (want.kind == ExtraKind::Feed) {
      extra->consumer = MakeAtomFeed(*extra->file, settings.HtmlList.empty() ? "" : NameOf(settings.HtmlList));
    }
    extras_.push_back(std::move(extra));
  }
}

void ExtraLists::AttachTwins(ListOutput& main) {
  main_ = &main;
  size_t sinks = 1;
  for (auto& extra : extras_) {
    if (extra->kind != ExtraKind::Utf8Twin) continue;
    main.AddTwin(*extra->file, LineEncoding::Utf8Lf);
    extra->twin_sink = sinks++;
  }
}

void ExtraLists::Start() {
  for (auto& extra : extras_) {
    if (extra->consumer) extra->consumer->Start(run_);
  }
}

void ExtraLists::Directory(const ListedDirectory& directory) {
  if (!run_.state.Setting.NewFilesBulletin.empty()) {
    bulletin_dos_dir_ = directory.dos_path;
    bulletin_fbb_dir_ = directory.fbb_path;
  }
  for (auto& extra : extras_) {
    if (extra->consumer) extra->consumer->Directory(directory);
  }
}

void ExtraLists::File(const ListedFile& file) {
  if (file.is_new && !run_.state.Setting.NewFilesBulletin.empty()) {
    run_.state.NewFiles.push_back({bulletin_dos_dir_, bulletin_fbb_dir_, std::string(file.name), file.size, file.date,
                                   std::string(file.description), file.created});
  }
  for (auto& extra : extras_) {
    if (extra->consumer) extra->consumer->File(file);
    // A list in a listed directory shows 0 until its size is written in:
    // only then is a list worth reading through again.
    if (file.size == 0 && file.name == extra->name) extra->listed = true;
  }
  if (file.size == 0 && file.name == main_name_) main_listed_ = true;
}

void ExtraLists::DirectoryEnd(const DirectorySum& sum) {
  for (auto& extra : extras_) {
    if (extra->consumer) extra->consumer->DirectoryEnd(sum);
  }
}

void ExtraLists::ListEnd(uint32_t directories, int64_t files, int64_t bytes) {
  for (auto& extra : extras_) {
    if (extra->consumer) extra->consumer->ListEnd(directories, files, bytes);
  }
}

void ExtraLists::Finish(const std::vector<std::string>& footer) {
  for (auto& extra : extras_) {
    if (extra->consumer) extra->consumer->Finish(footer);
  }
}

void ExtraLists::WarnLeft(const Extra& extra, std::string_view what, DosError error) {
  Warn(run_, extra.setting + " " + extra.path + " " + std::string(what) + " (DOS error " +
                 std::to_string(ErrorNumber(error)) + "): it is left as it was");
}

void ExtraLists::PatchAndCommit() {
  if (extras_.empty()) return;
  Dos& dos = run_.machine.dos();
  std::vector<Extra*> written;
  for (auto& extra : extras_) {
    if (!Failed(*extra)) {
      written.push_back(extra.get());
    } else {
      const DosError error =
          extra->kind == ExtraKind::Utf8Twin ? main_->Failure(extra->twin_sink) : extra->consumer->Failure();
      WarnLeft(*extra, "could not be written", error);
    }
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
