#include "platform/media/AudioTrackRenderer.h"

#include "platform/media/FileAsset.h"
#include "platform/media/MediaError.h"

#include <algorithm>

namespace media {
namespace {

// Decoding starts this much before a segment and is cut off at its start: the first frame after a
// seek lacks the frame before it that a transform codec overlaps with, and would click.
const Time kPreRoll{1, 10, true};

} // namespace

// The segment being played.
struct AudioTrackRenderer::Active {
    Active(const CompositionSegment& segment, int sampleRate, int channels)
        : decoder(segment.source->path(), segment.source->streamIndex(segment.sourceTrackID)),
          resampler(sampleRate, channels), frame(makeFrame()) {}

    StreamDecoder decoder;
    AudioResampler resampler;
    std::optional<TempoFilter> tempo;
    FramePtr frame;
    int64_t targetStart = 0; // output frames
    int64_t targetEnd = 0;
    int64_t sourceStart = 0; // source frames, counted at the output rate
    int64_t sourceEnd = 0;
    std::optional<int64_t> sourcePosition; // source frame of the next converted sample
    bool inputDone = false;
    std::vector<float> scratch;
};

AudioTrackRenderer::AudioTrackRenderer(std::vector<CompositionSegment> segments, int sampleRate, int channels)
    : segments_(std::move(segments)), sampleRate_(sampleRate), channels_(channels) {}

AudioTrackRenderer::~AudioTrackRenderer() = default;

int64_t AudioTrackRenderer::frameAt(Time t) const {
    return t.convertScale(sampleRate_).value;
}

int64_t AudioTrackRenderer::endFrame() const {
    return segments_.empty() ? 0 : frameAt(segments_.back().targetRange.end());
}

void AudioTrackRenderer::seek(int64_t frame) {
    active_.reset();
    ready_.clear();
    readyOffset_ = 0;
    nextSegment_ = 0;
    position_ = frame;
}

void AudioTrackRenderer::activate(const CompositionSegment& segment, int64_t position) {
    if (segment.source->streamIndex(segment.sourceTrackID) < 0)
        throw MediaError("\"" + segment.source->path().string() + "\" has no track " +
                         std::to_string(segment.sourceTrackID));
    auto active = std::make_unique<Active>(segment, sampleRate_, channels_);
    // A segment that plays no source time (squeezed from nothing) stays silent.
    if (segment.sourceRange.duration <= Time::zero()) active->inputDone = true;
    active->targetStart = frameAt(segment.targetRange.start);
    active->targetEnd = frameAt(segment.targetRange.end());
    active->sourceStart = frameAt(segment.sourceRange.start);
    active->sourceEnd = frameAt(segment.sourceRange.end());
    // Started part-way (a seek): the source goes on from the matching point instead of its start.
    if (int64_t late = position - active->targetStart; late > 0) {
        active->targetStart = position;
        active->sourceStart =
            std::min(active->sourceEnd,
                     active->sourceStart + static_cast<int64_t>(static_cast<double>(late) * segment.speed()));
    }
    Time sourceStart{active->sourceStart, sampleRate_, true};
    if (sourceStart > Time::zero()) active->decoder.seek(std::max(Time::zero(), sourceStart - kPreRoll));
    if (!active->inputDone && segment.sourceRange.duration != segment.targetRange.duration)
        active->tempo.emplace(segment.speed(), sampleRate_, channels_);
    active_ = std::move(active);
    ready_.clear();
    readyOffset_ = 0;
}

void AudioTrackRenderer::feed(const float* samples, int64_t frameCount) {
    if (frameCount <= 0) return;
    if (active_->tempo)
        active_->tempo->push(samples, static_cast<int>(frameCount), ready_);
    else
        ready_.insert(ready_.end(), samples, samples + frameCount * channels_);
}

void AudioTrackRenderer::fill(int64_t frameCount) {
    Active& a = *active_;
    auto available = [&] { return static_cast<int64_t>(ready_.size() - readyOffset_) / channels_; };
    while (available() < frameCount && !a.inputDone) {
        a.scratch.clear();
        bool decoded = a.decoder.receive(*a.frame);
        if (decoded) {
            if (!a.sourcePosition) {
                a.sourcePosition = frameAt(a.decoder.frameTime(*a.frame));
                // Audio that starts late: keep the segment in step with silence.
                if (*a.sourcePosition > a.sourceStart) {
                    std::vector<float> silence(
                        static_cast<size_t>(std::min(*a.sourcePosition, a.sourceEnd) - a.sourceStart) *
                        channels_);
                    feed(silence.data(), static_cast<int64_t>(silence.size()) / channels_);
                }
            }
            a.resampler.convert(*a.frame, a.scratch);
        } else {
            a.resampler.flush(a.scratch);
            if (!a.sourcePosition) a.sourcePosition = a.sourceStart;
        }
        int64_t count = static_cast<int64_t>(a.scratch.size()) / channels_;
        int64_t from = std::max(*a.sourcePosition, a.sourceStart);
        int64_t to = std::min(*a.sourcePosition + count, a.sourceEnd);
        if (to > from) feed(a.scratch.data() + (from - *a.sourcePosition) * channels_, to - from);
        *a.sourcePosition += count;
        if (!decoded || *a.sourcePosition >= a.sourceEnd) {
            a.inputDone = true;
            if (a.tempo) a.tempo->finish(ready_);
        }
    }
}

void AudioTrackRenderer::mixInto(float* out, int frameCount) {
    int64_t done = 0;
    while (done < frameCount) {
        int64_t position = position_ + done;
        if (!active_) {
            while (nextSegment_ < segments_.size() &&
                   frameAt(segments_[nextSegment_].targetRange.end()) <= position)
                ++nextSegment_;
            if (nextSegment_ == segments_.size()) break; // silence from here on
            int64_t start = frameAt(segments_[nextSegment_].targetRange.start);
            if (position < start) {
                done += std::min<int64_t>(frameCount - done, start - position);
                continue;
            }
            activate(segments_[nextSegment_], position);
        }
        int64_t take = std::min<int64_t>(frameCount - done, active_->targetEnd - position);
        fill(take);
        int64_t have =
            std::min<int64_t>(take, static_cast<int64_t>(ready_.size() - readyOffset_) / channels_);
        float* target = out + done * channels_;
        const float* source = ready_.data() + readyOffset_;
        for (int64_t i = 0; i < have * channels_; ++i)
            target[i] += source[i];
        readyOffset_ += static_cast<size_t>(have) * channels_;
        done += take;
        if (position + take >= active_->targetEnd) {
            active_.reset();
            ready_.clear();
            readyOffset_ = 0;
            ++nextSegment_;
        } else if (readyOffset_ > ready_.size() / 2) {
            ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(readyOffset_));
            readyOffset_ = 0;
        }
    }
    position_ += frameCount;
}

} // namespace media
