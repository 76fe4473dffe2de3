#pragma once
// Blank trimming of texts: a blank is the space character only (tabs stay).

#include <string>
#include <string_view>

namespace vorlane {

std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

}  // namespace vorlane
