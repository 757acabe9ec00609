#pragma once

#include "editor/BackgroundImagePanel.h"

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QString>
#include <filesystem>
#include <optional>

class QWidget;

namespace tamrix::test {

// Keeps a screenshot under the build tree's artefacts and returns its path.
QString saveSidebarArtefact(const QImage& image, const QString& name);

// The largest difference of one channel.
int colourDistance(const QColor& a, const QColor& b);

// The application's dark look for the life of a test, then the look it had before.
class ScopedEditorTheme {
  public:
    ScopedEditorTheme();
    ~ScopedEditorTheme();

  private:
    QString styleName_;
    QPalette palette_;
};

// Gives the answer the test put in and counts the questions.
class ScriptedImagePanel : public BackgroundImagePanel {
  public:
    std::optional<std::filesystem::path> answer;
    int calls = 0;

    std::optional<std::filesystem::path> chooseBackgroundImage() override {
        ++calls;
        return answer;
    }
};

// A folder of built-in backgrounds ("<base>.jpeg" and "Thumbnails/<base>.jpg") painted as
// gradients, for `count` of the base names, which the lookup then uses; forgotten on destruction.
class GeneratedBackgrounds {
  public:
    explicit GeneratedBackgrounds(int count);
    ~GeneratedBackgrounds();
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
};

// Writes an image file of a single colour.
void writeImage(const std::filesystem::path& file, QSize size, const QColor& colour);

} // namespace tamrix::test
