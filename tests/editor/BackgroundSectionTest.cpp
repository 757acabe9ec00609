#include "editor/BackgroundSection.h"

#include "SidebarTestSupport.h"
#include "editor/AddImageTile.h"
#include "editor/BackgroundTab.h"
#include "editor/ColorSwatch.h"
#include "editor/EditorSidebar.h"
#include "editor/EditorTheme.h"
#include "editor/ImageTile.h"
#include "editor/ThumbnailCache.h"
#include "model/AppState.h"
#include "model/Uuid.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>

namespace tamrix {
namespace {

std::vector<int> ringedSwatches(const BackgroundSection& section) {
    std::vector<int> ringed;
    for (std::size_t i = 0; i < section.swatches().size(); ++i)
        if (section.swatches()[i]->isSelected()) ringed.push_back(int(i));
    return ringed;
}

int ringedTiles(const BackgroundSection& section) {
    int ringed = 0;
    for (const ImageTile* tile : section.imageTiles())
        ringed += tile->isSelected();
    return ringed;
}

QColor rgbF(double r, double g, double b) {
    return QColor::fromRgbF(float(r), float(g), float(b));
}

// Holds every read until the test lets them go, and notes which have started.
class GatedLoader {
  public:
    std::optional<QImage> operator()(const std::filesystem::path&) {
        std::unique_lock lock(mutex_);
        ++started_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
        QImage image(64, 40, QImage::Format_RGB32);
        image.fill(QColor(200, 60, 30));
        return image;
    }
    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void waitForStarted(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_ >= count; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int started_ = 0;
    bool open_ = false;
};

class BackgroundSectionTest : public ::testing::Test {
  protected:
    BackgroundSection& build() {
        section = std::make_unique<BackgroundSection>(state);
        auto scripted = std::make_unique<test::ScriptedImagePanel>();
        panel = scripted.get();
        section->setImagePanel(std::move(scripted));
        section->resize(248, 600);
        section->show();
        return *section;
    }

    void type(const QString& text) {
        section->hexField()->clear();
        QTest::keyClicks(section->hexField(), text);
    }
    void submit() { QTest::keyClick(section->hexField(), Qt::Key_Return); }

    test::ScopedEditorTheme theme;
    std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("tamrix-bg-" + Uuid::random().toString());
    test::GeneratedBackgrounds backgrounds{4};
    AppState state;
    std::unique_ptr<BackgroundSection> section;
    test::ScriptedImagePanel* panel = nullptr;

    void SetUp() override { std::filesystem::create_directories(scratch); }
    void TearDown() override {
        section.reset();
        std::error_code error;
        std::filesystem::remove_all(scratch, error);
    }
};

TEST(BackgroundTabTest, RawValuesRoundTripExactly) {
    EXPECT_EQ(rawValue(BackgroundTab::colors), "Colors");
    EXPECT_EQ(rawValue(BackgroundTab::images), "Images");
    for (BackgroundTab tab : allBackgroundTabs)
        EXPECT_EQ(backgroundTabFromRawValue(rawValue(tab)), tab);
    for (const char* other : {"colors", "Images ", "", "Color"})
        EXPECT_FALSE(backgroundTabFromRawValue(other)) << other;
}

TEST(HexPreviewColourTest, FollowsTheTextElseTheBackground) {
    const BackgroundType colour = BackgroundColor{0.1, 0.35, 0.28};
    const BackgroundType image = BackgroundImageSource{"x", "/x.png", std::nullopt, false};
    struct Case {
        const char* text;
        const BackgroundType& type;
        QColor expected;
    };
    const Case cases[] = {
        {"1a5947", colour, QColor(0x1a, 0x59, 0x47)},
        {"#1A5947", image, QColor(0x1a, 0x59, 0x47)},
        {"abc", colour, rgbF(0.1, 0.35, 0.28)},
        {"gg0000", colour, rgbF(0.1, 0.35, 0.28)},
        {"", image, EditorTheme::gray()},
        {"#12345", image, EditorTheme::gray()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hexPreviewColour(c.text, c.type).rgb(), c.expected.rgb()) << c.text;
}

TEST_F(BackgroundSectionTest, DefaultBackgroundRingsTheFirstSwatchAndFillsTheField) {
    build();
    EXPECT_EQ(section->tab(), BackgroundTab::colors);
    EXPECT_EQ(ringedSwatches(*section), std::vector<int>{0});
    EXPECT_EQ(section->hexInput().toStdString(), "#262626");
    EXPECT_EQ(section->hexField()->placeholderText().toStdString(), "#RRGGBB");
    EXPECT_EQ(section->hexPreviewColour().rgb(), rgbF(0.15, 0.15, 0.15).rgb());

    // The tabs switch the grids; the tab is the section's own, not the model's.
    QSignalSpy changes(&state, &AppState::backgroundSettingsChanged);
    QWidget* tabs = section->tabPicker();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(tabs->width() * 3 / 4, tabs->height() / 2));
    EXPECT_EQ(section->tab(), BackgroundTab::images);
    EXPECT_TRUE(section->imagesPage()->isVisible());
    EXPECT_FALSE(section->colorsPage()->isVisible());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(tabs->width() / 4, tabs->height() / 2));
    EXPECT_EQ(section->tab(), BackgroundTab::colors);
    EXPECT_TRUE(section->colorsPage()->isVisible());
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(BackgroundSectionTest, HexFieldWritesOnlyAColourItCanRead) {
    build();
    struct Case {
        const char* typed;
        std::optional<BackgroundColor> written; // none: the background stays as it was
        const char* fieldAfter;
    };
    const Case cases[] = {
        // 38/255 is not 0.15: no swatch matches it afterwards.
        {"#262626", BackgroundColor{38 / 255.0, 38 / 255.0, 38 / 255.0}, "#262626"},
        {"1a5947", BackgroundColor{0x1a / 255.0, 0x59 / 255.0, 0x47 / 255.0}, "#1A5947"},
        {"abc", std::nullopt, "abc"},
        {"gg0000", std::nullopt, "gg0000"},
        // The colour it already is: the type does not change and the text stays as typed.
        {"1a5947", std::nullopt, "1a5947"},
    };
    for (const Case& c : cases) {
        const BackgroundSettings before = state.backgroundSettings();
        type(c.typed);
        if (c.written) {
            // The square follows the typing before Return.
            EXPECT_EQ(section->hexPreviewColour().rgb(),
                      rgbF(c.written->red, c.written->green, c.written->blue).rgb())
                << c.typed;
        }
        submit();
        if (c.written) {
            EXPECT_EQ(state.backgroundSettings().type, BackgroundType(*c.written)) << c.typed;
        } else {
            EXPECT_EQ(state.backgroundSettings().type, before.type) << c.typed;
            const auto& current = std::get<BackgroundColor>(before.type);
            EXPECT_EQ(section->hexPreviewColour().rgb(), rgbF(current.red, current.green, current.blue).rgb())
                << c.typed;
        }
        EXPECT_EQ(state.backgroundSettings().padding, before.padding);
        EXPECT_EQ(state.backgroundSettings().cornerRadius, before.cornerRadius);
        EXPECT_EQ(section->hexInput().toStdString(), c.fieldAfter) << c.typed;
        EXPECT_TRUE(ringedSwatches(*section).empty()) << c.typed;
    }
}

TEST_F(BackgroundSectionTest, SwatchesSetOnlyTheType) {
    BackgroundSettings settings;
    settings.padding = 0.12;
    settings.cornerRadius = 20;
    state.setBackgroundSettings(settings);
    build();
    for (std::size_t i = 0; i < presetBackgroundColors.size(); ++i) {
        QTest::mouseClick(section->swatches()[i], Qt::LeftButton);
        EXPECT_EQ(state.backgroundSettings().type, BackgroundType(presetBackgroundColors[i]));
        EXPECT_EQ(state.backgroundSettings().padding, 0.12);
        EXPECT_EQ(state.backgroundSettings().cornerRadius, 20);
        EXPECT_EQ(ringedSwatches(*section), std::vector<int>{int(i)});
        EXPECT_EQ(section->hexInput().toStdString(), presetBackgroundColors[i].hexString());
    }
}

TEST_F(BackgroundSectionTest, AnImageBackgroundKeepsTheLastColourText) {
    build();
    type("1a5947");
    submit();
    section->setTab(BackgroundTab::images);
    ASSERT_FALSE(section->imageTiles().empty());
    QTest::mouseClick(section->imageTiles()[1], Qt::LeftButton);
    EXPECT_EQ(state.backgroundSettings().type, BackgroundType(section->imageTiles()[1]->source()));
    EXPECT_EQ(ringedTiles(*section), 1);
    EXPECT_TRUE(section->imageTiles()[1]->isSelected());
    EXPECT_TRUE(ringedSwatches(*section).empty());
    EXPECT_EQ(section->hexInput().toStdString(), "#1A5947");
    EXPECT_EQ(section->hexPreviewColour().rgb(), QColor(0x1a, 0x59, 0x47).rgb());
    // Text that does not read shows grey behind an image.
    type("12");
    EXPECT_EQ(section->hexPreviewColour().rgb(), EditorTheme::gray().rgb());
    submit();
    EXPECT_EQ(state.backgroundSettings().type, BackgroundType(section->imageTiles()[1]->source()));
}

TEST_F(BackgroundSectionTest, OpeningOnAnImageLeavesTheFieldEmptyAndGrey) {
    BackgroundSettings settings;
    settings.type = makeCustomBackground(scratch / "from-project.png");
    state.setBackgroundSettings(settings);
    build();
    EXPECT_TRUE(section->hexInput().isEmpty());
    EXPECT_EQ(section->hexPreviewColour().rgb(), EditorTheme::gray().rgb());
    // A custom image from a project has no tile, and nothing is ringed.
    EXPECT_EQ(section->imageTiles().size(), 4u);
    EXPECT_EQ(ringedTiles(*section), 0);
    EXPECT_TRUE(ringedSwatches(*section).empty());
}

TEST_F(BackgroundSectionTest, AddImageAppendsTheChosenFileAndSelectsIt) {
    build();
    section->setTab(BackgroundTab::images);
    const std::size_t builtIn = section->imageTiles().size();
    QSignalSpy changes(&state, &AppState::backgroundSettingsChanged);

    QTest::mouseClick(section->addImageTile(), Qt::LeftButton);
    EXPECT_EQ(panel->calls, 1);
    EXPECT_TRUE(changes.isEmpty()) << "cancelled: nothing changes";
    EXPECT_TRUE(section->customImages().empty());

    const std::filesystem::path file = scratch / "my_beach-photo.png";
    test::writeImage(file, {400, 250}, QColor(20, 120, 220));
    panel->answer = file;
    QTest::mouseClick(section->addImageTile(), Qt::LeftButton);
    ASSERT_EQ(section->customImages().size(), 1u);
    const BackgroundImageSource& added = section->customImages()[0];
    EXPECT_EQ(added.name, "my beach photo");
    EXPECT_EQ(added.url, file);
    EXPECT_FALSE(added.thumbnailURL);
    EXPECT_FALSE(added.isBuiltIn);
    EXPECT_EQ(state.backgroundSettings().type, BackgroundType(added));
    ASSERT_EQ(section->imageTiles().size(), builtIn + 1);
    ImageTile* tile = section->imageTiles().back();
    EXPECT_EQ(tile->source(), added);
    EXPECT_TRUE(tile->isSelected());
    EXPECT_EQ(ringedTiles(*section), 1);
    EXPECT_EQ(tile->pictureFile(), file) << "a custom tile shows the file itself";

    // The same file again: a second entry, one tile.
    QTest::mouseClick(section->addImageTile(), Qt::LeftButton);
    EXPECT_EQ(section->customImages().size(), 2u);
    EXPECT_EQ(section->imageTiles().size(), builtIn + 1);

    // The tile comes before "Add Image" in the grid.
    QApplication::processEvents();
    EXPECT_LT(tile->geometry().top() * 1000 + tile->geometry().left(),
              section->addImageTile()->geometry().top() * 1000 + section->addImageTile()->geometry().left());
    ASSERT_TRUE(QTest::qWaitFor([&] { return section->thumbnails().contains(file); }, 10000));
    tile->repaint();
    EXPECT_TRUE(tile->showsPicture());
}

// Takes the section down while its question is open, as a rebuilt editor would.
class DestroyingPanel : public BackgroundImagePanel {
  public:
    explicit DestroyingPanel(std::function<void()> during) : during_(std::move(during)) {}
    std::optional<std::filesystem::path> chooseBackgroundImage() override {
        const std::function<void()> run = during_; // this panel goes with the section
        run();
        return std::filesystem::path("/pictures/late.png");
    }

  private:
    std::function<void()> during_;
};

TEST_F(BackgroundSectionTest, ASectionTakenDownWhileTheDialogIsOpenIgnoresTheAnswer) {
    build();
    QSignalSpy changes(&state, &AppState::backgroundSettingsChanged);
    section->setImagePanel(std::make_unique<DestroyingPanel>([this] { section.reset(); }));
    section->addCustomImage();
    EXPECT_FALSE(section);
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(BackgroundSectionTest, AnUnreadableFileShowsThePlaceholderAndCanBeChosen) {
    const std::filesystem::path broken = scratch / "broken.jpg";
    std::ofstream(broken) << "not an image";
    build();
    panel->answer = broken;
    section->addCustomImage();
    section->setTab(BackgroundTab::images);
    ImageTile* tile = section->imageTiles().back();
    QSignalSpy failed(&section->thumbnails(), &ThumbnailCache::thumbnailFailed);
    tile->repaint();
    ASSERT_TRUE(failed.wait(10000) || !failed.isEmpty());
    tile->repaint();
    EXPECT_FALSE(tile->showsPicture());
    EXPECT_FALSE(section->thumbnails().contains(broken));

    state.setBackgroundType(presetBackgroundColors[3]);
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_EQ(state.backgroundSettings().type, BackgroundType(tile->source()));
    EXPECT_TRUE(tile->isSelected());
}

TEST_F(BackgroundSectionTest, ThumbnailsLoadWhenTheirTilesShowWithoutHoldingUpThePaint) {
    GatedLoader gate;
    EditorSidebar sidebar(state, nullptr);
    sidebar.backgroundSection()->thumbnails().setLoader(
        [&](const std::filesystem::path& file) { return gate(file); });
    sidebar.resize(304, 400);
    sidebar.show();
    QApplication::processEvents();
    const ThumbnailCache& cache = sidebar.backgroundSection()->thumbnails();
    EXPECT_TRUE(cache.requested().isEmpty()) << "the colour tab loads nothing";

    sidebar.backgroundSection()->setTab(BackgroundTab::images);
    const std::vector<ImageTile*>& tiles = sidebar.backgroundSection()->imageTiles();
    ASSERT_EQ(tiles.size(), 4u);
    // Scroll so that the first row shows and the second lies below the view.
    QScrollArea* scroll = sidebar.scrollArea();
    QApplication::processEvents();
    const int firstRowTop = tiles[0]->mapTo(scroll->widget(), QPoint(0, 0)).y();
    scroll->verticalScrollBar()->setValue(firstRowTop + tiles[0]->height() + 2 -
                                          scroll->viewport()->height());
    QApplication::processEvents();
    const QImage whileLoading = sidebar.grab().toImage(); // returns while every read is held
    gate.waitForStarted(1);

    ASSERT_FALSE(cache.requested().isEmpty());
    int outOfView = 0;
    for (const ImageTile* tile : tiles) {
        const QRect inView(tile->mapTo(scroll->viewport(), QPoint(0, 0)), tile->size());
        const bool visible = scroll->viewport()->rect().intersects(inView);
        EXPECT_EQ(cache.requested().contains(QString::fromStdString(tile->pictureFile().string())), visible)
            << tile->source().name << (visible ? " is in view" : " is out of view");
        EXPECT_FALSE(tile->showsPicture()) << "placeholder while the read is held";
        outOfView += !visible;
    }
    EXPECT_GT(outOfView, 0);
    EXPECT_FALSE(whileLoading.isNull());

    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.contains(tiles[0]->pictureFile()); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tiles[0]->showsPicture(); }, 10000)) << "repainted once read";

    // Scrolling the rest into view reads the rest.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.contains(tiles[3]->pictureFile()); }, 10000));
    EXPECT_EQ(cache.requested().size(), 4);

    // The scroll bar runs into the panel's corners, which stay rounded over it.
    const QImage scrolled = sidebar.grab().toImage();
    test::saveSidebarArtefact(scrolled, "sidebar-scrolled.png");
    ASSERT_TRUE(scroll->verticalScrollBar()->isVisible());
    const QColor backdrop = sidebar.palette().color(QPalette::Window);
    EXPECT_LE(test::colourDistance(scrolled.pixelColor(291, 12), backdrop), 2);
    EXPECT_LE(test::colourDistance(scrolled.pixelColor(291, 387), backdrop), 2);
}

void shoot(EditorSidebar& sidebar, const QString& name) {
    sidebar.show();
    QApplication::processEvents();
    sidebar.grab(); // first paint asks for the thumbnails
    const bool settled = QTest::qWaitFor(
        [&] {
            const ThumbnailCache& cache = sidebar.backgroundSection()->thumbnails();
            for (const QString& file : cache.requested())
                if (cache.isLoading(file.toStdString())) return false;
            return true;
        },
        10000);
    EXPECT_TRUE(settled) << "thumbnails still loading";
    QApplication::processEvents();
    test::saveSidebarArtefact(sidebar.grab().toImage(), name);
}

TEST_F(BackgroundSectionTest, Screenshots) {
    test::GeneratedBackgrounds many(10);
    test::ScopedEditorTheme theme;
    EditorSidebar sidebar(state, nullptr);
    sidebar.resize(304, 1100);
    shoot(sidebar, "sidebar-colors.png");
    const QImage colours = sidebar.grab().toImage();
    // The first swatch: its colour in the middle, white ring at the edge.
    ColorSwatch* first = sidebar.backgroundSection()->swatches()[0];
    const QPoint centre = first->mapTo(&sidebar, first->rect().center());
    EXPECT_LE(test::colourDistance(colours.pixelColor(centre), rgbF(0.15, 0.15, 0.15)), 2);
    const QPoint edge = first->mapTo(&sidebar, QPoint(first->width() / 2, 1));
    EXPECT_GT(colours.pixelColor(edge).lightness(), 200);

    sidebar.backgroundSection()->setTab(BackgroundTab::images);
    QTest::mouseClick(sidebar.backgroundSection()->imageTiles()[2], Qt::LeftButton);
    shoot(sidebar, "sidebar-images.png");
    const QImage images = sidebar.grab().toImage();
    ImageTile* chosen = sidebar.backgroundSection()->imageTiles()[2];
    EXPECT_TRUE(chosen->showsPicture());
    const QPoint ring = chosen->mapTo(&sidebar, QPoint(chosen->width() / 2, 0));
    EXPECT_GT(images.pixelColor(ring).lightness(), 200);
}

} // namespace
} // namespace tamrix
