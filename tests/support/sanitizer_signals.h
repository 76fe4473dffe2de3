#pragma once
// Under AddressSanitizer (make test-sanitize) the sanitizer catches SIGSEGV,
// SIGBUS and SIGFPE itself: its report ends the process with exit code 1,
// so a program that hands a fatal signal on to the action there was before
// its own would seem not to die of the signal. The crash tests want the
// signal's own end, so they leave fatal signals to the program: a child that
// is started anew gets these options in its environment; a test program
// whose forked children crash names them as its defaults
// (__asan_default_options, which ASAN_OPTIONS still overrides). In a build
// without the sanitizer they mean nothing.

namespace vorlane::testing {

inline constexpr const char* kSanitizerLeavesFatalSignals =
    "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";

// The window display's desktop libraries (SDL2, Xlib, the GL drivers), loaded
// with dlopen, keep a few blocks to the end of the process, which the leak
// checker would report as the program's and end it with its own exit code.
// The window's tests leave those to the libraries.
inline constexpr const char* kSanitizerLeavesDesktopLeaks = "detect_leaks=0";

}  // namespace vorlane::testing
