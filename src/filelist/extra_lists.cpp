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
  std::unique_ptr<FileSink> sink;
  std::unique_ptr<ListConsumer> consumer;
};

namespace {

constexpr uint32_t kSecondsADay = 86400;

bool IsTextList(ExtraKind kind) { return kind == ExtraKind::NewFiles || kind == ExtraKind::Utf8Twin; }

}  // namespace

ExtraLists::ExtraLists(Run& run)
    : run_(run), main_name_(NameOf(run.state.ListPath)), bulletin_(!run.state.Setting.NewFilesBulletin.empty()) {
  const Settings& settings = run.state.Setting;
  if (!settings.NewFilesList.empty() || !settings.NewFilesFeed.empty() || !settings.NewFilesBulletin.empty()) {
    const LocalTime now = run.machine.dos().Now();
    now_ = ClockSeconds(now.year, now.month, now.day, now.hour, now.minute);
    const uint32_t window = static_cast<uint32_t>(settings.NewFilesDays) * kSecondsADay;
    oldest_new_ = now_ > window ? now_ - window : 0;
  }
}

ExtraLists::~ExtraLists() = default;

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
    extra->sink = std::make_unique<FileSink>(*extra->file);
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
// wrote is given back at once, so that the lists after it may still fit: a
// replacement made anew removes the one before it and starts empty.
void ExtraLists::GiveBackRoom(Extra& extra) {
  // Only room is at stake: where this fails, the part written stays hidden
  // until the run ends, as it would anyway.
  IgnoreDosError(extra.file->CreateReplacement(extra.path));
  IgnoreDosError(extra.file->Close());
}

void ExtraLists::WriteAndCommit() {
  // The new-files bulletin, posted after the run's lists, takes the walk's
  // new files from here.
  if (!run_.state.Setting.NewFilesBulletin.empty()) {
    const auto kept = MakeNewFilesKeeper(run_.state.NewFiles);
    walked_.Replay(*kept);
  }
  if (extras_.empty()) return;
  Dos& dos = run_.machine.dos();
  std::vector<Extra*> written;
  for (auto& extra : extras_) {
    walked_.Replay(*extra->consumer);
    if (const DosError error = extra->consumer->Failure(); error == DosError::None) {
      written.push_back(extra.get());
    } else {
      WarnLeft(*extra, "could not be written", error);
      GiveBackRoom(*extra);
    }
  }
  // Every list is closed, so each size is final: the patches below keep
  // every file's length. Only the lists the walk met are looked for.
  const bool main_listed = walked_.ListedEmpty(main_name_);
  std::vector<ListedSize> sizes;
  if (main_listed) sizes.push_back({run_.state.ListPath, run_.state.ListBytes});
  for (const Extra* extra : written) {
    SearchRec entry;
    if (walked_.ListedEmpty(extra->name) &&
        dos.FindFirst(extra->path, kAttrArchive | kAttrReadOnly, entry) == DosError::None) {
      sizes.push_back({extra->path, entry.size()});
    }
  }
  // The main list is the run's: a failure there ends it, as its own patch
  // does. A list beside it that cannot take the sizes is left as it was.
  std::vector<ListedSize> others(sizes.begin() + (main_listed ? 1 : 0), sizes.end());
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
