#include "labels/dir_table_completion.h"

#include <algorithm>
#include <string>

#include "console/status_panel.h"
#include "labels/dir_exists.h"
#include "labels/label_set.h"
#include "labels/path_order.h"
#include "run/run.h"

namespace vorlane {
namespace {

// Removes one backslash of the first pair, where a path that ended in a
// backslash was joined to another piece.
void RemoveDoubleBackslash(std::string& path) {
  if (const size_t pair = path.find("\\\\"); pair != std::string::npos) path.erase(pair, 1);
}

bool EndsWithColon(const std::string& text) { return !text.empty() && text.back() == ':'; }

// A text stored into a DirTable field is cut to the field's limit.
void AppendCut(std::string& field, std::string_view text) {
  field += text;
  if (field.size() > kDirPathLimit) field.resize(kDirPathLimit);
}

bool AddEntry(RunState& state, std::string_view real, std::string_view yapp, std::string_view label) {
  if (state.DirCount >= kDirTableCapacity) return false;
  ++state.DirCount;
  state.DirTable[static_cast<size_t>(state.DirCount)] = MakeDirEntry(real, yapp, label);
  return true;
}

// The sort may leave the table nearly full, and every YAPP drive adds a root
// entry. A root is what gives a drive's directories their FBB letter (the
// listing pass carries it from the root to the directories below), so a
// root that finds no place takes that of the last labelled directory
// rather than being left out; that directory is then not listed, its label
// stays in the label file. Only a table of 130 roots drops the next one.
void MakeRoomForRoot(RunState& state, int& labelled) {
  if (state.DirCount < kDirTableCapacity || labelled == 0) return;
  auto& table = state.DirTable;
  std::move(table.begin() + labelled + 1, table.begin() + state.DirCount + 1, table.begin() + labelled);
  --labelled;
  --state.DirCount;
}

}  // namespace

void AddRootEntries(Run& run) {
  RunState& state = run.state;
  int labelled = state.DirCount;  // the entries the sort took from the label file
  if (!state.ListRoots.empty()) {
    for (const std::string& root : state.ListRoots) {
      MakeRoomForRoot(state, labelled);
      AddEntry(state, root, root, "ROOT");
    }
    return;
  }
  std::string s = state.YappDrives;
  do {
    // From the drive letter before the first ":" on.
    if (const size_t colon = s.find(':'); colon != std::string::npos && colon > 0) s.erase(0, colon - 1);
    // The item before the first comma, without its last character (the
    // backslash C:\YAPP\ ends in); nothing when there is no comma.
    const size_t comma = s.find(',');
    const std::string root = comma != std::string::npos && comma >= 2 ? s.substr(0, comma - 1) : std::string();
    MakeRoomForRoot(state, labelled);
    AddEntry(state, root, root.substr(0, std::min<size_t>(2, root.size())), "ROOT");
    // Without a comma there is no next item (YappDrives always ends in one).
    if (comma == std::string::npos) break;
    s.erase(0, comma);
  } while (s.find(':') != std::string::npos);
}

void AddUnlabeledEntries(Run& run) {
  RunState& state = run.state;
  Dos& dos = run.machine.dos();
  const DosPass pass(dos);  // each folder is read once, whatever looks into it
  const int searched = state.DirCount;
  for (int i = 1; i <= searched; ++i) {
    // Copies: adding entries below must not touch what is being searched.
    const std::string parent_real = state.DirTable[static_cast<size_t>(i)].RealPath;
    const std::string parent_yapp = state.DirTable[static_cast<size_t>(i)].YappPath;
    std::string pattern = parent_real;
    if (EndsWithColon(pattern)) pattern += '\\';
    pattern += "\\*.*";
    RemoveDoubleBackslash(pattern);

    SearchRec match;
    for (DosError found = dos.FindFirst(pattern, kAttrDirectory, match, SearchLook::FoldersOnly);
         found == DosError::None; found = dos.FindNext(match)) {
      // The kind comes from the folder's listing, and the search hands out
      // folders alone: what a folder's listing is kept of serves it.
      if (!match.IsDirectory() || match.name.find("..") != std::string::npos || match.name == ".") {
        continue;
      }
      std::string child = parent_real + "\\" + match.name;
      RemoveDoubleBackslash(child);
      bool listed = false;
      for (int j = 1; j <= searched && !listed; ++j) {
        listed = PathEqual(state.DirTable[static_cast<size_t>(j)].RealPath, child, LabelPathCase(state));
      }
      if (listed) continue;
      // A full table takes no more: its folders are not looked into.
      if (state.DirCount >= kDirTableCapacity || !DirExists(run, child)) continue;
      // The entry names the path just tested, without the doubled backslash
      // of a parent that ended in one (A:\PUB\ gives A:\PUB\UTIL).
      std::string child_yapp = parent_yapp + "\\" + match.name;
      RemoveDoubleBackslash(child_yapp);
      AddEntry(state, child, child_yapp, "Unlabeled directory");
      ShowCount(run, PanelCount::Directories, state.DirCount, PanelShade::Final);
    }
  }

  // Stable: entries with equal RealPath keep their order.
  auto first = state.DirTable.begin() + 1;
  std::stable_sort(first, first + state.DirCount,
                   [](const DirTableEntry& a, const DirTableEntry& b) { return PathLess(a.RealPath, b.RealPath); });

  for (int j = 1; j <= state.DirCount; ++j) {
    DirTableEntry& entry = state.DirTable[static_cast<size_t>(j)];
    if (EndsWithColon(entry.RealPath)) {
      AppendCut(entry.RealPath, "\\");
      AppendCut(entry.YappPath, "\\");
    }
    if (EndsWithColon(entry.YappPath)) AppendCut(entry.YappPath, "\\");
  }
}

}  // namespace vorlane
