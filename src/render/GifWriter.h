#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct GifFileType;
struct ColorMapObject;
struct liq_attr;
struct liq_image;
struct liq_result;

namespace tamrix {

// Writes an animated GIF that loops forever, frame by frame, from BGRA images. Only the part of a
// frame that changed since the previous one is stored; unchanged pixels inside it (within a small
// tolerance of what was last stored there) are transparent, so the picture shown is what it would
// be if every frame were stored whole. The first frame's palette of up to 256 colours is the GIF's
// global one, and a palette is kept for the next frames while it still serves them; a frame it
// does not serve gets its own.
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
    struct AttrDeleter {
        void operator()(liq_attr* attr) const;
    };
    struct ResultDeleter {
        void operator()(liq_result* result) const;
    };
    // A palette and how well it remapped the frame it was made for.
    struct Palette {
        std::unique_ptr<liq_result, ResultDeleter> result;
        double error = 0;
    };

    void writeHeader(const ColorMapObject* globalColours);
    double remap(liq_result& palette, liq_image& image);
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
    bool headerWritten_ = false;
    bool hasPrevious_ = false;
    std::vector<uint8_t> previous_; // each pixel's BGRA when it was last stored, tightly packed
    std::unique_ptr<liq_attr, AttrDeleter> attr_;
    Palette global_;               // the first frame's, written as the global colour table
    Palette current_;              // a later frame's, kept while it serves
    std::vector<uint8_t> rgba_;    // scratch for the quantiser
    std::vector<uint8_t> indices_; // scratch for the remapped pixels
    std::string error_;
};

} // namespace tamrix
