#pragma once

#include <stdexcept>
#include <string>

namespace tamrix {

// A JSON text that cannot be read as the value asked for. The message names what is wrong and
// where, e.g. `Missing key "timestamp" (at metadata.cursorPositions[3])`.
class JsonDecodeError : public std::runtime_error {
  public:
    JsonDecodeError(std::string reason, std::string path);

    // What is wrong, without the location.
    const std::string& reason() const { return reason_; }
    // Keys and indices from the top of the document down to the offending value; empty for
    // the document itself.
    const std::string& path() const { return path_; }

  private:
    std::string reason_;
    std::string path_;
};

// A value that cannot be written as JSON: a number that is not finite, or text that is not
// UTF-8. Nothing is written in that case.
class JsonEncodeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace tamrix
