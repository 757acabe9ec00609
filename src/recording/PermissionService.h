#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace tamrix {

// Whether the screen may be recorded, as last probed; polled every 2 s while the main window shows.
class PermissionService : public QObject {
    Q_OBJECT

  public:
    using Probe = std::function<bool()>;
    static constexpr int kPollIntervalMs = 2000;

    explicit PermissionService(Probe probe, QObject* parent = nullptr);

    bool screenRecordingGranted() const { return granted_; }
    bool isPolling() const { return timer_.isActive(); }

    // The window appeared: probe now and (re)start the one poll timer.
    void startPolling();
    void stopPolling();
    // One tick of the poll.
    void pollTick();

  signals:
    void screenRecordingGrantedChanged(bool granted);

  private:
    void setGranted(bool granted);

    Probe probe_;
    bool granted_ = false;
    QTimer timer_;
};

} // namespace tamrix
