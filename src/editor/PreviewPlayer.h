#pragma once

#include "platform/media/Time.h"

#include <cstdint>
#include <functional>

namespace tamrix {

// What the editor asks of its preview player. Every callback runs on the main thread, never
// inline in the call that caused it. `MediaPreviewPlayer` plays a movie; tests script one.
class PreviewPlayer {
  public:
    using Token = std::uint64_t;

    virtual ~PreviewPlayer() = default;

    virtual float rate() const = 0;
    // At or below 0 pauses; NaN is ignored.
    virtual void setRate(float rate) = 0;
    void pause() { setRate(0); }
    virtual media::Time currentTime() const = 0;
    // Exact seek; the completion gets false when a later seek took its place.
    virtual void seek(media::Time to, std::function<void(bool finished)> completion = {}) = 0;

    // Every interval of media time while playing, and once on each seek, play and pause.
    virtual Token addPeriodicTimeObserver(media::Time interval,
                                          std::function<void(media::Time)> callback) = 0;
    virtual Token addRateObserver(std::function<void()> callback) = 0;
    // The item's duration, once it is known.
    virtual Token addItemDurationObserver(std::function<void(media::Time)> callback) = 0;
    // The item played to its end and the player stopped.
    virtual Token addPlayedToEndObserver(std::function<void()> callback) = 0;
    virtual void removeObserver(Token token) = 0;
};

} // namespace tamrix
