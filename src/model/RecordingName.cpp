#include "model/RecordingName.h"

#include <QDateTime>
#include <QLocale>

namespace tamrix {

std::string recordingNameAt(const QDateTime& moment, const QLocale& locale) {
    return "tamrix_" + locale.toString(moment, QStringLiteral("yyyy-MM-dd_HH-mm-ss")).toStdString();
}

std::string defaultRecordingName() {
    return recordingNameAt(QDateTime::currentDateTime(), QLocale::system());
}

} // namespace tamrix
