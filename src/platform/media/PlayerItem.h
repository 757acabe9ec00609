#pragma once

#include "platform/media/Asset.h"
#include "platform/media/RenderContext.h"
#include "platform/media/Time.h"
#include "platform/media/VideoComposition.h"
#include "platform/media/VideoCompositor.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace media {

// What a player plays: an asset, optionally through a video composition that can change while it
// plays. The composition's compositor is made when the composition is set, so that the caller can
// configure it at once; the player's video thread takes it up at its next frame.
class PlayerItem {
  public:
    enum class Status { unknown, readyToPlay, failed };

    // The composition in force, as the video thread renders with it.
    struct Configuration {
        std::shared_ptr<const VideoComposition> composition; // null: the first video track as it is
        std::shared_ptr<VideoCompositor> compositor;
        std::shared_ptr<RenderContext> renderContext;
    };

    // Throws MediaError for a null asset or one without a video track.
    explicit PlayerItem(std::shared_ptr<const Asset> asset);

    const std::shared_ptr<const Asset>& asset() const { return asset_; }

    // Throws MediaError for a composition without frame duration, render size or compositor.
    void setVideoComposition(std::optional<VideoComposition> composition);
    std::optional<VideoComposition> videoComposition() const;
    // Null without a composition.
    std::shared_ptr<VideoCompositor> customVideoCompositor() const;

    // Invalid until the item is ready.
    Time duration() const;
    Status status() const;
    // Why the item failed; empty otherwise.
    std::string error() const;

    Configuration configuration() const;

  private:
    friend class Player;

    void becomeReady();
    // Keeps the first reason.
    void fail(const std::string& reason);

    std::shared_ptr<const Asset> asset_;
    mutable std::mutex mutex_;
    Configuration configuration_;
    Status status_ = Status::unknown;
    std::string error_;
};

} // namespace media
