#include "render/WebcamFeed.h"

#include "platform/media/Asset.h"
#include "platform/media/AssetReader.h"
#include "platform/media/FileAsset.h"
#include "platform/media/TrackOutput.h"

#include <QtDebug>

namespace tamrix {
namespace {

constexpr double kRewindThreshold = 0.1;

class MovieFrameSource final : public WebcamFeed::FrameSource {
  public:
    MovieFrameSource(std::unique_ptr<media::AssetReader> reader, std::shared_ptr<media::TrackOutput> output)
        : reader_(std::move(reader)), output_(std::move(output)) {}

    std::optional<media::SampleBuffer> next() override { return output_->copyNextSampleBuffer(); }
    bool isReading() const override { return reader_->status() == media::ReaderStatus::reading; }

  private:
    std::unique_ptr<media::AssetReader> reader_;
    std::shared_ptr<media::TrackOutput> output_;
};

} // namespace

WebcamFeed::SourceOpener WebcamFeed::movieOpener() {
    return [](const std::filesystem::path& url) -> std::unique_ptr<FrameSource> {
        try {
            std::shared_ptr<media::FileAsset> asset = media::Asset::open(url);
            const auto tracks = asset->media::Asset::tracks(media::MediaType::video);
            if (tracks.empty()) return nullptr;
            auto reader = std::make_unique<media::AssetReader>(asset);
            auto output = std::make_shared<media::TrackOutput>(tracks.front());
            reader->addOutput(output);
            if (!reader->startReading()) return nullptr;
            return std::make_unique<MovieFrameSource>(std::move(reader), std::move(output));
        } catch (const std::exception& error) {
            qWarning("Webcam movie not used: %s", error.what());
            return nullptr;
        }
    };
}

WebcamFeed::WebcamFeed(std::filesystem::path url, SourceOpener opener)
    : url_(std::move(url)), opener_(std::move(opener)) {
    open();
}

void WebcamFeed::open() {
    source_.reset(); // the old reader stops before the new one starts
    source_ = opener_ ? opener_(url_) : nullptr;
    if (!source_) enabled_ = false;
    current_.reset();
    next_.reset();
}

media::PixelBufferRef WebcamFeed::frameAt(double time) {
    if (!enabled_) return nullptr;
    if (time < lastTime_ - kRewindThreshold) open();
    lastTime_ = time;
    while (source_ && source_->isReading()) {
        std::optional<media::SampleBuffer> sample = next_ ? std::move(next_) : source_->next();
        next_.reset();
        if (!sample) break;
        if (sample->presentationTime.seconds() > time) {
            next_ = std::move(sample);
            break;
        }
        current_ = sample->video;
    }
    return current_;
}

} // namespace tamrix
