#include "model/BackgroundImageSource.h"

#include <algorithm>

namespace tamrix {

std::string backgroundDisplayName(std::string_view baseName) {
    static constexpr std::string_view suffix = "-unsplash";
    std::string name;
    name.reserve(baseName.size());
    for (std::size_t i = 0; i < baseName.size();) {
        if (baseName.substr(i, suffix.size()) == suffix) {
            i += suffix.size();
            continue;
        }
        name.push_back(baseName[i]);
        ++i;
    }
    std::replace(name.begin(), name.end(), '-', ' ');
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

BackgroundImageSource makeCustomBackground(const std::filesystem::path& url) {
    return {backgroundDisplayName(url.stem().string()), url, std::nullopt, false};
}

} // namespace tamrix
