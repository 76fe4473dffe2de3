#pragma once
// A library the program loads when a run first needs it, not when it
// starts: SDL2 for the window display, libarchive for the archive kinds of
// today. A run that needs neither starts without them and the libraries
// they bring along, as fast and as small as ever.

#include <initializer_list>
#include <string>
#include <string_view>

namespace vorlane {

class SharedLibrary {
 public:
  // Opens the first of the names that loads. When none does, Failure()
  // starts with `missing` and gives the loader's reason in parentheses.
  SharedLibrary(std::initializer_list<const char*> names, std::string_view missing);
  // A library that lacks a function is let go again; a complete one stays
  // loaded for the rest of the process (SDL leaves threads and handlers of
  // its own behind that must not lose their code).
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Looks the function up by its name; the first one missing makes the
  // failure ("libarchive.so.13 has no archive_read_new").
  template <typename Function>
  void Find(Function*& into, const char* name) {
    into = reinterpret_cast<Function*>(Address(name));
  }

  // Empty when the library is loaded with every function looked up so far.
  const std::string& Failure() const { return failure_; }

 private:
  void* Address(const char* name);

  void* handle_ = nullptr;
  std::string name_;  // the name that loaded
  std::string failure_;
};

// A library's table of functions (one type a library), loaded at the first
// call and kept: `find_all` fills it from the library. Tried once per
// process: a library that is not there does not appear during a run.
// nullptr with the failure in `why` where it cannot be loaded or lacks a
// function.
template <typename Functions>
const Functions* LoadOnce(std::initializer_list<const char*> names, std::string_view missing,
                          void (*find_all)(SharedLibrary&, Functions&), std::string& why) {
  static Functions functions;
  static const std::string failure = [&] {
    SharedLibrary library(names, missing);
    find_all(library, functions);
    return library.Failure();
  }();
  if (failure.empty()) return &functions;
  why = failure;
  return nullptr;
}

}  // namespace vorlane
