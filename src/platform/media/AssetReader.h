#pragma once

#include "platform/media/Asset.h"
#include "platform/media/ReaderOutput.h"
#include "platform/media/ReaderState.h"

#include <memory>
#include <string>
#include <vector>

namespace media {

// Reads an asset through outputs: decoded frames of a track, frames built by a video compositor,
// or the mixed audio. Add the outputs, then start; each output then has its own thread.
// status, error and cancelReading may be called from any thread.
class AssetReader {
  public:
    using Status = ReaderStatus;

    // Throws MediaError for a null asset.
    explicit AssetReader(std::shared_ptr<const Asset> asset);
    // Cancels what is still reading and waits for the outputs' threads.
    ~AssetReader();
    AssetReader(const AssetReader&) = delete;
    AssetReader& operator=(const AssetReader&) = delete;

    const std::shared_ptr<const Asset>& asset() const { return asset_; }
    const std::vector<std::shared_ptr<ReaderOutput>>& outputs() const { return outputs_; }

    // Before reading starts, for an output of no other reader whose tracks are tracks of the asset.
    bool canAddOutput(const ReaderOutput& output) const;
    // Throws MediaError when canAddOutput is false.
    void addOutput(std::shared_ptr<ReaderOutput> output);

    // Starts every output. False, with the status failed or cancelled, when reading cannot start.
    bool startReading();
    void cancelReading();

    Status status() const { return state_->status(); }
    // Why reading failed; empty otherwise.
    std::string error() const { return state_->error(); }

  private:
    std::shared_ptr<const Asset> asset_;
    std::vector<std::shared_ptr<ReaderOutput>> outputs_;
    std::shared_ptr<ReaderState> state_;
};

} // namespace media
