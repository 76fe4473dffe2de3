#include "platform/dos/dos_failure_record.h"

#include "platform/dos/dos_host_paths.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_state.h"
#include "platform/video/cp437.h"

namespace vorlane {
namespace {

constexpr int kDeepestPath = 64;  // parts of a path; a DOS path has far fewer

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string Dos::HostPathOf(std::string_view dos_path) {
  // The deepest folder on the way that exists, and the parts below it as
  // they were given.
  std::string existing(dos_path);
  std::string below;
  for (int part = 0; part < kDeepestPath; ++part) {
    ResolvedPath resolved;
    if (impl_->resolver.Resolve(existing, resolved) == DosError::None && !resolved.host_path.empty()) {
      return below.empty() ? resolved.host_path : JoinHostPath(resolved.host_path, below);
    }
    const size_t drive = existing.size() >= 2 && existing[1] == ':' ? 2 : 0;
    size_t cut = existing.size();
    while (cut > drive && !IsSeparator(existing[cut - 1])) --cut;
    const std::string name = existing.substr(cut);
    if (name.empty()) return {};  // a drive or its root that does not resolve: not mapped
    below = below.empty() ? Cp437ToUtf8(name) : JoinHostPath(Cp437ToUtf8(name), below);
    // Keep a root's own separator ("C:\NAME" -> "C:\"); a name alone is in
    // the current folder.
    const bool root_separator = cut == drive + 1;
    existing.resize(cut > drive && !root_separator ? cut - 1 : cut);
    if (existing.empty()) existing.push_back('.');
  }
  return {};
}

std::string Dos::HostPathOf(const OwnFile& file) const {
  if (impl_->own_file_folder.empty()) return {};
  return JoinHostPath(impl_->own_file_folder, Cp437ToUtf8(DosUpper(file.name())));
}

// The texts are copied only for a failure: a walk over many files fails
// rarely and succeeds often.
DosError FailureRecordingDos::Noted(DosError result, DosOperation operation, std::string_view path, bool own_file,
                                    std::string_view target_path) {
  if (result != DosError::None) {
    last_ = DosFailure{operation, std::string(path), std::string(target_path), own_file, LastHostErrno(), result};
  }
  return result;
}

DosError FailureRecordingDos::NotedForHandle(DosError result, DosOperation operation, int handle) {
  if (result == DosError::None) return result;
  const auto found = opened_.find(handle);
  if (found == opened_.end()) return Noted(result, operation, {});
  return Noted(result, operation, found->second.path, found->second.own_file);
}

DosError FailureRecordingDos::NotedOpen(DosError result, DosOperation operation, std::string_view path, bool own_file,
                                        int handle) {
  if (result == DosError::None) {
    opened_[handle] = Opened{std::string(path), own_file};
    return result;
  }
  return Noted(result, operation, path, own_file);
}

void FailureRecordingDos::NoteShortRead(int handle) {
  ForgetHostErrno();
  // Only the note is wanted: the file layer returns the error itself.
  IgnoreDosError(NotedForHandle(DosError::DiskRead, DosOperation::Read, handle));
}

DosError FailureRecordingDos::Open(std::string_view path, FileAccess access, int& handle) {
  ForgetHostErrno();
  const DosError result = Dos::Open(path, access, handle);
  return NotedOpen(result, DosOperation::Open, path, false, handle);
}

DosError FailureRecordingDos::Create(std::string_view path, int& handle) {
  ForgetHostErrno();
  const DosError result = Dos::Create(path, handle);
  return NotedOpen(result, DosOperation::Create, path, false, handle);
}

DosError FailureRecordingDos::Open(const OwnFile& file, FileAccess access, int& handle) {
  ForgetHostErrno();
  const DosError result = Dos::Open(file, access, handle);
  return NotedOpen(result, DosOperation::Open, file.name(), true, handle);
}

DosError FailureRecordingDos::Create(const OwnFile& file, int& handle) {
  ForgetHostErrno();
  const DosError result = Dos::Create(file, handle);
  return NotedOpen(result, DosOperation::Create, file.name(), true, handle);
}

DosError FailureRecordingDos::Read(int handle, std::span<uint8_t> buffer, size_t& bytes_read) {
  ForgetHostErrno();
  return NotedForHandle(Dos::Read(handle, buffer, bytes_read), DosOperation::Read, handle);
}

DosError FailureRecordingDos::Write(int handle, std::span<const uint8_t> data) {
  ForgetHostErrno();
  return NotedForHandle(Dos::Write(handle, data), DosOperation::Write, handle);
}

DosError FailureRecordingDos::Append(int handle, std::span<const uint8_t> data, uint32_t& at) {
  ForgetHostErrno();
  return NotedForHandle(Dos::Append(handle, data, at), DosOperation::Write, handle);
}

DosError FailureRecordingDos::Seek(int handle, uint32_t position) {
  ForgetHostErrno();
  return NotedForHandle(Dos::Seek(handle, position), DosOperation::Seek, handle);
}

DosError FailureRecordingDos::Position(int handle, uint32_t& position) {
  ForgetHostErrno();
  return NotedForHandle(Dos::Position(handle, position), DosOperation::Seek, handle);
}

DosError FailureRecordingDos::Size(int handle, uint32_t& size) {
  ForgetHostErrno();
  return NotedForHandle(Dos::Size(handle, size), DosOperation::Attributes, handle);
}

DosError FailureRecordingDos::Commit(int handle) {
  ForgetHostErrno();
  return NotedForHandle(Dos::Commit(handle), DosOperation::Commit, handle);
}

DosError FailureRecordingDos::Close(int handle) {
  ForgetHostErrno();
  const DosError result = NotedForHandle(Dos::Close(handle), DosOperation::Close, handle);
  opened_.erase(handle);  // gone whatever the close says
  return result;
}

DosError FailureRecordingDos::GetAttributes(std::string_view path, uint8_t& attributes, AttributeDetail detail) {
  ForgetHostErrno();
  return Noted(Dos::GetAttributes(path, attributes, detail), DosOperation::Attributes, path);
}

DosError FailureRecordingDos::FindFirst(std::string_view pattern, uint8_t attributes, SearchRec& rec, SearchLook look) {
  ForgetHostErrno();
  last_search_ = pattern;
  const DosError result = Dos::FindFirst(pattern, attributes, rec, look);
  return Noted(result, DosOperation::Search, last_search_);
}

DosError FailureRecordingDos::FindNext(SearchRec& rec) {
  ForgetHostErrno();
  const DosError result = Dos::FindNext(rec);
  return Noted(result, DosOperation::Search, last_search_);
}

DosError FailureRecordingDos::Delete(std::string_view path) {
  ForgetHostErrno();
  return Noted(Dos::Delete(path), DosOperation::Delete, path);
}

DosError FailureRecordingDos::Rename(std::string_view from, std::string_view to) {
  ForgetHostErrno();
  return Noted(Dos::Rename(from, to), DosOperation::Rename, from, false, to);
}

DosError FailureRecordingDos::CommitDirectory(std::string_view path) {
  ForgetHostErrno();
  return Noted(Dos::CommitDirectory(path), DosOperation::Commit, path);
}

DosError FailureRecordingDos::KeepAs(std::string_view path, std::string_view second) {
  ForgetHostErrno();
  return Noted(Dos::KeepAs(path, second), DosOperation::Rename, path, false, second);
}

DosError FailureRecordingDos::RenameOver(std::string_view from, std::string_view to) {
  ForgetHostErrno();
  const DosError result = Noted(Dos::RenameOver(from, to), DosOperation::Rename, from, false, to);
  if (result != DosError::None) last_->replaces = true;
  return result;
}

DosError FailureRecordingDos::CreateReplacement(std::string_view path, int& handle) {
  ForgetHostErrno();
  const DosError result = Dos::CreateReplacement(path, handle);
  return NotedOpen(result, DosOperation::Create, path, false, handle);
}

// Its rename takes the place of the file it replaces: that file being there
// is no reason.
DosError FailureRecordingDos::CommitReplacement(std::string_view path) {
  ForgetHostErrno();
  const DosError result = Noted(Dos::CommitReplacement(path), DosOperation::Rename, path);
  if (result != DosError::None) last_->replaces = true;
  return result;
}

// The cut that takes back a failed write is part of that write.
DosError FailureRecordingDos::Truncate(int handle, uint32_t size) {
  ForgetHostErrno();
  return NotedForHandle(Dos::Truncate(handle, size), DosOperation::Write, handle);
}

DosError FailureRecordingDos::SaveHiddenCopy(std::string_view path, std::string_view name) {
  ForgetHostErrno();
  return Noted(Dos::SaveHiddenCopy(path, name), DosOperation::Backup, path);
}

DosError FailureRecordingDos::HiddenNames(std::string_view folder, std::vector<std::string>& names) {
  ForgetHostErrno();
  return Noted(Dos::HiddenNames(folder, names), DosOperation::Search, folder);
}

DosError FailureRecordingDos::DeleteHidden(std::string_view folder, std::string_view name) {
  ForgetHostErrno();
  return Noted(Dos::DeleteHidden(folder, name), DosOperation::Delete, folder);
}

DosError FailureRecordingDos::LockFolder(std::string_view path, FolderLock& outcome) {
  ForgetHostErrno();
  return Noted(Dos::LockFolder(path, outcome), DosOperation::Lock, path);
}

DosError FailureRecordingDos::CheckWritable(std::string_view path, WritableAs how) {
  ForgetHostErrno();
  return Noted(Dos::CheckWritable(path, how), DosOperation::Access, path);
}

}  // namespace vorlane
