#pragma once

#include "editor/PreviewPlayer.h"

#include <memory>

namespace media {
class Player;
}

namespace tamrix {

// The preview player on the media layer's player. Its callbacks already arrive through the
// main-thread executor the player was made with.
class MediaPreviewPlayer : public PreviewPlayer {
  public:
    explicit MediaPreviewPlayer(std::shared_ptr<media::Player> player);

    media::Player& player() const { return *player_; }

    float rate() const override;
    void setRate(float rate) override;
    media::Time currentTime() const override;
    void seek(media::Time to, std::function<void(bool finished)> completion) override;
    Token addPeriodicTimeObserver(media::Time interval, std::function<void(media::Time)> callback) override;
    Token addRateObserver(std::function<void()> callback) override;
    Token addItemDurationObserver(std::function<void(media::Time)> callback) override;
    Token addPlayedToEndObserver(std::function<void()> callback) override;
    void removeObserver(Token token) override;

  private:
    std::shared_ptr<media::Player> player_;
};

} // namespace tamrix
