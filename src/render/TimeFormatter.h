#pragma once

#include <string>

namespace tamrix {

// "MM:SS" of a time in seconds, truncated towards zero; minutes are not capped.
// Non-finite or negative times read as 00:00.
std::string formatTime(double seconds);

} // namespace tamrix
