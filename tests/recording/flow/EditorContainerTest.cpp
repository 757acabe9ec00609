#include "recording/EditorContainer.h"

#include "model/AppState.h"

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

    appState.setRecordingURL("/r/a/recording.mov"); // no metadata yet: still the placeholder
    EXPECT_TRUE(built.empty());
    appState.setMetadata(RecordingMetadata{});
    EXPECT_EQ(built, std::vector<std::filesystem::path>{"/r/a/recording.mov"});
    QWidget* first = container.editor();

    appState.setPhase(AppPhase::exporting(0.3)); // progress keeps the editor
    appState.setMetadata(RecordingMetadata{});   // and so does a metadata write
    EXPECT_EQ(container.editor(), first);
    EXPECT_EQ(built.size(), 1u);

    appState.setRecordingURL("/p/a.tamrix/recording.mov"); // a first Save As moves the file
    EXPECT_EQ(built.size(), 2u);
    EXPECT_NE(container.editor(), first);

    appState.setMetadata(std::nullopt);
    EXPECT_EQ(container.editor(), nullptr);
    EXPECT_FALSE(container.placeholder()->isHidden());
}

} // namespace
} // namespace tamrix::test
