#include "platform/media/ThreadName.h"

#include <pthread.h>

namespace media {

std::string threadNameFor(std::string_view label) {
    constexpr std::string_view kPrefix = "com.tamrix.";
    constexpr size_t kMaxName = 15; // Linux's limit, without the terminator
    if (label.starts_with(kPrefix) && label.size() > kPrefix.size()) label.remove_prefix(kPrefix.size());
    if (label.size() > kMaxName) label.remove_prefix(label.size() - kMaxName);
    return std::string(label);
}

void nameThread(std::thread& thread, std::string_view label) {
    pthread_setname_np(thread.native_handle(), threadNameFor(label).c_str());
}

} // namespace media
