#include "platform/media/AssetReader.h"

#include "platform/media/MediaError.h"

#include <algorithm>
#include <exception>

namespace media {

AssetReader::AssetReader(std::shared_ptr<const Asset> asset)
    : asset_(std::move(asset)), state_(std::make_shared<ReaderState>()) {
    if (!asset_) throw MediaError("A reader needs an asset");
}

AssetReader::~AssetReader() {
    state_->cancel();
    // Stop them all before joining any, so that none waits on another that is still running.
    for (auto& output : outputs_)
        output->stopReading();
    for (auto& output : outputs_)
        output->stopWorker();
}

bool AssetReader::canAddOutput(const ReaderOutput& output) const {
    if (state_->status() != Status::unknown || output.attached_) return false;
    std::vector<AssetTrack> assetTracks = asset_->tracks();
    return std::all_of(output.tracks().begin(), output.tracks().end(), [&](const AssetTrack& wanted) {
        return std::any_of(assetTracks.begin(), assetTracks.end(), [&](const AssetTrack& t) {
            return t.trackID == wanted.trackID && t.mediaType == wanted.mediaType;
        });
    });
}

void AssetReader::addOutput(std::shared_ptr<ReaderOutput> output) {
    if (!output || !canAddOutput(*output)) throw MediaError("The output cannot be added to this reader");
    output->attached_ = true;
    outputs_.push_back(std::move(output));
}

bool AssetReader::startReading() {
    if (state_->status() != Status::unknown) return false;
    try {
        for (auto& output : outputs_)
            output->prepare(*asset_);
    } catch (const std::exception& e) {
        state_->fail(e.what());
        return false;
    }
    std::vector<ReaderOutput*> outputs;
    for (auto& output : outputs_)
        outputs.push_back(output.get());
    if (!state_->begin(outputs)) return false;
    for (auto& output : outputs_)
        output->start(state_);
    return true;
}

void AssetReader::cancelReading() {
    state_->cancel();
}

} // namespace media
