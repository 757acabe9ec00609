#pragma once

#include <string>

class QDateTime;
class QLocale;

namespace tamrix {

// "tamrix_" and the current local date and time as "yyyy-MM-dd_HH-mm-ss", in the user's locale.
std::string defaultRecordingName();
// The same for a given moment and locale.
std::string recordingNameAt(const QDateTime& moment, const QLocale& locale);

} // namespace tamrix
