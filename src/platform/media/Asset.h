#pragma once

#include "platform/media/AssetTrack.h"
#include "platform/media/CompositionSegment.h"
#include "platform/media/Time.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace media {

class FileAsset;

// A movie that readers can read: a movie file, or a composition of parts of movie files.
// Assets are shared between threads once built and are not changed while a reader reads them.
class Asset {
  public:
    // Opens a QuickTime or MPEG-4 movie and reads its tracks. Throws MediaError naming the file and
    // the reason when it is missing or unreadable.
    static std::shared_ptr<FileAsset> open(const std::filesystem::path& path);

    virtual ~Asset() = default;

    virtual Time duration() const = 0;
    virtual std::vector<AssetTrack> tracks() const = 0;
    // Where the media of a track comes from, in target-time order; empty for an unknown track.
    virtual std::vector<CompositionSegment> segments(int32_t trackID) const = 0;

    std::vector<AssetTrack> tracks(MediaType type) const;
    std::optional<AssetTrack> track(int32_t trackID) const;

  protected:
    Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;
};

} // namespace media
