#pragma once
// The machine's DOS services: the plain ones, remembering the last
// operation that failed (its kind, the file it concerned, the host's error),
// so that the end of a run can say what and where in one line.

#include <map>
#include <optional>
#include <string>

#include "platform/dos/dos.h"

namespace vorlane {

class FailureRecordingDos final : public Dos {
 public:
  using Dos::Dos;

  const DosFailure* LastFailure() const override { return last_ ? &*last_ : nullptr; }
  void NoteShortRead(int handle) override;

  DosError Open(std::string_view path, FileAccess access, int& handle) override;
  DosError Create(std::string_view path, int& handle) override;
  DosError Open(const OwnFile& file, FileAccess access, int& handle) override;
  DosError Create(const OwnFile& file, int& handle) override;
  DosError Read(int handle, std::span<uint8_t> buffer, size_t& bytes_read) override;
  DosError Write(int handle, std::span<const uint8_t> data) override;
  DosError Append(int handle, std::span<const uint8_t> data, uint32_t& at) override;
  DosError Seek(int handle, uint32_t position) override;
  DosError Position(int handle, uint32_t& position) override;
  DosError Size(int handle, uint32_t& size) override;
  DosError Commit(int handle) override;
  DosError Close(int handle) override;
  using Dos::GetAttributes;
  DosError GetAttributes(std::string_view path, uint8_t& attributes, AttributeDetail detail) override;
  DosError FindFirst(std::string_view pattern, uint8_t attributes, SearchRec& rec,
                     SearchLook look = SearchLook::AtHandOut) override;
  DosError FindNext(SearchRec& rec) override;
  DosError Delete(std::string_view path) override;
  DosError Rename(std::string_view from, std::string_view to) override;
  DosError CommitDirectory(std::string_view path) override;
  DosError KeepAs(std::string_view path, std::string_view second) override;
  DosError RenameOver(std::string_view from, std::string_view to) override;
  DosError CreateReplacement(std::string_view path, int& handle) override;
  DosError CommitReplacement(std::string_view path) override;
  DosError Truncate(int handle, uint32_t size) override;
  DosError SaveHiddenCopy(std::string_view path, std::string_view name) override;
  DosError HiddenNames(std::string_view folder, std::vector<std::string>& names) override;
  DosError DeleteHidden(std::string_view folder, std::string_view name) override;
  DosError LockFolder(std::string_view path, FolderLock& outcome) override;
  DosError CheckWritable(std::string_view path, WritableAs how) override;

 private:
  // What a handle was opened by.
  struct Opened {
    std::string path;
    bool own_file = false;
  };

  // Keeps the operation as the last failure when result is one.
  DosError Noted(DosError result, DosOperation operation, std::string_view path, bool own_file = false,
                 std::string_view target_path = {});
  DosError NotedForHandle(DosError result, DosOperation operation, int handle);
  // Notes the new handle (a successful open) and the outcome.
  DosError NotedOpen(DosError result, DosOperation operation, std::string_view path, bool own_file, int handle);

  std::optional<DosFailure> last_;
  std::map<int, Opened> opened_;
  std::string last_search_;  // the pattern FindNext goes on with
};

}  // namespace vorlane
