#include "platform/media/TrackOutput.h"

#include "platform/media/FileAsset.h"
#include "platform/media/FrameConverter.h"
#include "platform/media/MediaError.h"
#include "platform/media/StreamDecoder.h"
#include "platform/media/TimeScaling.h"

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

bool TrackOutput::produceSegment(const CompositionSegment& segment) {
    int stream = segment.source->streamIndex(segment.sourceTrackID);
    if (stream < 0)
        throw MediaError("\"" + segment.source->path().string() + "\" has no track " +
                         std::to_string(segment.sourceTrackID));
    StreamDecoder decoder(segment.source->path(), stream);
    if (segment.sourceRange.start > Time::zero()) decoder.seek(segment.sourceRange.start);
    FrameConverter converter;
    FramePtr frame = makeFrame();
    while (!isStopping() && decoder.receive(*frame)) {
        Time t = decoder.frameTime(*frame);
        if (t < segment.sourceRange.start) continue;
        if (t >= segment.sourceRange.end()) break;
        Time length = decoder.frameDuration(*frame);
        if (length.isValid() && segment.sourceRange.duration != segment.targetRange.duration)
            length = scaleTime(length, segment.targetRange.duration, segment.sourceRange.duration,
                               commonTimescale(length.timescale, segment.targetRange.duration.timescale),
                               Rounding::nearest);
        if (!emit(SampleBuffer{segment.targetTimeAt(t), length, converter.convert(*frame), nullptr}))
            return false;
    }
    return !isStopping();
}

} // namespace media
