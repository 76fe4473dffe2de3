#include "platform/dos/dos_handles.h"

namespace vorlane {

bool HandleTable::Full() const {
  for (const auto& slot : slots_) {
    if (!slot) return false;
  }
  return true;
}

int HandleTable::Add(OpenFile file) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i]) {
      file.opened_order = opened_count_++;
      slots_[i] = file;
      return kFirstHandle + static_cast<int>(i);
    }
  }
  return -1;
}

OpenFile* HandleTable::Get(int handle) {
  const int index = handle - kFirstHandle;
  if (index < 0 || static_cast<size_t>(index) >= slots_.size() || !slots_[index]) return nullptr;
  return &*slots_[index];
}

std::optional<OpenFile> HandleTable::Remove(int handle) {
  OpenFile* file = Get(handle);
  if (file == nullptr) return std::nullopt;
  std::optional<OpenFile> removed = *file;
  slots_[static_cast<size_t>(handle - kFirstHandle)].reset();
  return removed;
}

std::optional<uint32_t> HandleTable::SizeWhileWriting(dev_t device, ino_t inode) const {
  const OpenFile* earliest = nullptr;
  for (const auto& slot : slots_) {
    if (!slot || slot->access == FileAccess::Read) continue;
    if (slot->device != device || slot->inode != inode) continue;
    if (earliest == nullptr || slot->opened_order < earliest->opened_order) earliest = &*slot;
  }
  if (earliest == nullptr) return std::nullopt;
  return earliest->size_at_open;
}

std::vector<int> HandleTable::OpenDescriptors() const {
  std::vector<int> fds;
  for (const auto& slot : slots_) {
    if (slot) fds.push_back(slot->fd);
  }
  return fds;
}

}  // namespace vorlane
