#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace media {

// The boxes (atoms) that QuickTime and MPEG-4 files are made of. Each reader throws MediaError for a
// box that does not fit where it lies.

struct BoxHeader {
    std::string type;
    uint64_t offset = 0;
    uint64_t headerSize = 0;
    uint64_t size = 0; // header included
};

// Big-endian fields of a box, bounds-checked.
class BoxFields {
  public:
    explicit BoxFields(std::string_view data) : data_(data) {}

    uint32_t u32();
    uint64_t u64();
    void skip(size_t bytes);

  private:
    void take(size_t bytes);

    std::string_view data_;
    size_t at_ = 0;
};

// The header at the start of bytes, for a box at offset of something that ends at end; a size of 0
// means "up to the end".
BoxHeader readBoxHeader(std::string_view bytes, uint64_t offset, uint64_t end);
// The boxes that a box's payload is made of.
std::vector<BoxHeader> childBoxes(std::string_view payload);
std::string_view boxPayload(std::string_view parent, const BoxHeader& box);
std::optional<std::string_view> findChildBox(std::string_view payload, std::string_view type);

void putU32(std::string& out, uint32_t value);
void putU64(std::string& out, uint64_t value);
std::string makeBox(std::string_view type, std::string_view payload);
// A box rebuilt from its children, each kept or replaced by the whole box that change returns.
using ChildChange = std::function<std::optional<std::string>(const BoxHeader&, std::string_view payload)>;
std::string rebuildBox(std::string_view type, std::string_view payload, const ChildChange& change);

} // namespace media
