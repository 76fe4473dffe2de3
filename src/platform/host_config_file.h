#pragma once
// Host configuration files that are read before the machine exists (the
// Linux FBB's fbb.conf): read whole, never blocking on a FIFO or a device.

#include <string>

namespace vorlane {

// Reads a regular file of at most a megabyte. False with the reason in
// words when it cannot be read.
bool ReadHostConfigFile(const std::string& path, std::string& bytes, std::string& reason);

// Whether the path names a folder (links followed).
bool IsHostFolder(const std::string& path);

}  // namespace vorlane
