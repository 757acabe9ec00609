#pragma once

#include "render/ExportProgress.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <utility>

namespace tamrix {

// Runs `work` on the main thread later, unless `context` is gone by then. Safe from any thread: the
// weak reference is made here and read only on the main thread, and the post goes to the application
// object, which outlives every window.
inline std::function<void(std::function<void()>)> mainThreadPoster(QObject* context) {
    auto guard = std::make_shared<QPointer<QObject>>(context);
    return [guard](std::function<void()> work) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, work = std::move(work)] {
                if (*guard) work();
            },
            Qt::QueuedConnection);
    };
}

// The exporters' MainExecutor for results that belong to `context`.
inline MainExecutor mainExecutorFor(QObject* context) {
    return mainThreadPoster(context);
}

// Waits for the future on a worker and hands its value, or the exception it holds, to `done` on the
// main thread; dropped when `context` is gone. The main thread never blocks on the future.
template <typename T, typename Done> void whenReady(std::future<T> future, QObject* context, Done done) {
    auto post = mainThreadPoster(context);
    auto shared = std::make_shared<std::future<T>>(std::move(future));
    QThreadPool::globalInstance()->start([shared, post, done = std::move(done)]() mutable {
        shared->wait();
        post([shared, done = std::move(done)]() mutable { done(*shared); });
    });
}

} // namespace tamrix
