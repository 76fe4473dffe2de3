#include "platform/shared_library.h"

#include <dlfcn.h>

namespace vorlane {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names, std::string_view missing) {
  std::string reasons;
  for (const char* name : names) {
    handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle_ != nullptr) {
      name_ = name;
      return;
    }
    const char* error = dlerror();
    if (!reasons.empty()) reasons += "; ";
    reasons += error != nullptr ? error : name;
  }
  failure_ = std::string(missing) + " (" + reasons + ")";
}

SharedLibrary::~SharedLibrary() {
  if (handle_ != nullptr && !failure_.empty()) dlclose(handle_);
}

void* SharedLibrary::Address(const char* name) {
  if (handle_ == nullptr) return nullptr;
  void* address = dlsym(handle_, name);
  if (address == nullptr && failure_.empty()) failure_ = name_ + " has no " + name;
  return address;
}

}  // namespace vorlane
