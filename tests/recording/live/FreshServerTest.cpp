#include "platform/media/MovieProbe.h"
#include "recording/RecorderTestSupport.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

extern char** environ;

namespace tamrix {
namespace {

using namespace test;

// An X server of its own, started as a bare one is, without -noreset: it resets each time its last
// client leaves. Its display number comes through -displayfd, so that nothing connects to it before
// the test does.
class FreshServer {
  public:
    FreshServer() {
        int pipes[2];
        if (pipe(pipes) != 0) return;
        const std::string fd = std::to_string(pipes[1]);
        pid_ = fork();
        if (pid_ == 0) {
            close(pipes[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipes[1]);
        std::string number;
        pollfd ready{pipes[0], POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, 20'000) > 0 && read(pipes[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipes[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~FreshServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    FreshServer(const FreshServer&) = delete;
    FreshServer& operator=(const FreshServer&) = delete;

    // Empty when the server did not come up.
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// The developer tool recording a second of the whole screen of the display into the folder.
pid_t startRecording(const std::string& display, const std::filesystem::path& folder) {
    std::vector<std::string> environment{"DISPLAY=" + display};
    for (char** variable = environ; *variable; ++variable)
        if (!std::string_view(*variable).starts_with("DISPLAY=")) environment.emplace_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> arguments{TAMRIX_RECORD_TOOL, "--seconds",     "1",
                                       "--output",         folder.string(), "screen"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

class FreshServerTest : public RecordingFolderTest {};

// A display that no desktop session holds open is reset between the connections a recording makes;
// each recording of it is still made at the display's own scale and size, with no guess.
TEST_F(FreshServerTest, RecordingsOfFreshServersHaveTheDisplaysOwnScaleAndSize) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    constexpr int kServers = 20;
    constexpr int kAtOnce = 4;
    for (int first = 0; first < kServers; first += kAtOnce) {
        std::vector<std::unique_ptr<FreshServer>> servers;
        std::vector<pid_t> recordings;
        for (int i = first; i < first + kAtOnce; ++i) {
            servers.push_back(std::make_unique<FreshServer>());
            ASSERT_FALSE(servers.back()->display().empty()) << "Xvfb did not start";
            // A client that looks and leaves, as a script waiting for the server does: the server
            // resets as the recording begins.
            xcb_disconnect(xcb_connect(servers.back()->display().c_str(), nullptr));
            std::filesystem::create_directories(folder_ / std::to_string(i));
            recordings.push_back(startRecording(servers.back()->display(), folder_ / std::to_string(i)));
        }
        for (int i = first; i < first + kAtOnce; ++i) {
            SCOPED_TRACE("server " + std::to_string(i + 1) + " of " + std::to_string(kServers));
            int status = 0;
            waitpid(recordings[i - first], &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the recording failed";
            const std::filesystem::path recording = folder_ / std::to_string(i);
            std::ifstream file(recording / "metadata.json");
            const nlohmann::json metadata = nlohmann::json::parse(file, nullptr, false);
            EXPECT_EQ(number(metadata, "displayScaleFactor"), 1.0);
            nlohmann::json video =
                media::test::streamOfType(media::test::probeMovie(recording / "recording.mov"), "video");
            ASSERT_FALSE(video.is_null()) << "no movie";
            EXPECT_EQ(video["width"], 1920);
            EXPECT_EQ(video["height"], 1080);
        }
    }
}

} // namespace
} // namespace tamrix
