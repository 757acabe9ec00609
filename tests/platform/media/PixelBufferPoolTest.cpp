#include "platform/media/MediaError.h"
#include "platform/media/PixelBuffer.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <thread>
#include <utility>
#include <vector>

namespace media {
namespace {

TEST(PixelBufferTest, RowsAreAlignedAndHoldTheWholeWidth) {
    for (int width : {1, 15, 16, 17, 1920, 2559}) {
        PixelBufferRef buffer = PixelBuffer::make(width, 3);
        EXPECT_GE(buffer->stride(), width * 4);
        EXPECT_EQ(buffer->stride() % 64, 0);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer->data()) % 64, 0u);
        // Touch the last byte of the last row: ASan catches a short allocation.
        buffer->data()[buffer->stride() * 2 + width * 4 - 1] = 0xff;
    }
    EXPECT_THROW(PixelBuffer::make(0, 10), MediaError);
    EXPECT_THROW(PixelBuffer::make(10, -1), MediaError);
}

// Three planes in one block, each row aligned, none overlapping the next; odd sides have no 4:2:0 form.
TEST(PixelBufferTest, FourTwoZeroBuffersHoldThreeAlignedPlanes) {
    for (auto [width, height] : {std::pair{2, 2}, {96, 64}, {1920, 1080}, {2558, 1438}}) {
        PixelBufferRef buffer = PixelBuffer::make(width, height, PixelFormat::yuv420);
        ASSERT_EQ(buffer->planeCount(), 3);
        const int widths[] = {width, width / 2, width / 2};
        const int heights[] = {height, height / 2, height / 2};
        size_t total = 0;
        for (int plane = 0; plane < 3; ++plane) {
            EXPECT_GE(buffer->planeStride(plane), widths[plane]);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer->planeData(plane)) % 64, 0u);
            const size_t bytes = static_cast<size_t>(buffer->planeStride(plane)) * heights[plane];
            if (plane < 2) {
                EXPECT_EQ(buffer->planeData(plane) + bytes, buffer->planeData(plane + 1));
            }
            // The last byte of each plane: ASan catches a short allocation.
            buffer->planeData(plane)[bytes - 1] = 0x80;
            total += bytes;
        }
        EXPECT_EQ(buffer->byteCount(), total);
        EXPECT_EQ(PixelBuffer::byteCountFor(width, height, PixelFormat::yuv420), total);
    }
    EXPECT_LT(PixelBuffer::byteCountFor(1920, 1080, PixelFormat::yuv420) * 2,
              PixelBuffer::byteCountFor(1920, 1080, PixelFormat::bgra));
    EXPECT_THROW(PixelBuffer::make(95, 64, PixelFormat::yuv420), MediaError);
    EXPECT_THROW(PixelBuffer::make(96, 63, PixelFormat::yuv420), MediaError);
    PixelBufferPool pool(96, 64, PixelFormat::yuv420);
    EXPECT_EQ(pool.acquire()->format(), PixelFormat::yuv420);
}

TEST(PixelBufferPoolTest, ReleasedBuffersAreReusedInsteadOfAllocated) {
    PixelBufferPool pool(64, 32);
    const uint8_t* first = nullptr;
    for (int i = 0; i < 100; ++i) {
        PixelBufferRef buffer = pool.acquire();
        if (!first) first = buffer->data();
        EXPECT_EQ(buffer->data(), first);
        EXPECT_EQ(buffer->width(), 64);
        EXPECT_EQ(buffer->height(), 32);
    }
    EXPECT_EQ(pool.allocatedCount(), 1);

    // Two held at once need two buffers; after that the pool has enough.
    for (int i = 0; i < 10; ++i) {
        PixelBufferRef a = pool.acquire();
        PixelBufferRef b = pool.acquire();
        EXPECT_NE(a->data(), b->data());
    }
    EXPECT_EQ(pool.allocatedCount(), 2);
}

// A buffer still held when its pool goes keeps its size and its pixels.
TEST(PixelBufferPoolTest, BuffersOutliveTheirPool) {
    PixelBufferRef survivor;
    {
        PixelBufferPool pool(8, 8);
        survivor = pool.acquire();
        for (size_t i = 0; i < survivor->byteCount(); ++i)
            survivor->data()[i] = static_cast<uint8_t>(i);
    }
    ASSERT_EQ(survivor->width(), 8);
    ASSERT_EQ(survivor->height(), 8);
    size_t changed = 0;
    for (size_t i = 0; i < survivor->byteCount(); ++i)
        changed += survivor->data()[i] != static_cast<uint8_t>(i);
    EXPECT_EQ(changed, 0u) << "the pool's end freed or reused a buffer still in use";
}

TEST(PixelBufferPoolTest, ConcurrentAcquireAndReleaseStayBounded) {
    PixelBufferPool pool(16, 16);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&pool, t] {
            for (int i = 0; i < 500; ++i) {
                PixelBufferRef buffer = pool.acquire();
                buffer->data()[0] = static_cast<uint8_t>(t);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_LE(pool.allocatedCount(), 4);
}

} // namespace
} // namespace media
