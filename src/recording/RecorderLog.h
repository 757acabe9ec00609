#pragma once

#include <QLoggingCategory>

// The capture engine's log: category "com.tamrix.app.ScreenRecorder", info and error (critical) lines.
Q_DECLARE_LOGGING_CATEGORY(recorderLogger)
