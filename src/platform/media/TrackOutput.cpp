#include "platform/media/TrackOutput.h"

#include "platform/media/FileAsset.h"
#include "platform/media/FrameConverter.h"
#include "platform/media/MediaError.h"
#include "platform/media/StreamDecoder.h"

#include <optional>

namespace media {
namespace {

constexpr size_t kFramesAhead = 3;

} // namespace

TrackOutput::TrackOutput(AssetTrack track)
    : ReaderOutput(MediaType::video, {track}, "com.tamrix.media.trackread", kFramesAhead) {
    if (track.mediaType != MediaType::video) throw MediaError("A track output reads only video tracks");
}

TrackOutput::~TrackOutput() {
    stopWorker();
}

void TrackOutput::prepare(const Asset& asset) {
    segments_ = asset.segments(tracks().front().trackID);
}

void TrackOutput::produce() {
    for (const CompositionSegment& segment : segments_)
        if (segment.targetRange.duration > Time::zero() && !produceSegment(segment)) return;
}

// Each frame lasts until the next one; files do not always say how long a frame is, so frames are
// handed on one late.
bool TrackOutput::produceSegment(const CompositionSegment& segment) {
    int stream = segment.source->streamIndex(segment.sourceTrackID);
    if (stream < 0)
        throw MediaError("\"" + segment.source->path().string() + "\" has no track " +
                         std::to_string(segment.sourceTrackID));
    StreamDecoder decoder(segment.source->path(), stream);
    if (segment.sourceRange.start > Time::zero()) decoder.seek(segment.sourceRange.start);
    FrameConverter converter;
    FramePtr frame = makeFrame();

    struct Held {
        Time time;
        Time ownDuration;
        PixelBufferRef buffer;
    };
    std::optional<Held> held;
    auto handOn = [&](Time until) {
        Time start = segment.targetTimeAt(held->time);
        return deliver(
            SampleBuffer::makeVideo(std::move(held->buffer), start, segment.targetTimeAt(until) - start));
    };

    while (!isStopping() && decoder.receive(*frame)) {
        Time t = decoder.frameTime(*frame);
        if (t < segment.sourceRange.start) continue;
        if (t >= segment.sourceRange.end()) break;
        if (held && !handOn(t)) return false;
        held = Held{t, decoder.frameDuration(*frame), converter.convert(*frame)};
    }
    if (isStopping()) return false;
    if (!held) return true;
    Time end = segment.sourceRange.end();
    if (held->ownDuration.isValid()) end = std::min(end, held->time + held->ownDuration);
    return handOn(end);
}

} // namespace media
