#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tamrix {

// A 128-bit identifier. Written in the 36-character form with upper-case hexadecimal
// digits ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"); read in either case.
class Uuid {
  public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The nil identifier (all zero bits).
    constexpr Uuid() = default;
    constexpr explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

    // A new random (version 4) identifier.
    static Uuid random();
    // Only the 36-character hyphenated form is accepted.
    static std::optional<Uuid> fromString(std::string_view text);

    std::string toString() const;
    const Bytes& bytes() const { return bytes_; }
    bool isNil() const;

    friend auto operator<=>(const Uuid&, const Uuid&) = default;

  private:
    Bytes bytes_{};
};

} // namespace tamrix

template <> struct std::hash<tamrix::Uuid> {
    std::size_t operator()(const tamrix::Uuid& uuid) const noexcept;
};
