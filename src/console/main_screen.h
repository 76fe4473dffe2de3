#pragma once
// The main screen: the title bar with the program's name, version and date,
// the striped background and the bottom line.

#include <string>
#include <string_view>

namespace vorlane {

struct Run;

// "2.0" and the version mark.
inline constexpr std::string_view kVersionText = "2.0\xE1";

// The 80 characters of the title bar for a date text (dd-mm-yyyy).
std::string TitleBarText(std::string_view date_text);

// The 80 characters of the bottom line; its first three are "  " and the mark.
std::string_view BottomLineText();

// Loads the program's font, fades to black and draws the main screen; the
// palette is black when it returns.
void ShowMainScreen(Run& run);

}  // namespace vorlane
