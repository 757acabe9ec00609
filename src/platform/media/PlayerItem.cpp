#include "platform/media/PlayerItem.h"

#include "platform/media/CompositionFrameBuilder.h"
#include "platform/media/MediaError.h"

namespace media {

PlayerItem::PlayerItem(std::shared_ptr<const Asset> asset) : asset_(std::move(asset)) {
    if (!asset_) throw MediaError("A player item needs an asset");
    if (asset_->tracks(MediaType::video).empty()) throw MediaError("The movie has no video track");
}

void PlayerItem::setVideoComposition(std::optional<VideoComposition> composition) {
    Configuration next;
    if (composition) {
        validateVideoComposition(*composition);
        next.compositor = composition->compositorFactory();
        if (!next.compositor) throw MediaError("The video composition's factory made no compositor");
        next.renderContext = std::make_shared<RenderContext>(composition->renderSize);
        next.composition = std::make_shared<const VideoComposition>(std::move(*composition));
    }
    std::lock_guard lock(mutex_);
    configuration_ = std::move(next);
}

std::optional<VideoComposition> PlayerItem::videoComposition() const {
    std::lock_guard lock(mutex_);
    if (!configuration_.composition) return std::nullopt;
    return *configuration_.composition;
}

std::shared_ptr<VideoCompositor> PlayerItem::customVideoCompositor() const {
    std::lock_guard lock(mutex_);
    return configuration_.compositor;
}

PlayerItem::Configuration PlayerItem::configuration() const {
    std::lock_guard lock(mutex_);
    return configuration_;
}

Time PlayerItem::duration() const {
    std::lock_guard lock(mutex_);
    return status_ == Status::readyToPlay ? asset_->duration() : Time::invalid();
}

PlayerItem::Status PlayerItem::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::string PlayerItem::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void PlayerItem::becomeReady() {
    std::lock_guard lock(mutex_);
    if (status_ == Status::unknown) status_ = Status::readyToPlay;
}

void PlayerItem::fail(const std::string& reason) {
    std::lock_guard lock(mutex_);
    if (status_ == Status::failed) return;
    status_ = Status::failed;
    error_ = reason;
}

} // namespace media
