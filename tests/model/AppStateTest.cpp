#include "model/AppState.h"

#include "TestSupport.h"
#include "model/RecordingName.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cstdlib>
#include <gtest/gtest.h>

namespace tamrix {
namespace {

using Signal = void (AppState::*)();

// Counts the emissions of one signal.
class SignalCounter {
  public:
    SignalCounter(AppState& state, Signal signal) {
        QObject::connect(&state, signal, [this] { ++count_; });
    }
    int count() const { return count_; }

  private:
    int count_ = 0;
};

struct PropertyCase {
    const char* name;
    Signal signal;
    std::function<void(AppState&)> writeCurrent;
    std::function<void(AppState&)> writeOther;
};

// The model cannot make a recorder (a layer above it): a stand-in whose lifetime is that of `owner`.
std::shared_ptr<ScreenRecorder> recorderOwnedBy(const std::shared_ptr<int>& owner) {
    return std::shared_ptr<ScreenRecorder>(owner, reinterpret_cast<ScreenRecorder*>(owner.get()));
}

TEST(AppState, SettersSignalOnlyWhenTheValueChanges) {
    const Uuid id = Uuid::random();
    const auto owner = std::make_shared<int>(0);
    const TimelineSegment half{Uuid::random(), 0, 0.5, 1};
    const ClickEvent zoom;
    const std::vector<PropertyCase> cases = {
        {"phase", &AppState::phaseChanged, [](AppState& s) { s.setPhase(AppPhase::idle()); },
         [](AppState& s) { s.setPhase(AppPhase::recording()); }},
        {"selectedRect", &AppState::selectedRectChanged, [](AppState& s) { s.setSelectedRect({}); },
         [](AppState& s) {
             s.setSelectedRect({0, 0, 1, 1});
         }},
        {"selectedDisplayID", &AppState::selectedDisplayIDChanged,
         [](AppState& s) { s.setSelectedDisplayID(0); }, [](AppState& s) { s.setSelectedDisplayID(2); }},
        {"recordingURL", &AppState::recordingURLChanged, [](AppState& s) { s.setRecordingURL(std::nullopt); },
         [](AppState& s) { s.setRecordingURL("/tmp/a.mov"); }},
        {"showError", &AppState::showErrorChanged, [](AppState& s) { s.setShowError(false); },
         [](AppState& s) { s.setShowError(true); }},
        {"captureMode", &AppState::captureModeChanged,
         [](AppState& s) { s.setCaptureMode(CaptureMode::area); },
         [](AppState& s) { s.setCaptureMode(CaptureMode::window); }},
        {"selectedWindow", &AppState::selectedWindowChanged,
         [](AppState& s) { s.setSelectedWindow(std::nullopt); },
         [](AppState& s) {
             s.setSelectedWindow(SelectedWindow{42, "Editor", "app"});
         }},
        {"systemAudioEnabled", &AppState::systemAudioEnabledChanged,
         [](AppState& s) { s.setSystemAudioEnabled(true); },
         [](AppState& s) { s.setSystemAudioEnabled(false); }},
        {"microphoneAudioEnabled", &AppState::microphoneAudioEnabledChanged,
         [](AppState& s) { s.setMicrophoneAudioEnabled(false); },
         [](AppState& s) { s.setMicrophoneAudioEnabled(true); }},
        {"webcamEnabled", &AppState::webcamEnabledChanged, [](AppState& s) { s.setWebcamEnabled(false); },
         [](AppState& s) { s.setWebcamEnabled(true); }},
        {"webcamPosition", &AppState::webcamPositionChanged,
         [](AppState& s) { s.setWebcamPosition(WebcamPosition::bottomRight); },
         [](AppState& s) { s.setWebcamPosition(WebcamPosition::topLeft); }},
        {"webcamSize", &AppState::webcamSizeChanged, [](AppState& s) { s.setWebcamSize(0.2); },
         [](AppState& s) { s.setWebcamSize(0.25); }},
        {"canvasAspectRatio", &AppState::canvasAspectRatioChanged,
         [](AppState& s) { s.setCanvasAspectRatio(CanvasAspectRatio::automatic); },
         [](AppState& s) { s.setCanvasAspectRatio(CanvasAspectRatio::ratio1x1); }},
        {"backgroundSettings", &AppState::backgroundSettingsChanged,
         [](AppState& s) { s.setBackgroundSettings(BackgroundSettings{}); },
         [](AppState& s) {
             s.setBackgroundSettings({BackgroundColor{0.15, 0.15, 0.16}, 0.08, 32});
         }},
        {"segments", &AppState::segmentsChanged, [](AppState& s) { s.setSegments(s.segments()); },
         [half](AppState& s) { s.setSegments({half}); }},
        {"selectedSegmentID", &AppState::selectedSegmentIDChanged,
         [](AppState& s) { s.setSelectedSegmentID(std::nullopt); },
         [id](AppState& s) { s.setSelectedSegmentID(id); }},
        {"cursorScale", &AppState::cursorScaleChanged, [](AppState& s) { s.setCursorScale(3.0); },
         [](AppState& s) { s.setCursorScale(2.0); }},
        {"editableClickEvents", &AppState::editableClickEventsChanged,
         [](AppState& s) { s.setEditableClickEvents({}); },
         [zoom](AppState& s) { s.setEditableClickEvents({zoom}); }},
        {"selectedClickID", &AppState::selectedClickIDChanged,
         [](AppState& s) { s.setSelectedClickID(std::nullopt); },
         [id](AppState& s) { s.setSelectedClickID(id); }},
        {"recordingName", &AppState::recordingNameChanged,
         [](AppState& s) { s.setRecordingName(s.recordingName()); },
         [](AppState& s) { s.setRecordingName("x"); }},
        {"projectURL", &AppState::projectURLChanged, [](AppState& s) { s.setProjectURL(std::nullopt); },
         [](AppState& s) { s.setProjectURL("/tmp/x.tamrix"); }},
        {"mainWindow", &AppState::mainWindowChanged, [](AppState& s) { s.setMainWindow(nullptr); },
         [](AppState& s) { s.setMainWindow(reinterpret_cast<QWidget*>(&s)); }},
        {"overlayWindow", &AppState::overlayWindowChanged, [](AppState& s) { s.setOverlayWindow(nullptr); },
         [](AppState& s) { s.setOverlayWindow(reinterpret_cast<SelectionOverlayWindow*>(&s)); }},
        {"recorder", &AppState::recorderChanged, [](AppState& s) { s.setRecorder(nullptr); },
         [owner](AppState& s) { s.setRecorder(recorderOwnedBy(owner)); }},
    };
    for (const PropertyCase& c : cases) {
        AppState state;
        SignalCounter counter(state, c.signal);
        c.writeCurrent(state);
        EXPECT_EQ(counter.count(), 0) << c.name << ": an equal write signalled";
        c.writeOther(state);
        EXPECT_EQ(counter.count(), 1) << c.name << ": a change did not signal once";
        c.writeOther(state);
        EXPECT_EQ(counter.count(), 1) << c.name << ": writing the new value again signalled";
    }
}

// The state shares the recorder: it keeps it alive while set and lets go when it is replaced.
TEST(AppState, HoldsTheRecorderUntilItIsReplaced) {
    auto owner = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = owner;
    AppState state;
    state.setRecorder(recorderOwnedBy(owner));
    owner.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_NE(state.recorder(), nullptr);
    state.setRecorder(nullptr);
    EXPECT_TRUE(watch.expired());
}

TEST(AppState, ExportProgressIsPartOfThePhase) {
    AppState state;
    state.setPhase(AppPhase::exporting(0.5));
    SignalCounter counter(state, &AppState::phaseChanged);
    state.setPhase(AppPhase::exporting(0.5));
    EXPECT_EQ(counter.count(), 0);
    state.setPhase(AppPhase::exporting(0.51));
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(AppPhase::idle(), (AppPhase{AppPhase::Kind::idle, 0.7}));
}

TEST(AppState, MetadataAndErrorSignalOnEveryWrite) {
    AppState state;
    SignalCounter metadata(state, &AppState::metadataChanged);
    SignalCounter error(state, &AppState::errorChanged);
    state.setMetadata(RecordingMetadata{});
    state.setMetadata(RecordingMetadata{});
    state.setMetadata(std::nullopt);
    state.setError(std::nullopt);
    state.setError(TamrixError::noRecordingData());
    state.setError(TamrixError::noRecordingData());
    EXPECT_EQ(metadata.count(), 3);
    EXPECT_EQ(error.count(), 3);
}

TEST(AppState, PresentErrorStoresItAndRaisesTheAlertOnce) {
    AppState state;
    SignalCounter error(state, &AppState::errorChanged);
    SignalCounter show(state, &AppState::showErrorChanged);
    state.presentError(TamrixError::exportFailed("disk full"));
    EXPECT_EQ(state.error(), TamrixError::exportFailed("disk full"));
    EXPECT_TRUE(state.showError());
    state.presentError(TamrixError::invalidSelection());
    EXPECT_EQ(state.error(), TamrixError::invalidSelection());
    EXPECT_EQ(error.count(), 2);
    EXPECT_EQ(show.count(), 1);
}

TEST(AppState, StartsWithTheDefaults) {
    const AppState state(69733382);
    EXPECT_EQ(state.phase(), AppPhase::idle());
    EXPECT_EQ(state.selectedRect(), CodableRect{});
    EXPECT_EQ(state.selectedDisplayID(), 69733382u);
    EXPECT_FALSE(state.recordingURL() || state.metadata() || state.error() || state.selectedWindow());
    EXPECT_FALSE(state.showError());
    EXPECT_EQ(state.captureMode(), CaptureMode::area);
    EXPECT_TRUE(state.systemAudioEnabled());
    EXPECT_FALSE(state.microphoneAudioEnabled() || state.webcamEnabled());
    EXPECT_EQ(state.webcamPosition(), WebcamPosition::bottomRight);
    EXPECT_EQ(state.webcamSize(), 0.2);
    EXPECT_EQ(state.canvasAspectRatio(), CanvasAspectRatio::automatic);
    EXPECT_EQ(state.backgroundSettings(), BackgroundSettings{});
    ASSERT_EQ(state.segments().size(), 1u);
    EXPECT_EQ(state.segments()[0].startFraction, 0);
    EXPECT_EQ(state.segments()[0].endFraction, 1);
    EXPECT_EQ(state.segments()[0].speed, 1);
    EXPECT_NE(AppState().segments()[0].id, state.segments()[0].id);
    EXPECT_EQ(state.cursorScale(), 3.0);
    EXPECT_TRUE(state.editableClickEvents().empty());
    EXPECT_TRUE(QString::fromStdString(state.recordingName()).startsWith("tamrix_"));
    EXPECT_FALSE(state.projectURL() || state.mainWindow() || state.overlayWindow() || state.recorder());
}

TEST(AppState, ResetReturnsTheEditorToAFreshStartButKeepsTheRest) {
    AppState state(1);
    const BackgroundSettings background{BackgroundColor{1, 0, 0}, 0.1, 8};
    state.setPhase(AppPhase::previewing());
    state.setSelectedRect({1, 2, 3, 4});
    state.setSelectedDisplayID(5);
    state.setSelectedWindow(SelectedWindow{9, "w", "a"});
    state.setRecordingURL("/tmp/r.mov");
    state.setMetadata(RecordingMetadata{});
    state.setSegments({{Uuid::random(), 0, 0.5, 2}});
    state.setSelectedSegmentID(Uuid::random());
    state.setEditableClickEvents({ClickEvent{}});
    state.setSelectedClickID(Uuid::random());
    state.setCursorScale(4);
    state.setCanvasAspectRatio(CanvasAspectRatio::ratio4x3);
    state.setWebcamPosition(WebcamPosition::topRight);
    state.setWebcamSize(0.4);
    state.setProjectURL("/tmp/p.tamrix");
    state.setCaptureMode(CaptureMode::screen);
    state.setMicrophoneAudioEnabled(true);
    state.setBackgroundSettings(background);
    state.setRecordingName("kept");
    state.presentError(TamrixError::noRecordingData());

    SignalCounter metadata(state, &AppState::metadataChanged);
    state.resetForNewRecording();

    EXPECT_EQ(state.phase(), AppPhase::idle());
    EXPECT_EQ(state.selectedRect(), CodableRect{});
    EXPECT_FALSE(state.selectedWindow() || state.recordingURL() || state.metadata() || state.projectURL());
    EXPECT_FALSE(state.selectedSegmentID() || state.selectedClickID());
    ASSERT_EQ(state.segments().size(), 1u);
    EXPECT_EQ(state.segments()[0].endFraction, 1);
    EXPECT_EQ(state.segments()[0].speed, 1);
    EXPECT_TRUE(state.editableClickEvents().empty());
    EXPECT_EQ(state.cursorScale(), 2.0);
    EXPECT_EQ(state.canvasAspectRatio(), CanvasAspectRatio::automatic);
    EXPECT_EQ(state.webcamPosition(), WebcamPosition::bottomRight);
    EXPECT_EQ(state.webcamSize(), 0.2);
    EXPECT_EQ(metadata.count(), 1);

    EXPECT_EQ(state.selectedDisplayID(), 5u);
    EXPECT_EQ(state.captureMode(), CaptureMode::screen);
    EXPECT_TRUE(state.microphoneAudioEnabled());
    EXPECT_EQ(state.backgroundSettings(), background);
    EXPECT_EQ(state.recordingName(), "kept");
    EXPECT_EQ(state.error(), TamrixError::noRecordingData());
    EXPECT_TRUE(state.showError());
}

TEST(AppState, InPlaceEditsSignalEveryTime) {
    AppState state;
    SignalCounter clicks(state, &AppState::editableClickEventsChanged);
    SignalCounter background(state, &AppState::backgroundSettingsChanged);
    state.normalizeEditableClickEvents(10);
    state.editEditableClickEvents([](std::vector<ClickEvent>& list) { list.push_back(ClickEvent{}); });
    state.editEditableClickEvents([](std::vector<ClickEvent>&) {});
    state.setBackgroundType(defaultBackgroundColor);
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_EQ(background.count(), 1);
    EXPECT_EQ(state.editableClickEvents().size(), 1u);
}

TEST(AppState, SplitReplacesTheSegmentAndClearsTheSelection) {
    AppState state;
    const Uuid original = state.segments()[0].id;
    state.setSegmentSpeed(original, 2);
    state.setSelectedSegmentID(original);
    SignalCounter segments(state, &AppState::segmentsChanged);

    state.splitSegment(0.004);
    EXPECT_EQ(segments.count(), 0);
    EXPECT_EQ(state.selectedSegmentID(), original);

    state.splitSegment(0.005);
    ASSERT_EQ(state.segments().size(), 2u);
    EXPECT_EQ(segments.count(), 1);
    EXPECT_FALSE(state.selectedSegmentID());
    const auto& list = state.segments();
    EXPECT_EQ(list[0].startFraction, 0);
    EXPECT_EQ(list[0].endFraction, 0.005);
    EXPECT_EQ(list[1].startFraction, 0.005);
    EXPECT_EQ(list[1].endFraction, 1);
    EXPECT_EQ(list[0].speed, 2);
    EXPECT_EQ(list[1].speed, 2);
    EXPECT_NE(list[0].id, original);
    EXPECT_NE(list[1].id, original);
    EXPECT_NE(list[0].id, list[1].id);

    state.setSelectedSegmentID(list[1].id);
    state.splitSegment(0.005); // exactly on the boundary
    state.splitSegment(0.996); // leaves less than 0.005 after it
    EXPECT_EQ(state.segments().size(), 2u);
    EXPECT_EQ(segments.count(), 1);
    EXPECT_TRUE(state.selectedSegmentID());
}

TEST(AppState, SplitNeedsASegmentOfAtLeastOneHundredth) {
    AppState state;
    state.setSegments({{Uuid::random(), 0.5, 0.509, 1}});
    state.splitSegment(0.5045);
    EXPECT_EQ(state.segments().size(), 1u);
    state.setSegments({{Uuid::random(), 0.5, 0.51, 1}});
    state.splitSegment(0.505);
    EXPECT_EQ(state.segments().size(), 2u);
}

TEST(AppState, DeleteLeavesAGapAndNeverTheListEmpty) {
    AppState state;
    SignalCounter segments(state, &AppState::segmentsChanged);
    state.deleteSegment(state.segments()[0].id);
    EXPECT_EQ(state.segments().size(), 1u);
    EXPECT_EQ(segments.count(), 0);

    const TimelineSegment a{Uuid::random(), 0, 0.3, 1}, b{Uuid::random(), 0.3, 0.6, 1},
        c{Uuid::random(), 0.6, 1, 1};
    state.setSegments({a, b, c});
    state.setSelectedSegmentID(b.id);
    state.deleteSegment(b.id);
    EXPECT_EQ(state.segments(), (std::vector<TimelineSegment>{a, c}));
    EXPECT_FALSE(state.selectedSegmentID());

    state.setSelectedSegmentID(a.id);
    const int before = segments.count();
    state.deleteSegment(Uuid::random());
    EXPECT_EQ(segments.count(), before + 1);
    EXPECT_EQ(state.segments().size(), 2u);
    EXPECT_EQ(state.selectedSegmentID(), a.id);

    // Duplicate ids (only from a hand-edited file) still leave one segment.
    state.setSegments({a, a});
    state.deleteSegment(a.id);
    EXPECT_EQ(state.segments().size(), 2u);
}

TEST(AppState, SetSpeedChangesOnlyThatSegment) {
    AppState state;
    const TimelineSegment a{Uuid::random(), 0, 0.5, 1}, b{Uuid::random(), 0.5, 1, 1};
    state.setSegments({a, b});
    state.setSelectedSegmentID(b.id);
    SignalCounter segments(state, &AppState::segmentsChanged);
    state.setSegmentSpeed(b.id, 4);
    state.setSegmentSpeed(b.id, 4);
    state.setSegmentSpeed(Uuid::random(), 3);
    EXPECT_EQ(segments.count(), 2);
    EXPECT_EQ(state.segments()[1].speed, 4);
    EXPECT_EQ(state.segments()[0], a);
    EXPECT_EQ(state.selectedSegmentID(), b.id);
}

TEST(AppState, RecordingDirectoriesAreNewFoldersUnderTamrixInTmpdirOrTheCache) {
    test::TempDir tmp;
    const QByteArray old = qgetenv("TMPDIR");
    qputenv("TMPDIR", QByteArray::fromStdString(tmp.path().string()));
    const std::filesystem::path first = AppState::makeRecordingDirectory();
    const std::filesystem::path second = AppState::makeRecordingDirectory();
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), tmp.path() / "Tamrix");
    EXPECT_EQ(second.parent_path(), tmp.path() / "Tamrix");
    EXPECT_TRUE(std::filesystem::is_directory(first));
    const std::string name = first.filename().string();
    EXPECT_EQ(Uuid::fromString(name).value().toString(), name);

    // A temporary directory that cannot hold folders: still a location, nothing reported.
    test::writeFile(tmp.path() / "file", "x");
    qputenv("TMPDIR", QByteArray::fromStdString((tmp.path() / "file").string()));
    const std::filesystem::path unusable = AppState::makeRecordingDirectory();
    EXPECT_EQ(unusable.parent_path().filename(), "Tamrix");
    EXPECT_FALSE(std::filesystem::exists(unusable));

    // Without TMPDIR the recording goes to the user's cache, never to a RAM-backed /tmp.
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    qunsetenv("TMPDIR");
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((tmp.path() / "cache").string()));
    const std::filesystem::path cached = AppState::makeRecordingDirectory();
    EXPECT_EQ(cached.parent_path(), tmp.path() / "cache" / "tamrix" / "Tamrix");
    EXPECT_TRUE(std::filesystem::is_directory(cached));
    if (oldCache.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", oldCache);
    if (old.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", old);
}

TEST(RecordingName, FormatsTheMomentInTheGivenLocale) {
    const QDateTime moment(QDate(2025, 3, 7), QTime(14, 5, 9));
    EXPECT_EQ(recordingNameAt(moment, QLocale::c()), "tamrix_2025-03-07_14-05-09");
    EXPECT_EQ(recordingNameAt(moment, QLocale(QLocale::German)), "tamrix_2025-03-07_14-05-09");
    // Locales with other digits write those digits.
    const std::string arabic = recordingNameAt(moment, QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(arabic.rfind("tamrix_", 0), 0u);
    EXPECT_EQ(QString::fromStdString(arabic).contains(QRegularExpression("[0-9]")), false) << arabic;
    EXPECT_TRUE(QRegularExpression("^tamrix_\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}$")
                    .match(QString::fromStdString(defaultRecordingName()))
                    .hasMatch());
}

} // namespace
} // namespace tamrix
