#include "model/JsonReader.h"

#include "model/JsonError.h"

#include <cmath>
#include <limits>

namespace tamrix {

namespace {

std::string memberPath(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

} // namespace

void JsonReader::fail(std::string reason) const {
    throw JsonDecodeError(std::move(reason), path_);
}

void JsonReader::expectObject() const {
    if (!value_->is_object()) fail("Expected an object");
}

JsonReader JsonReader::required(std::string_view key) const {
    expectObject();
    const auto it = value_->find(key);
    if (it == value_->end()) fail("Missing key \"" + std::string(key) + "\"");
    return JsonReader(*it, memberPath(path_, key));
}

std::optional<JsonReader> JsonReader::optional(std::string_view key) const {
    expectObject();
    const auto it = value_->find(key);
    if (it == value_->end() || it->is_null()) return std::nullopt;
    return JsonReader(*it, memberPath(path_, key));
}

std::vector<JsonReader> JsonReader::elements() const {
    if (!value_->is_array()) fail("Expected an array");
    std::vector<JsonReader> result;
    result.reserve(value_->size());
    std::size_t index = 0;
    for (const nlohmann::json& element : *value_)
        result.emplace_back(element, path_ + "[" + std::to_string(index++) + "]");
    return result;
}

double JsonReader::asDouble() const {
    if (!value_->is_number()) fail("Expected a number");
    const double number = value_->get<double>();
    if (!std::isfinite(number)) fail("Number out of range");
    return number;
}

bool JsonReader::asBool() const {
    if (!value_->is_boolean()) fail("Expected true or false");
    return value_->get<bool>();
}

double JsonReader::wholeNumber(double minimum, double maximumExclusive) const {
    const double number = asDouble();
    if (std::trunc(number) != number) fail("Expected a whole number");
    if (number < minimum || number >= maximumExclusive) fail("Number out of range");
    return number;
}

std::int64_t JsonReader::asInt64() const {
    if (value_->is_number_unsigned()) {
        const auto number = value_->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            fail("Number out of range");
        return static_cast<std::int64_t>(number);
    }
    if (value_->is_number_integer()) return value_->get<std::int64_t>();
    return static_cast<std::int64_t>(wholeNumber(-9223372036854775808.0, 9223372036854775808.0));
}

std::uint32_t JsonReader::asUInt32() const {
    constexpr std::uint64_t maximum = std::numeric_limits<std::uint32_t>::max();
    if (value_->is_number_unsigned()) {
        const auto number = value_->get<std::uint64_t>();
        if (number > maximum) fail("Number out of range");
        return static_cast<std::uint32_t>(number);
    }
    if (value_->is_number_integer()) {
        const auto number = value_->get<std::int64_t>();
        if (number < 0 || static_cast<std::uint64_t>(number) > maximum) fail("Number out of range");
        return static_cast<std::uint32_t>(number);
    }
    return static_cast<std::uint32_t>(wholeNumber(0.0, 4294967296.0));
}

std::string JsonReader::asString() const {
    if (!value_->is_string()) fail("Expected a string");
    return value_->get<std::string>();
}

Uuid JsonReader::asUuid() const {
    const std::optional<Uuid> uuid = Uuid::fromString(asString());
    if (!uuid) fail("Expected a UUID");
    return *uuid;
}

nlohmann::json parseJsonDocument(std::string_view text, nlohmann::json::parser_callback_t callback) {
    try {
        return nlohmann::json::parse(text, std::move(callback));
    } catch (const nlohmann::json::exception& error) {
        // A syntax error, or a number beyond the range of a double. Drop the library's
        // "[json.exception.parse_error.101] " tag; the rest says what and where.
        std::string message = error.what();
        if (const auto end = message.find("] ");
            message.starts_with("[json.exception") && end != std::string::npos)
            message.erase(0, end + 2);
        throw JsonDecodeError("The data is not valid JSON: " + message, "");
    }
}

} // namespace tamrix
