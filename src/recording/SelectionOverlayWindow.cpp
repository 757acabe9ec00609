#include "recording/SelectionOverlayWindow.h"

#include "recording/SelectionView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace tamrix {
namespace {

// Another client (a menu, a window manager's key binding) can hold the keyboard for a moment.
constexpr int kKeyboardGrabAttempts = 40;
constexpr int kKeyboardGrabRetryMs = 25;

} // namespace

SelectionOverlayWindow::SelectionOverlayWindow(desktop::Screen screen, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint),
      screen_(std::move(screen)), view_(new SelectionView(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle("Tamrix area selection");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->onSelection = [this](CodableRect rect) { deliverSelection(rect); };
    view_->onCancel = [this] { deliverCancel(); };
    setGeometry(QRect(static_cast<int>(screen_.frame.x), static_cast<int>(screen_.frame.y),
                      static_cast<int>(screen_.frame.width), static_cast<int>(screen_.frame.height)));
}

SelectionOverlayWindow::~SelectionOverlayWindow() = default;

QScreen* SelectionOverlayWindow::qScreenFor(const desktop::Screen& screen) {
    for (QScreen* candidate : QGuiApplication::screens()) {
        if (candidate->name().toStdString() == screen.name) return candidate;
    }
    return QGuiApplication::primaryScreen();
}

void SelectionOverlayWindow::present() {
    answered_ = false;
    if (QScreen* target = qScreenFor(screen_)) {
        setScreen(target);
        setGeometry(target->geometry());
        view_->setBackdrop(target->grabWindow(0));
    }
    show();
    raise();
    activateWindow();
    view_->setFocus(Qt::ActiveWindowFocusReason);
    view_->grabKeyboard();
    grabKeyboardWithRetry(kKeyboardGrabAttempts);
}

void SelectionOverlayWindow::grabKeyboardWithRetry(int attemptsLeft) {
    if (!isVisible() || attemptsLeft <= 0) return;
    QWindow* window = windowHandle();
    if (window && window->setKeyboardGrabEnabled(true)) return;
    QTimer::singleShot(kKeyboardGrabRetryMs, this,
                       [this, attemptsLeft] { grabKeyboardWithRetry(attemptsLeft - 1); });
}

void SelectionOverlayWindow::dismiss() {
    view_->releaseKeyboard();
    hide();
}

void SelectionOverlayWindow::deliverSelection(CodableRect rect) {
    if (answered_) return;
    answered_ = true;
    const std::uint32_t displayID = screen_.id;
    // On a later turn of the event loop, so the caller never runs inside the view's mouse handler.
    QTimer::singleShot(0, this, [this, rect, displayID] {
        dismiss();
        if (onSelection) onSelection(rect, displayID);
    });
}

void SelectionOverlayWindow::deliverCancel() {
    if (answered_) return;
    answered_ = true;
    QTimer::singleShot(0, this, [this] {
        dismiss();
        if (onCancel) onCancel();
    });
}

} // namespace tamrix
