#include "render/GifWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gif_lib.h>
#include <libimagequant.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace tamrix {
namespace {

struct LiqAttrDeleter {
    void operator()(liq_attr* a) const { liq_attr_destroy(a); }
};
struct LiqImageDeleter {
    void operator()(liq_image* i) const { liq_image_destroy(i); }
};
struct LiqResultDeleter {
    void operator()(liq_result* r) const { liq_result_destroy(r); }
};
struct ColorMapDeleter {
    void operator()(ColorMapObject* m) const { GifFreeMapObject(m); }
};

// Pixels equal on all three colour channels; alpha does not count.
bool sameColour(const uint8_t* a, const uint8_t* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// GIF wants a colour table of a power of two, at least 2 entries.
int tableSize(unsigned count) {
    int size = 2;
    while (size < static_cast<int>(count))
        size *= 2;
    return size;
}

} // namespace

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
    writeHeader();
    if (!error_.empty()) {
        gif_.reset();
        ::close(fd_);
        throw Error(path.string() + ": " + error_);
    }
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

void GifWriter::writeHeader() {
    EGifSetGifVersion(gif_.get(), true);
    if (EGifPutScreenDesc(gif_.get(), width_, height_, 8, 0, nullptr) == GIF_ERROR)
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
    const Rect rect = changedRect(bgra, stride);
    if (rect.width == 0)
        writeUnchanged(delayHundredths);
    else
        writeRect(bgra, stride, rect, delayHundredths);

    previous_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y)
        std::memcpy(previous_.data() + static_cast<std::size_t>(y) * width_ * 4,
                    bgra + static_cast<std::ptrdiff_t>(y) * stride, static_cast<std::size_t>(width_) * 4);
    hasPrevious_ = true;
}

void GifWriter::writeRect(const uint8_t* bgra, int stride, Rect rect, int delayHundredths) {
    // Pixels that did not change become transparent and keep what the previous frames show.
    const std::size_t count = static_cast<std::size_t>(rect.width) * rect.height;
    rgba_.resize(count * 4);
    bool anyUnchanged = false;
    for (int y = 0; y < rect.height; ++y) {
        const uint8_t* src = bgra + static_cast<std::ptrdiff_t>(rect.top + y) * stride + 4 * rect.left;
        const uint8_t* before =
            hasPrevious_
                ? previous_.data() + (static_cast<std::size_t>(rect.top + y) * width_ + rect.left) * 4
                : nullptr;
        uint8_t* dst = rgba_.data() + static_cast<std::size_t>(y) * rect.width * 4;
        for (int x = 0; x < rect.width; ++x, src += 4, dst += 4) {
            const bool unchanged = before && sameColour(src, before + 4 * x);
            anyUnchanged |= unchanged;
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = unchanged ? 0 : 255;
        }
    }

    std::unique_ptr<liq_attr, LiqAttrDeleter> attr(liq_attr_create());
    if (!attr) return fail("quantiser", 0);
    liq_set_max_colors(attr.get(), 256);
    // Past this quality more colours and full dithering mostly add noise that LZW compresses badly;
    // on screen content the GIF gets smaller and closer to the frames (by SSIM) than at the maximum.
    liq_set_quality(attr.get(), 0, 75);
    std::unique_ptr<liq_image, LiqImageDeleter> image(
        liq_image_create_rgba(attr.get(), rgba_.data(), rect.width, rect.height, 0));
    if (!image) return fail("quantiser image", 0);
    liq_result* quantized = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &quantized) != LIQ_OK)
        return fail("quantising a frame", 0);
    std::unique_ptr<liq_result, LiqResultDeleter> result(quantized);
    liq_set_dithering_level(result.get(), 0.5f);
    indices_.resize(count);
    if (liq_write_remapped_image(result.get(), image.get(), indices_.data(), indices_.size()) != LIQ_OK)
        return fail("remapping a frame", 0);
    const liq_palette* palette = liq_get_palette(result.get());

    std::vector<GifColorType> colours(tableSize(palette->count));
    int transparent = NO_TRANSPARENT_COLOR;
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color c = palette->entries[i];
        colours[i] = {c.r, c.g, c.b};
        if (anyUnchanged && c.a == 0 && transparent == NO_TRANSPARENT_COLOR)
            transparent = static_cast<int>(i);
    }
    std::unique_ptr<ColorMapObject, ColorMapDeleter> map(
        GifMakeMapObject(static_cast<int>(colours.size()), colours.data()));
    if (!map) return fail("colour map", 0);

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delayHundredths;
    control.TransparentColor = transparent;
    GifByteType extension[4];
    const auto length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
            GIF_ERROR ||
        EGifPutImageDesc(gif_.get(), rect.left, rect.top, rect.width, rect.height, false, map.get()) ==
            GIF_ERROR ||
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
