#pragma once

#include "platform/media/Asset.h"

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

extern "C" {
#include <libavutil/rational.h>
}

namespace media {

// A movie file and its audio and video tracks, as read when it was opened. Readers open the file
// again for themselves, so an asset holds no file open.
class FileAsset final : public Asset, public std::enable_shared_from_this<FileAsset> {
  public:
    const std::filesystem::path& path() const { return path_; }

    Time duration() const override { return duration_; }
    std::vector<AssetTrack> tracks() const override { return tracks_; }
    using Asset::tracks;
    // One segment per track: the file's own timeline from zero to the asset's duration.
    std::vector<CompositionSegment> segments(int32_t trackID) const override;

    // The demuxer's stream number of a track, or -1.
    int streamIndex(int32_t trackID) const;

  private:
    friend class Asset;
    explicit FileAsset(std::filesystem::path path);

    std::filesystem::path path_;
    Time duration_;
    std::vector<AssetTrack> tracks_;
    std::map<int32_t, int> streamIndex_;
};

} // namespace media
