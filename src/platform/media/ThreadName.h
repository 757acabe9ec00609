#pragma once

#include <string>
#include <string_view>
#include <thread>

namespace media {

// The OS name of a thread that serves a queue labelled "com.tamrix.<part>": the part, within the
// kernel's 15 characters, so that top and debuggers show whose thread it is. A part that is still too
// long keeps its end, the most specific bit.
std::string threadNameFor(std::string_view label);

void nameThread(std::thread& thread, std::string_view label);

} // namespace media
