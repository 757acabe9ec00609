#include "recording/RecorderLog.h"

Q_LOGGING_CATEGORY(recorderLogger, "com.tamrix.app.ScreenRecorder", QtInfoMsg)
