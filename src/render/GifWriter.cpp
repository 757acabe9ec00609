#include "render/GifWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gif_lib.h>
#include <libimagequant.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

namespace tamrix {
namespace {

struct LiqImageDeleter {
    void operator()(liq_image* i) const { liq_image_destroy(i); }
};
struct ColorMapDeleter {
    void operator()(ColorMapObject* m) const { GifFreeMapObject(m); }
};

// How far a pixel may move on any channel and still count as unchanged. Decoded movies carry
// that much noise where nothing moves; storing it again would cost a GIF most of its size.
constexpr int kUnchangedTolerance = 3;
// A palette is kept while it remaps a frame with a mean squared error within this of what it did
// for the frame it was made for.
constexpr double kKeptErrorFactor = 4;
constexpr double kKeptErrorSlack = 20;

// Pixels within the tolerance on all three colour channels; alpha does not count.
bool sameColour(const uint8_t* a, const uint8_t* b) {
    return std::abs(a[0] - b[0]) <= kUnchangedTolerance && std::abs(a[1] - b[1]) <= kUnchangedTolerance &&
           std::abs(a[2] - b[2]) <= kUnchangedTolerance;
}

// GIF wants a colour table of a power of two, at least 2 entries.
int tableSize(unsigned count) {
    int size = 2;
    while (size < static_cast<int>(count))
        size *= 2;
    return size;
}

} // namespace

void GifWriter::AttrDeleter::operator()(liq_attr* attr) const {
    liq_attr_destroy(attr);
}

void GifWriter::ResultDeleter::operator()(liq_result* result) const {
    liq_result_destroy(result);
}

void GifWriter::GifCloser::operator()(GifFileType* gif) const {
    int error = 0;
    EGifCloseFile(gif, &error);
}

GifWriter::GifWriter(const std::filesystem::path& path, int width, int height)
    : width_(width), height_(height) {
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535)
        throw Error("GIF size out of range: " + std::to_string(width) + "x" + std::to_string(height));
    // Opened here rather than by giflib, which creates files readable by their owner only.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw Error(path.string() + ": " + std::strerror(errno));
    int error = 0;
    gif_.reset(EGifOpen(this, &GifWriter::writeOut, &error));
    if (!gif_) {
        ::close(fd_);
        throw Error(path.string() + ": " + GifErrorString(error));
    }
    attr_.reset(liq_attr_create());
    if (!attr_) {
        gif_.reset();
        ::close(fd_);
        throw Error("GIF quantiser unavailable");
    }
    liq_set_max_colors(attr_.get(), 256);
}

GifWriter::~GifWriter() {
    gif_.reset();
    if (fd_ >= 0) ::close(fd_);
}

int GifWriter::writeOut(GifFileType* gif, const unsigned char* bytes, int length) {
    auto* writer = static_cast<GifWriter*>(gif->UserData);
    int written = 0;
    while (written < length) {
        const ssize_t n = ::write(writer->fd_, bytes + written, static_cast<std::size_t>(length - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (writer->writeErrno_ == 0) writer->writeErrno_ = n < 0 ? errno : EIO;
            break;
        }
        written += static_cast<int>(n);
    }
    return written;
}

void GifWriter::fail(const char* what, int gifError) {
    if (!error_.empty()) return;
    error_ = what;
    // A failed write is the system's doing; giflib only knows that it failed.
    if (writeErrno_ != 0)
        error_ += std::string(": ") + std::strerror(writeErrno_);
    else if (const char* reason = gifError ? GifErrorString(gifError) : nullptr)
        error_ += std::string(": ") + reason;
}

// Written with the first frame, whose palette becomes the global colour table.
void GifWriter::writeHeader(const ColorMapObject* globalColours) {
    headerWritten_ = true;
    EGifSetGifVersion(gif_.get(), true);
    const int depth = globalColours ? globalColours->BitsPerPixel : 8;
    if (EGifPutScreenDesc(gif_.get(), width_, height_, depth, 0, globalColours) == GIF_ERROR)
        return fail("screen descriptor", gif_->Error);
    // The application extension that makes players loop; a count of 0 means forever.
    static const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType loopForever[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_.get(), sizeof netscape, netscape) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_.get(), sizeof loopForever, loopForever) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif_.get()) == GIF_ERROR)
        fail("loop extension", gif_->Error);
}

GifWriter::Rect GifWriter::changedRect(const uint8_t* bgra, int stride) const {
    if (!hasPrevious_) return {0, 0, width_, height_};
    int left = width_, right = -1, top = height_, bottom = -1;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = bgra + static_cast<std::ptrdiff_t>(y) * stride;
        const uint8_t* before = previous_.data() + static_cast<std::size_t>(y) * width_ * 4;
        int x = 0;
        while (x < width_ && sameColour(row + 4 * x, before + 4 * x))
            ++x;
        if (x == width_) continue;
        int last = width_ - 1;
        while (last > x && sameColour(row + 4 * last, before + 4 * last))
            --last;
        left = std::min(left, x);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

void GifWriter::addFrame(const uint8_t* bgra, int stride, int delayHundredths) {
    if (!error_.empty()) return;
    if (!hasPrevious_) previous_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    const Rect rect = changedRect(bgra, stride);
    if (rect.width == 0)
        writeUnchanged(delayHundredths);
    else
        writeRect(bgra, stride, rect, delayHundredths);
    hasPrevious_ = true;
}

// Remaps the frame with `palette` into indices_; the remapping's error, or a negative one when it
// failed.
double GifWriter::remap(liq_result& palette, liq_image& image) {
    // Dithering noise is what LZW compresses worst, and on screen content it costs SSIM as well.
    liq_set_dithering_level(&palette, 0);
    if (liq_write_remapped_image(&palette, &image, indices_.data(), indices_.size()) != LIQ_OK) return -1;
    // The mean squared error of the stored pixels, per channel.
    const liq_palette* colours = liq_get_palette(&palette);
    double sum = 0;
    std::size_t stored = 0;
    for (std::size_t i = 0; i < indices_.size(); ++i) {
        const uint8_t* p = rgba_.data() + 4 * i;
        if (p[3] == 0) continue;
        const liq_color c = colours->entries[indices_[i]];
        const int dr = p[0] - c.r, dg = p[1] - c.g, db = p[2] - c.b;
        sum += dr * dr + dg * dg + db * db;
        ++stored;
    }
    return stored ? sum / (3.0 * stored) : 0;
}

void GifWriter::writeRect(const uint8_t* bgra, int stride, Rect rect, int delayHundredths) {
    // Pixels that did not change become transparent and keep what the previous frames show. What a
    // stored pixel was is kept as the reference later frames are compared with.
    const std::size_t count = static_cast<std::size_t>(rect.width) * rect.height;
    rgba_.resize(count * 4);
    std::optional<std::size_t> firstUnchanged;
    for (int y = 0; y < rect.height; ++y) {
        const uint8_t* src = bgra + static_cast<std::ptrdiff_t>(rect.top + y) * stride + 4 * rect.left;
        uint8_t* reference =
            previous_.data() + (static_cast<std::size_t>(rect.top + y) * width_ + rect.left) * 4;
        uint8_t* dst = rgba_.data() + static_cast<std::size_t>(y) * rect.width * 4;
        for (int x = 0; x < rect.width; ++x, src += 4, dst += 4, reference += 4) {
            const bool unchanged = hasPrevious_ && sameColour(src, reference);
            if (unchanged) {
                // One transparent colour, so that every such pixel takes the palette's one entry.
                if (!firstUnchanged) firstUnchanged = static_cast<std::size_t>(y) * rect.width + x;
                std::memset(dst, 0, 4);
                continue;
            }
            std::memcpy(reference, src, 4);
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = 255;
        }
    }
    indices_.resize(count);

    // The palette in use is kept while it remaps the frame about as well as it did the frame it was
    // made for; the global one costs no colour table at all.
    const auto makeImage = [&] {
        return std::unique_ptr<liq_image, LiqImageDeleter>(
            liq_image_create_rgba(attr_.get(), rgba_.data(), rect.width, rect.height, 0));
    };
    liq_result* used = nullptr;
    for (Palette* kept : {&global_, &current_}) {
        if (!kept->result) continue;
        auto image = makeImage();
        if (!image) return fail("quantiser image", 0);
        const double error = remap(*kept->result, *image);
        if (error >= 0 && error <= kept->error * kKeptErrorFactor + kKeptErrorSlack) {
            used = kept->result.get();
            break;
        }
    }
    if (!used) {
        auto image = makeImage();
        if (!image) return fail("quantiser image", 0);
        // A transparent entry in every palette, so that any later frame may keep it.
        liq_image_add_fixed_color(image.get(), liq_color{0, 0, 0, 0});
        liq_result* quantized = nullptr;
        // The global palette shows through every later frame: it gets the careful search. Later ones
        // serve one frame or a few and are made fast, on the thread that asks.
        liq_set_speed(attr_.get(), global_.result ? 8 : 4);
        if (liq_image_quantize(image.get(), attr_.get(), &quantized) != LIQ_OK)
            return fail("quantising a frame", 0);
        Palette made{std::unique_ptr<liq_result, ResultDeleter>(quantized), 0};
        made.error = remap(*made.result, *image);
        if (made.error < 0) return fail("remapping a frame", 0);
        Palette& slot = global_.result ? current_ : global_;
        slot = std::move(made);
        used = slot.result.get();
    }
    const liq_palette* palette = liq_get_palette(used);

    std::vector<GifColorType> colours(tableSize(palette->count));
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color c = palette->entries[i];
        colours[i] = {c.r, c.g, c.b};
    }
    const int transparent = firstUnchanged ? indices_[*firstUnchanged] : NO_TRANSPARENT_COLOR;
    std::unique_ptr<ColorMapObject, ColorMapDeleter> map(
        GifMakeMapObject(static_cast<int>(colours.size()), colours.data()));
    if (!map) return fail("colour map", 0);
    const bool global = used == global_.result.get();
    if (!headerWritten_) writeHeader(map.get());
    if (!error_.empty()) return;

    // giflib drops, without freeing, the last image's own table when an image has none.
    if (global && gif_->Image.ColorMap) {
        GifFreeMapObject(gif_->Image.ColorMap);
        gif_->Image.ColorMap = nullptr;
    }

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delayHundredths;
    control.TransparentColor = transparent;
    GifByteType extension[4];
    const auto length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
            GIF_ERROR ||
        EGifPutImageDesc(gif_.get(), rect.left, rect.top, rect.width, rect.height, false,
                         global ? nullptr : map.get()) == GIF_ERROR ||
        EGifPutLine(gif_.get(), indices_.data(), static_cast<int>(count)) == GIF_ERROR)
        fail("writing a frame", gif_->Error);
}

void GifWriter::writeUnchanged(int delayHundredths) {
    // A frame must still be stored for its delay: one transparent pixel.
    GifColorType colours[2] = {{0, 0, 0}, {0, 0, 0}};
    std::unique_ptr<ColorMapObject, ColorMapDeleter> map(GifMakeMapObject(2, colours));
    if (!map) return fail("colour map", 0);
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = delayHundredths;
    control.TransparentColor = 0;
    GifByteType extension[4];
    const auto length = EGifGCBToExtension(&control, extension);
    GifPixelType pixel = 0;
    if (EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
            GIF_ERROR ||
        EGifPutImageDesc(gif_.get(), 0, 0, 1, 1, false, map.get()) == GIF_ERROR ||
        EGifPutLine(gif_.get(), &pixel, 1) == GIF_ERROR)
        fail("writing a frame", gif_->Error);
}

void GifWriter::finish() {
    if (!gif_) throw Error("GIF already finished");
    if (!headerWritten_) writeHeader(nullptr);
    int error = 0;
    const int result = EGifCloseFile(gif_.release(), &error);
    const int closed = ::close(std::exchange(fd_, -1));
    const int closeErrno = errno;
    if (!error_.empty()) throw Error(error_);
    if (result == GIF_ERROR) {
        fail("writing the trailer", error);
        throw Error(error_);
    }
    if (closed != 0) throw Error(std::string("closing the file: ") + std::strerror(closeErrno));
}

} // namespace tamrix
