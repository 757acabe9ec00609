#include "platform/media/MovieBoxes.h"

#include "platform/media/MediaError.h"

#include <limits>

namespace media {
namespace {

[[noreturn]] void broken() {
    throw MediaError("The movie holds a broken box");
}

} // namespace

uint32_t BoxFields::u32() {
    take(4);
    auto byte = [&](size_t i) {
        return static_cast<uint32_t>(static_cast<unsigned char>(data_[at_ - 4 + i]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

uint64_t BoxFields::u64() {
    uint64_t high = u32();
    return high << 32 | u32();
}

void BoxFields::skip(size_t bytes) {
    take(bytes);
}

void BoxFields::take(size_t bytes) {
    if (data_.size() - at_ < bytes) broken();
    at_ += bytes;
}

BoxHeader readBoxHeader(std::string_view bytes, uint64_t offset, uint64_t end) {
    BoxFields fields(bytes);
    BoxHeader header;
    header.offset = offset;
    uint64_t size = fields.u32();
    fields.skip(4);
    header.type = std::string(bytes.substr(4, 4));
    header.headerSize = 8;
    if (size == 1) {
        size = fields.u64();
        header.headerSize = 16;
    } else if (size == 0) {
        size = end - offset;
    }
    if (size < header.headerSize || offset > end || size > end - offset) broken();
    header.size = size;
    return header;
}

std::vector<BoxHeader> childBoxes(std::string_view payload) {
    std::vector<BoxHeader> boxes;
    uint64_t at = 0;
    while (at < payload.size()) {
        BoxHeader box = readBoxHeader(payload.substr(at, 16), at, payload.size());
        at += box.size;
        boxes.push_back(std::move(box));
    }
    return boxes;
}

std::string_view boxPayload(std::string_view parent, const BoxHeader& box) {
    return parent.substr(box.offset + box.headerSize, box.size - box.headerSize);
}

std::optional<std::string_view> findChildBox(std::string_view payload, std::string_view type) {
    for (const BoxHeader& box : childBoxes(payload))
        if (box.type == type) return boxPayload(payload, box);
    return std::nullopt;
}

void putU32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(value >> shift & 0xff));
}

void putU64(std::string& out, uint64_t value) {
    putU32(out, static_cast<uint32_t>(value >> 32));
    putU32(out, static_cast<uint32_t>(value));
}

std::string makeBox(std::string_view type, std::string_view payload) {
    std::string box;
    if (payload.size() + 8 <= std::numeric_limits<uint32_t>::max()) {
        putU32(box, static_cast<uint32_t>(payload.size() + 8));
        box.append(type);
    } else {
        putU32(box, 1);
        box.append(type);
        putU64(box, payload.size() + 16);
    }
    box.append(payload);
    return box;
}

std::string rebuildBox(std::string_view type, std::string_view payload, const ChildChange& change) {
    std::string children;
    for (const BoxHeader& box : childBoxes(payload)) {
        std::optional<std::string> replaced = change(box, boxPayload(payload, box));
        children += replaced ? *replaced : std::string(payload.substr(box.offset, box.size));
    }
    return makeBox(type, children);
}

} // namespace media
