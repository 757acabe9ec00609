#include "platform/media/Asset.h"

#include "platform/media/FileAsset.h"

#include <algorithm>

namespace media {

std::shared_ptr<FileAsset> Asset::open(const std::filesystem::path& path) {
    return std::shared_ptr<FileAsset>(new FileAsset(path));
}

std::vector<AssetTrack> Asset::tracks(MediaType type) const {
    std::vector<AssetTrack> all = tracks();
    std::erase_if(all, [type](const AssetTrack& t) { return t.mediaType != type; });
    return all;
}

std::optional<AssetTrack> Asset::track(int32_t trackID) const {
    for (const AssetTrack& t : tracks())
        if (t.trackID == trackID) return t;
    return std::nullopt;
}

} // namespace media
