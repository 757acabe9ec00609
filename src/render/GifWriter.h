#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct GifFileType;

namespace tamrix {

// Writes an animated GIF that loops forever, frame by frame, from BGRA images. Each frame gets
// its own palette of up to 256 colours with dithering. Only the part of a frame that changed since
// the previous one is stored; unchanged pixels inside it are transparent, so the picture shown is
// the same as if every frame were stored whole.
class GifWriter {
  public:
    class Error : public std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Creates (or truncates) the file, with the process's umask. Throws Error with the system's
    // reason when it can't be opened.
    GifWriter(const std::filesystem::path& path, int width, int height);
    // Closes the file without its trailer when finish() was not called.
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Adds one frame of the writer's size; `stride` is in bytes. Alpha is ignored: frames are
    // opaque. A failure is remembered and reported by finish().
    void addFrame(const uint8_t* bgra, int stride, int delayHundredths);
    // Writes the trailer and closes the file. Throws Error, with the system's reason for a failed
    // write, when any write failed.
    void finish();

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    struct Rect {
        int left = 0, top = 0, width = 0, height = 0;
    };
    struct GifCloser {
        void operator()(GifFileType* gif) const;
    };

    void writeHeader();
    Rect changedRect(const uint8_t* bgra, int stride) const;
    void writeRect(const uint8_t* bgra, int stride, Rect rect, int delayHundredths);
    void writeUnchanged(int delayHundredths);
    void fail(const char* what, int gifError);
    static int writeOut(GifFileType* gif, const unsigned char* bytes, int length);

    int fd_ = -1;
    int writeErrno_ = 0; // the first failed write's reason
    std::unique_ptr<GifFileType, GifCloser> gif_;
    int width_;
    int height_;
    bool hasPrevious_ = false;
    std::vector<uint8_t> previous_; // the last frame's BGRA, tightly packed, alpha forced opaque
    std::vector<uint8_t> rgba_;     // scratch for the quantiser
    std::vector<uint8_t> indices_;  // scratch for the remapped pixels
    std::string error_;
};

} // namespace tamrix
