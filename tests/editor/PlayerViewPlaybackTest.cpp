#include "EventLoop.h"
#include "editor/PlayerView.h"
#include "platform/media/Player.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/ReaderTestMovies.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>
#include <memory>

namespace tamrix {
namespace {

// The player's callbacks queued on the application's event loop, as the editor hands them down.
media::Player::Executor queuedOnMain() {
    return [](std::function<void()> task) {
        QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
    };
}

using test::processEventsUntil;

// The view shows the player's frames as they come; once the view is gone, later frames are dropped.
TEST(PlayerViewPlaybackTest, ShowsThePlayersFramesAndOutlivesNoneOfThem) {
    auto asset = media::Asset::open(readertest::makeCodedMovie({.seconds = 1, .fps = 10, .toneHz = 0}));
    auto item = std::make_shared<media::PlayerItem>(asset);
    media::Player player(item, queuedOnMain(), nullptr);
    auto view = std::make_unique<PlayerView>();
    view->attach(player);
    ASSERT_TRUE(processEventsUntil([&] { return !view->frame().isNull(); })) << "no first frame";
    EXPECT_EQ(view->frame().size(), QSize(64, 36));

    std::optional<bool> seeked;
    player.seek(media::Time{5, 10}, [&](bool done) { seeked = done; });
    view.reset();
    ASSERT_TRUE(processEventsUntil([&] { return seeked.has_value(); }));
    EXPECT_TRUE(*seeked);
    QApplication::processEvents();
}

} // namespace
} // namespace tamrix
