#pragma once

#include "platform/media/Composition.h"
#include "platform/media/FileAsset.h"
#include "platform/media/PixelBuffer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace readertest {

// A tiny movie whose every video frame shows its own number, with an optional sine tone.
struct CodedMovie {
    double seconds = 4;
    int fps = 10;
    double toneHz = 440; // 0: no audio track
    int audioRate = 44100;
    int audioChannels = 1;
    std::string container = "mov";
};

// Makes the movie with the layer's own writer, once per build tree, and returns its path.
std::filesystem::path makeCodedMovie(const CodedMovie& movie);

// The fragments of a movie being written whose samples are all on disk.
size_t wholeFragments(const std::filesystem::path& path);

// Writes the movie as fragments of that many seconds in a child process that is killed before the
// finish, as a crash would leave it: every fragment but the last.
void makeCutOffMovie(const CodedMovie& movie, double fragmentSeconds, const std::filesystem::path& path);

// The frame number a coded movie's frame shows (10 bits).
int frameNumberOf(const media::PixelBuffer& frame);

// The tone's frequency in one channel of interleaved audio, from its zero crossings.
double toneFrequency(const std::vector<float>& interleaved, int channels, int sampleRate);

// A slice of a source, as fractions of its length, played at a speed.
struct Slice {
    double start = 0;
    double end = 1;
    double speed = 1;
};

// The slices one after another: the source's video track and its audio tracks, paired by position.
std::shared_ptr<media::Composition> composeSlices(const media::FileAsset& source,
                                                  const std::vector<Slice>& slices);

// A fresh folder for one test, removed with it.
struct ScratchFolder {
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;
};

} // namespace readertest
