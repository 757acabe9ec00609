#pragma once

// Qt first: moc, reading the model's headers before Qt's, fails on the standard library's <concepts>.
// clang-format off
#include <QWidget>
#include "editor/BackgroundTab.h"
#include "model/BackgroundSettings.h"
// clang-format on

#include <QColor>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;

namespace tamrix {

class AddImageTile;
class AppState;
class BackgroundImagePanel;
class ColorSwatch;
class ImageTile;
class SliderBlock;
class ThumbnailCache;

// The palette of the colour tab; the first is the default background colour.
extern const std::array<BackgroundColor, 8> presetBackgroundColors;

// The colour of the square beside the hex field: the typed colour while the text reads as one,
// else grey behind an image, else the background colour.
QColor hexPreviewColour(const QString& hexInput, const BackgroundType& type);

// The content of the sidebar's "Background" section: the Colors/Images tabs, the palette with a
// hex field or the image grid, and the padding and corner radius sliders. Reads and writes
// `AppState::backgroundSettings`; the tab, the images added and the thumbnails live as long as the
// section.
class BackgroundSection : public QWidget {
    Q_OBJECT

  public:
    explicit BackgroundSection(AppState& state, QWidget* parent = nullptr);
    ~BackgroundSection() override;

    // Where "Add Image" asks for a file; the desktop's file dialog unless set.
    void setImagePanel(std::unique_ptr<BackgroundImagePanel> panel);

    BackgroundTab tab() const { return tab_; }
    void setTab(BackgroundTab tab);

    // Every image added, in order, repeats included.
    const std::vector<BackgroundImageSource>& customImages() const { return customImages_; }
    QString hexInput() const;
    QColor hexPreviewColour() const;

    // Runs the panel and makes the chosen file the background.
    void addCustomImage();
    // Sets the background to the hex field's colour when its text reads as one.
    void applyHexInput();

    // The pieces, for the editor's tests.
    QWidget* tabPicker() const { return tabPicker_; }
    const std::vector<ColorSwatch*>& swatches() const { return swatches_; }
    QWidget* hexSquare() const { return hexSquare_; }
    QLineEdit* hexField() const { return hexField_; }
    QWidget* colorsPage() const { return colorsPage_; }
    QWidget* imagesPage() const { return imagesPage_; }
    const std::vector<ImageTile*>& imageTiles() const { return imageTiles_; }
    AddImageTile* addImageTile() const { return addImageTile_; }
    SliderBlock* paddingSlider() const { return padding_; }
    SliderBlock* cornerRadiusSlider() const { return cornerRadius_; }
    ThumbnailCache& thumbnails() const { return *thumbnails_; }

  private:
    void addImageTileFor(const BackgroundImageSource& source);
    void showState();
    void syncHexInput();

    AppState& state_;
    std::unique_ptr<BackgroundImagePanel> panel_;
    ThumbnailCache* thumbnails_;
    BackgroundTab tab_ = BackgroundTab::colors;
    std::vector<BackgroundImageSource> customImages_;
    // The type last seen, so that the hex field follows real changes only.
    BackgroundType shownType_;

    QWidget* tabPicker_;
    QWidget* colorsPage_;
    QWidget* imagesPage_;
    std::vector<ColorSwatch*> swatches_;
    QWidget* hexSquare_;
    QLineEdit* hexField_;
    std::vector<ImageTile*> imageTiles_;
    AddImageTile* addImageTile_;
    SliderBlock* padding_;
    SliderBlock* cornerRadius_;
};

} // namespace tamrix
