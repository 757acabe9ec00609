#include "editor/MediaPreviewPlayer.h"

#include "platform/media/Player.h"

namespace tamrix {

MediaPreviewPlayer::MediaPreviewPlayer(std::shared_ptr<media::Player> player) : player_(std::move(player)) {}

float MediaPreviewPlayer::rate() const {
    return player_->rate();
}
void MediaPreviewPlayer::setRate(float rate) {
    player_->setRate(rate);
}
media::Time MediaPreviewPlayer::currentTime() const {
    return player_->currentTime();
}

void MediaPreviewPlayer::seek(media::Time to, std::function<void(bool)> completion) {
    player_->seek(to, std::move(completion));
}

PreviewPlayer::Token MediaPreviewPlayer::addPeriodicTimeObserver(media::Time interval,
                                                                 std::function<void(media::Time)> callback) {
    return player_->addPeriodicTimeObserver(interval, std::move(callback));
}

PreviewPlayer::Token MediaPreviewPlayer::addRateObserver(std::function<void()> callback) {
    return player_->addRateObserver(std::move(callback));
}

PreviewPlayer::Token MediaPreviewPlayer::addItemDurationObserver(std::function<void(media::Time)> callback) {
    return player_->addItemDurationObserver(std::move(callback));
}

PreviewPlayer::Token MediaPreviewPlayer::addPlayedToEndObserver(std::function<void()> callback) {
    return player_->addPlayedToEndObserver(std::move(callback));
}

void MediaPreviewPlayer::removeObserver(Token token) {
    player_->removeObserver(token);
}

} // namespace tamrix
