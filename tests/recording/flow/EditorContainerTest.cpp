#include "recording/EditorContainer.h"

#include "model/AppState.h"

#include <QCoreApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace tamrix::test {
namespace {

TEST(EditorContainer, BuildsOneEditorPerRecordingFile) {
    AppState appState(7);
    std::vector<std::filesystem::path> built;
    EditorContainer container(appState,
                              [&](const EditorInputs& inputs) -> QWidget* {
                                  built.push_back(inputs.videoURL);
                                  return new QLabel("editor");
                              },
                              {});
    EXPECT_EQ(container.editor(), nullptr);
    EXPECT_EQ(container.placeholder()->text(), "No recording available");

    const auto settle = [] { QCoreApplication::sendPostedEvents(); };
    appState.setRecordingURL("/r/a/recording.mov"); // no metadata yet: still the placeholder
    settle();
    EXPECT_TRUE(built.empty());
    appState.setMetadata(RecordingMetadata{});
    settle();
    EXPECT_EQ(built, std::vector<std::filesystem::path>{"/r/a/recording.mov"});
    QWidget* first = container.editor();

    appState.setPhase(AppPhase::exporting(0.3)); // progress keeps the editor
    appState.setMetadata(RecordingMetadata{});   // and so does a metadata write
    settle();
    EXPECT_EQ(container.editor(), first);
    EXPECT_EQ(built.size(), 1u);

    appState.setRecordingURL("/p/a.tamrix/recording.mov"); // a first Save As moves the file
    settle();
    EXPECT_EQ(built.size(), 2u);
    EXPECT_NE(container.editor(), first);

    appState.setMetadata(std::nullopt);
    settle();
    EXPECT_EQ(container.editor(), nullptr);
    EXPECT_FALSE(container.placeholder()->isHidden());
}

// A project opens: its file, then its metadata, in one turn. One editor, built from the new metadata.
TEST(EditorContainer, ABurstOfWritesBuildsOneEditorFromTheLastOfThem) {
    AppState appState(7);
    std::vector<double> builtWithEndTime;
    EditorContainer container(appState,
                              [&](const EditorInputs& inputs) -> QWidget* {
                                  builtWithEndTime.push_back(inputs.metadata.endTime);
                                  return new QLabel("editor");
                              },
                              {});
    RecordingMetadata first;
    first.endTime = 1;
    appState.setRecordingURL("/r/a/recording.mov");
    appState.setMetadata(first);
    QCoreApplication::sendPostedEvents();
    RecordingMetadata opened;
    opened.endTime = 2;
    appState.setRecordingURL("/p/b.tamrix/recording.mov");
    appState.setMetadata(opened);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(builtWithEndTime, (std::vector<double>{1, 2}));
}

} // namespace
} // namespace tamrix::test
