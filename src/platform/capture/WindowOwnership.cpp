#include "platform/capture/WindowOwnership.h"

#include "platform/capture/WindowTree.h"
#include "platform/desktop/XcbConnection.h"

#include <fstream>
#include <unistd.h>

namespace capture {

namespace {

constexpr const char* kOwnApplicationName = "Tamrix";

std::optional<std::string> nonEmpty(std::string text) {
    if (text.empty()) return std::nullopt;
    return text;
}

// The kernel's name of a local process, for windows that only give their pid.
std::optional<std::string> processName(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (!file || !std::getline(file, name)) return std::nullopt;
    return nonEmpty(name);
}

bool isLocal(const WindowIdentity& identity, const OwnProcess& self) {
    return !identity.clientMachine || *identity.clientMachine == self.hostName;
}

} // namespace

OwnProcess OwnProcess::current() {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return OwnProcess{getpid(), host};
}

WindowIdentity readWindowIdentity(const desktop::XcbConnection& connection, xcb_window_t window) {
    WindowIdentity identity;
    if (auto pid =
            desktop::readProperty32(connection, window, connection.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
        pid && !pid->empty() && (*pid)[0] != 0)
        identity.pid = static_cast<pid_t>((*pid)[0]);
    if (auto machine = desktop::readTextProperty(connection, window, XCB_ATOM_WM_CLIENT_MACHINE))
        identity.clientMachine = nonEmpty(*machine);
    if (auto wmClass = desktop::readProperty(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING)) {
        // Two strings, each ending in a zero byte.
        std::string both(wmClass->begin(), wmClass->end());
        size_t split = both.find('\0');
        identity.instanceName = nonEmpty(both.substr(0, split));
        if (split != std::string::npos) {
            std::string rest = both.substr(split + 1);
            identity.className = nonEmpty(rest.substr(0, rest.find('\0')));
        }
    }
    if (auto appId = desktop::readTextProperty(connection, window, connection.atom("_GTK_APPLICATION_ID")))
        identity.applicationId = nonEmpty(*appId);
    return identity;
}

bool isOwnWindow(const WindowIdentity& identity, const OwnProcess& self) {
    if (identity.pid && *identity.pid == self.pid && isLocal(identity, self)) return true;
    return identity.applicationId == kOwnApplicationIdentifier ||
           identity.className == kOwnApplicationIdentifier;
}

std::optional<RunningApplication> owningApplication(const WindowIdentity& identity, const OwnProcess& self) {
    if (isOwnWindow(identity, self))
        return RunningApplication{kOwnApplicationIdentifier, kOwnApplicationName, identity.pid.value_or(0)};
    std::optional<std::string> name = identity.className ? identity.className : identity.instanceName;
    if (!name && identity.pid && isLocal(identity, self)) name = processName(*identity.pid);
    std::optional<std::string> id = identity.applicationId ? identity.applicationId : name;
    if (!id) return std::nullopt;
    return RunningApplication{*id, name.value_or(*id), identity.pid.value_or(0)};
}

bool isOwnTopLevel(const desktop::XcbConnection& connection, xcb_window_t topLevel, const OwnProcess& self) {
    if (isOwnWindow(readWindowIdentity(connection, topLevel), self)) return true;
    xcb_window_t client = clientWindowOf(connection, topLevel);
    return client != topLevel && isOwnWindow(readWindowIdentity(connection, client), self);
}

} // namespace capture
