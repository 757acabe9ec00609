// Opening and exact seeks with the layer's reader in one movie laid out three ways: written plain, as
// the recorder's fragments, and as those fragments indexed in place at the stop. TAMRIX_SEEK_MOVIE names
// the plain movie; the other two are made beside it once (see bench/seek_layouts).
#include "platform/media/FfmpegHandles.h"
#include "platform/media/FileType.h"
#include "platform/media/MediaError.h"
#include "platform/media/MovieInput.h"
#include "platform/media/Muxer.h"
#include "platform/media/StreamDecoder.h"
#include "platform/media/StreamTime.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace media;

// The packets of a movie through the recorder's muxer: fragments of 2 s, indexed at the finish.
void writeIndexed(const std::string& from, const std::string& to) {
    FormatContextPtr input = openMovieInput(from);
    Muxer muxer(to, FileType::quickTimeMovie);
    muxer.setFragmentDuration(Time{2, 1});
    std::vector<CodecContextPtr> codecs;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        codecs.emplace_back(avcodec_alloc_context3(nullptr));
        avcodec_parameters_to_context(codecs.back().get(), input->streams[i]->codecpar);
        codecs.back()->time_base = input->streams[i]->time_base;
        codecs.back()->framerate = input->streams[i]->avg_frame_rate;
        muxer.addStream(*codecs.back());
    }
    muxer.open([](const std::string&) {});
    for (;;) {
        PacketPtr packet = makePacket();
        if (av_read_frame(input.get(), packet.get()) < 0) break;
        int stream = packet->stream_index;
        if (!muxer.write(stream, std::move(packet), input->streams[stream]->time_base)) break;
    }
    auto started = std::chrono::steady_clock::now();
    std::optional<std::string> failure = muxer.finish();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (failure || muxer.indexError()) throw MediaError(failure.value_or(muxer.indexError().value_or("")));
    std::cerr << to << ": finished (last fragment and index) in " << seconds << " s\n";
}

enum class Layout { plain, fragmented, indexed };

std::string pathOf(Layout layout) {
    const char* source = std::getenv("TAMRIX_SEEK_MOVIE");
    std::string plain = source ? source : "";
    std::string stem = plain.substr(0, plain.rfind('.'));
    if (layout == Layout::fragmented) return stem + "-fragmented.mov";
    if (layout == Layout::indexed) return stem + "-indexed.mov";
    return plain;
}

// The movie in a layout, made from the plain one the first time.
const std::string& movie(Layout layout) {
    static const bool made = [] {
        initializeFfmpeg();
        if (!std::filesystem::exists(pathOf(Layout::fragmented))) {
            // The recorder's muxer settings, through ffmpeg's own muxer.
            std::string command =
                "ffmpeg -nostdin -loglevel error -y -i '" + pathOf(Layout::plain) +
                "' -c copy -movflags +empty_moov+default_base_moof -frag_duration 2000000 '" +
                pathOf(Layout::fragmented) + "'";
            if (std::system(command.c_str()) != 0) throw MediaError("Cannot run " + command);
        }
        if (!std::filesystem::exists(pathOf(Layout::indexed)))
            writeIndexed(pathOf(Layout::plain), pathOf(Layout::indexed));
        return true;
    }();
    static const std::string paths[] = {pathOf(Layout::plain), pathOf(Layout::fragmented),
                                        pathOf(Layout::indexed)};
    (void)made;
    return paths[static_cast<int>(layout)];
}

int videoStream(const AVFormatContext& format) {
    for (unsigned i = 0; i < format.nb_streams; ++i)
        if (format.streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) return static_cast<int>(i);
    throw MediaError("no video");
}

// Opening: the demuxer reads the index (or every fragment's).
void openMovie(benchmark::State& state, Layout layout) {
    const std::string& path = movie(layout);
    for (auto _ : state) {
        FormatContextPtr format = openMovieInput(path);
        benchmark::DoNotOptimize(format.get());
    }
}

// Open, seek to a random time and decode up to the frame shown there, as an export of a slice starts.
void exactSeek(benchmark::State& state, Layout layout) {
    const std::string& path = movie(layout);
    int stream;
    double length;
    {
        FormatContextPtr format = openMovieInput(path);
        stream = videoStream(*format);
        length = static_cast<double>(format->duration) / AV_TIME_BASE;
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0, length - 1);
    FramePtr frame = makeFrame();
    for (auto _ : state) {
        Time target = Time::fromSeconds(at(random), 600);
        StreamDecoder decoder(path, stream);
        decoder.seek(target);
        Time shown = Time::invalid();
        while (decoder.receive(*frame)) {
            Time t = decoder.frameTime(*frame);
            av_frame_unref(frame.get());
            if (t + Time{1, 60} > target) {
                shown = t;
                break;
            }
        }
        if (!shown.isValid() || (shown - target).seconds() > 1.0 / 60 ||
            (target - shown).seconds() > 1.0 / 60) {
            state.SkipWithError("the seek landed elsewhere");
            break;
        }
    }
}

void openPlain(benchmark::State& state) {
    openMovie(state, Layout::plain);
}
void openFragmented(benchmark::State& state) {
    openMovie(state, Layout::fragmented);
}
void openIndexed(benchmark::State& state) {
    openMovie(state, Layout::indexed);
}
void seekPlain(benchmark::State& state) {
    exactSeek(state, Layout::plain);
}
void seekFragmented(benchmark::State& state) {
    exactSeek(state, Layout::fragmented);
}
void seekIndexed(benchmark::State& state) {
    exactSeek(state, Layout::indexed);
}

// CPU time of the whole process, decoding threads included: steadier than the wall time on a busy machine.
BENCHMARK(openPlain)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(openFragmented)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(openIndexed)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(seekPlain)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(seekFragmented)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(seekIndexed)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
