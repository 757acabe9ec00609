#pragma once

#include <optional>
#include <pulse/pulseaudio.h>
#include <string>

namespace pulse {

// A PulseAudio context on a threaded main loop of its own (PipeWire desktops serve the same protocol).
// Callbacks of its streams run on the loop's thread with the loop locked.
class PulseConnection {
  public:
    // Connects and waits until the server has answered; throws PulseError with the server's reason.
    // The main loop's thread is named after threadLabel as media::nameThread does.
    explicit PulseConnection(const std::string& clientName,
                             const std::string& threadLabel = "com.tamrix.pulse");
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    pa_threaded_mainloop* mainloop() const { return mainloop_; }
    pa_context* context() const { return context_; }
    // The server's text for the last failure of this context.
    std::string lastError() const;

    // Holds the loop's lock for a scope (not on the loop's own thread).
    class Lock {
      public:
        explicit Lock(const PulseConnection& connection) : mainloop_(connection.mainloop_) {
            pa_threaded_mainloop_lock(mainloop_);
        }
        ~Lock() { pa_threaded_mainloop_unlock(mainloop_); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

      private:
        pa_threaded_mainloop* mainloop_;
    };

    // Waits, with the lock held, until an operation has finished, and releases it.
    void waitFor(pa_operation* operation) const;
    // With the lock held, after the stream's connect call: waits until the stream is ready or has
    // failed. The server's reason, or empty when ready. The stream's state callback must signal the loop.
    std::string waitUntilReady(pa_stream* stream) const;

    // Source names of the server's defaults, each none when the server has none.
    std::optional<std::string> defaultSinkMonitor();
    std::optional<std::string> defaultSource();

  private:
    struct ServerDefaults {
        std::string sink;
        std::string source;
    };
    ServerDefaults serverDefaults();
    void release();

    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
};

} // namespace pulse
