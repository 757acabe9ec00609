#include "recording/PermissionService.h"

namespace tamrix {

PermissionService::PermissionService(Probe probe, QObject* parent)
    : QObject(parent), probe_(std::move(probe)) {
    timer_.setInterval(kPollIntervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &PermissionService::pollTick);
}

void PermissionService::startPolling() {
    setGranted(probe_());
    // A show after a hide restarts the one timer instead of adding a second.
    timer_.start();
}

void PermissionService::stopPolling() {
    timer_.stop();
}

void PermissionService::pollTick() {
    setGranted(probe_());
}

void PermissionService::setGranted(bool granted) {
    if (granted == granted_) return;
    granted_ = granted;
    emit screenRecordingGrantedChanged(granted);
}

} // namespace tamrix
