#include "editor/EditorSidebar.h"

#include "ScriptedPreviewPlayer.h"
#include "SidebarTestSupport.h"
#include "editor/BackgroundSection.h"
#include "editor/ColorSwatch.h"
#include "editor/EditorTheme.h"
#include "editor/PlayerTimeObserver.h"
#include "editor/SidebarActionButton.h"
#include "editor/SidebarChoiceButton.h"
#include "editor/SliderBlock.h"
#include "editor/StepSlider.h"
#include "model/AppState.h"
#include "model/ClickNormalization.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace tamrix {
namespace {

using test::ScriptedPreviewPlayer;

ClickEvent clickAt(double time, double level = 1.5) {
    ClickEvent click;
    click.timestamp = time;
    click.zoomLevel = level;
    return click;
}

// The user dragging a slider to `value`.
void drag(SliderBlock* block, double value) {
    block->slider()->setSliderPosition(int(std::lround(value * 100)));
}

class EditorSidebarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        observer.attachPlayer(player);
        player->reportDuration(100);
    }

    EditorSidebar& build(bool withObserver = true) {
        sidebar = std::make_unique<EditorSidebar>(state, withObserver ? &observer : nullptr);
        auto scripted = std::make_unique<test::ScriptedImagePanel>();
        panel = scripted.get();
        sidebar->setImagePanel(std::move(scripted));
        sidebar->resize(EditorSidebar::sidebarWidth, 1500);
        sidebar->show();
        return *sidebar;
    }

    bool shown(QWidget* widget) const { return widget->isVisibleTo(sidebar.get()); }

    test::ScopedEditorTheme theme;
    test::GeneratedBackgrounds backgrounds{4};
    AppState state;
    std::shared_ptr<ScriptedPreviewPlayer> player = std::make_shared<ScriptedPreviewPlayer>();
    PlayerTimeObserver observer;
    std::unique_ptr<EditorSidebar> sidebar;
    test::ScriptedImagePanel* panel = nullptr;
};

TEST_F(EditorSidebarTest, EachControlWritesItsField) {
    const ClickEvent selected = clickAt(10);
    state.setEditableClickEvents({clickAt(3), selected});
    state.setSelectedClickID(selected.id);
    TimelineSegment first{Uuid::random(), 0.0, 0.5, 1.0};
    TimelineSegment second{Uuid::random(), 0.5, 1.0, 1.0};
    state.setSegments({first, second});
    state.setSelectedSegmentID(second.id);
    build().setRecordingFacts(QSizeF(1920, 1080), 100, true);

    struct Case {
        const char* control;
        std::function<void(EditorSidebar&)> use;
        std::function<bool(const AppState&)> wrote;
    };
    const Case cases[] = {
        {"zoom level", [](EditorSidebar& s) { drag(s.zoomLevelSlider(), 2.2); },
         [&](const AppState& a) {
             return a.editableClickEvents()[1].zoomLevel == 2.2 &&
                    a.editableClickEvents()[0].zoomLevel == 1.5;
         }},
        {"cursor size", [](EditorSidebar& s) { drag(s.cursorSizeSlider(), 4.5); },
         [](const AppState& a) { return a.cursorScale() == 4.5; }},
        {"webcam corner",
         [](EditorSidebar& s) { QTest::mouseClick(s.cornerButton(WebcamPosition::topLeft), Qt::LeftButton); },
         [](const AppState& a) { return a.webcamPosition() == WebcamPosition::topLeft; }},
        {"webcam size", [](EditorSidebar& s) { drag(s.webcamSizeSlider(), 0.27); },
         [](const AppState& a) { return a.webcamSize() == 0.27; }},
        {"speed", [](EditorSidebar& s) { s.speedMenu()->activated(4); },
         [&](const AppState& a) { return a.segments()[1].speed == 2.0 && a.segments()[0].speed == 1.0; }},
        {"ratio",
         [](EditorSidebar& s) {
             QTest::mouseClick(s.ratioButton(CanvasAspectRatio::ratio1x1), Qt::LeftButton);
         },
         [](const AppState& a) { return a.canvasAspectRatio() == CanvasAspectRatio::ratio1x1; }},
        {"swatch",
         [](EditorSidebar& s) { QTest::mouseClick(s.backgroundSection()->swatches()[2], Qt::LeftButton); },
         [](const AppState& a) {
             return a.backgroundSettings().type == BackgroundType(presetBackgroundColors[2]) &&
                    a.backgroundSettings().padding == 0.08 && a.backgroundSettings().cornerRadius == 32;
         }},
        {"padding", [](EditorSidebar& s) { drag(s.backgroundSection()->paddingSlider(), 0.15); },
         [](const AppState& a) {
             return a.backgroundSettings().padding == 0.15 && a.backgroundSettings().cornerRadius == 32;
         }},
        {"corner radius", [](EditorSidebar& s) { drag(s.backgroundSection()->cornerRadiusSlider(), 50); },
         [](const AppState& a) {
             return a.backgroundSettings().cornerRadius == 50 && a.backgroundSettings().padding == 0.15;
         }},
    };
    for (const Case& c : cases) {
        c.use(*sidebar);
        EXPECT_TRUE(c.wrote(state)) << c.control;
    }
}

TEST_F(EditorSidebarTest, SlidersShowTheModelWithoutWritingIt) {
    state.setCursorScale(0.5);                 // below the slider's range, as a project may hold
    const ClickEvent click = clickAt(4, 1.25); // between two points of the 0.1 grid
    state.setEditableClickEvents({click});
    state.setSelectedClickID(click.id);
    QSignalSpy background(&state, &AppState::backgroundSettingsChanged);
    QSignalSpy cursor(&state, &AppState::cursorScaleChanged);
    QSignalSpy clicks(&state, &AppState::editableClickEventsChanged);
    build();
    BackgroundSection* section = sidebar->backgroundSection();
    EXPECT_EQ(section->cornerRadiusSlider()->slider()->value(), 3200);
    EXPECT_EQ(section->paddingSlider()->slider()->value(), 8);
    EXPECT_EQ(sidebar->cursorSizeSlider()->slider()->value(), 100) << "shown clamped";
    EXPECT_EQ(sidebar->zoomLevelSlider()->slider()->value(), 125);

    // A change from elsewhere is shown, and nothing is written back.
    BackgroundSettings settings = state.backgroundSettings();
    settings.cornerRadius = 47;
    state.setBackgroundSettings(settings);
    EXPECT_EQ(section->cornerRadiusSlider()->slider()->value(), 4700);
    EXPECT_EQ(section->cornerRadiusSlider()->valueLabel()->text().toStdString(), "47.0px");

    EXPECT_EQ(background.size(), 1);
    EXPECT_TRUE(cursor.isEmpty());
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_EQ(state.backgroundSettings().cornerRadius, 47);
    EXPECT_EQ(state.backgroundSettings().padding, 0.08);
    EXPECT_EQ(state.cursorScale(), 0.5);
    EXPECT_EQ(state.editableClickEvents()[0].zoomLevel, 1.25);

    // The user's move from 47 lands on the grid.
    section->cornerRadiusSlider()->slider()->setSliderPosition(4400);
    EXPECT_EQ(state.backgroundSettings().cornerRadius, 40);
}

TEST_F(EditorSidebarTest, DefaultValueRows) {
    const ClickEvent click = clickAt(4);
    state.setEditableClickEvents({click});
    state.setSelectedClickID(click.id);
    build().setRecordingFacts(QSizeF(1920, 1080), 30, true);
    EXPECT_EQ(sidebar->zoomLevelSlider()->valueLabel()->text().toStdString(), "1.5x");
    EXPECT_EQ(sidebar->cursorSizeSlider()->valueLabel()->text().toStdString(), "3.0x");
    EXPECT_EQ(sidebar->webcamSizeSlider()->valueLabel()->text().toStdString(), "0.2");
    EXPECT_EQ(sidebar->backgroundSection()->paddingSlider()->valueLabel()->text().toStdString(), "0.1");
    EXPECT_EQ(sidebar->backgroundSection()->cornerRadiusSlider()->valueLabel()->text().toStdString(),
              "32.0px");
}

TEST_F(EditorSidebarTest, SectionsFollowTheWebcamAndTheSelectedSegment) {
    build();
    EXPECT_EQ(sidebar->width(), 304);
    EXPECT_FALSE(shown(sidebar->webcamSection()));
    EXPECT_FALSE(shown(sidebar->webcamDivider()));
    EXPECT_FALSE(shown(sidebar->segmentSection()));
    EXPECT_FALSE(shown(sidebar->segmentDivider()));
    EXPECT_TRUE(shown(sidebar->cursorSection()));
    EXPECT_TRUE(shown(sidebar->aspectSection()));

    sidebar->setRecordingFacts(QSizeF(1920, 1080), 30, true);
    EXPECT_TRUE(shown(sidebar->webcamSection()));
    EXPECT_TRUE(shown(sidebar->webcamDivider()));
    sidebar->setRecordingFacts(QSizeF(1920, 1080), 30, false);
    EXPECT_FALSE(shown(sidebar->webcamSection()));

    const Uuid only = state.segments()[0].id;
    state.setSelectedSegmentID(only);
    EXPECT_TRUE(shown(sidebar->segmentSection()));
    EXPECT_TRUE(shown(sidebar->segmentDivider()));
    EXPECT_TRUE(shown(sidebar->speedRow()));
    EXPECT_TRUE(shown(sidebar->splitButton()));
    // One segment: "Delete" stays, faded and dead; "Split" works.
    EXPECT_FALSE(sidebar->deleteSegmentButton()->isEnabled());
    EXPECT_EQ(sidebar->deleteSegmentButton()->drawnOpacity(), 0.4);
    EXPECT_TRUE(sidebar->splitButton()->isEnabled());
    QTest::mouseClick(sidebar->deleteSegmentButton(), Qt::LeftButton);
    EXPECT_EQ(state.segments().size(), 1u);

    // An id that is no longer in the list keeps the section, with the buttons only.
    state.setSelectedSegmentID(Uuid::random());
    EXPECT_TRUE(shown(sidebar->segmentSection()));
    EXPECT_FALSE(shown(sidebar->speedRow()));
    EXPECT_TRUE(shown(sidebar->deleteSegmentButton()));

    state.setSelectedSegmentID(std::nullopt);
    EXPECT_FALSE(shown(sidebar->segmentSection()));
    EXPECT_FALSE(shown(sidebar->segmentDivider()));
}

TEST_F(EditorSidebarTest, ZoomSectionShowsWhatItCanDo) {
    struct Case {
        bool observer;
        bool videoSize;
        bool selected;
        bool level, add, remove, row;
    };
    const Case cases[] = {
        {true, true, false, false, true, false, true},
        {true, false, false, false, false, false, false}, // size not known yet: header only
        {false, true, false, false, false, false, false},
        {false, false, true, true, false, true, true},
        {true, true, true, true, true, true, true},
    };
    const ClickEvent click = clickAt(4);
    state.setEditableClickEvents({click});
    for (const Case& c : cases) {
        state.setSelectedClickID(c.selected ? std::optional(click.id) : std::nullopt);
        build(c.observer);
        if (c.videoSize) sidebar->setRecordingFacts(QSizeF(1920, 1080), 30, false);
        const std::string what = std::string(c.observer ? "observer " : "") + (c.videoSize ? "size " : "") +
                                 (c.selected ? "selected" : "");
        EXPECT_EQ(shown(sidebar->zoomLevelSlider()), c.level) << what;
        EXPECT_EQ(shown(sidebar->addZoomButton()), c.add) << what;
        EXPECT_EQ(shown(sidebar->deleteZoomButton()), c.remove) << what;
        EXPECT_EQ(shown(sidebar->zoomButtonRow()), c.row) << what;
        EXPECT_EQ(!sidebar->splitButton()->isHidden(), c.observer) << what;
    }
    // A selected id that matches no click gives "Delete Zoom" but no level.
    state.setSelectedClickID(Uuid::random());
    EXPECT_FALSE(shown(sidebar->zoomLevelSlider()));
    EXPECT_TRUE(shown(sidebar->deleteZoomButton()));
}

TEST_F(EditorSidebarTest, AddZoomCentresAtThePlayheadAndNormalises) {
    struct Case {
        double width, height, scale, x, y;
    };
    for (const Case& c : {Case{2880, 1800, 2, 720, 450}, Case{1920, 1080, 1, 960, 540}}) {
        RecordingMetadata metadata;
        metadata.displayScaleFactor = c.scale;
        metadata.endTime = 100;
        state.setMetadata(metadata);
        state.setEditableClickEvents({});
        state.setSelectedClickID(std::nullopt);
        build().setRecordingFacts(QSizeF(c.width, c.height), 100, false);
        player->tick(12.0);
        ASSERT_EQ(observer.currentTime(), 12.0);

        QSignalSpy changes(&state, &AppState::editableClickEventsChanged);
        QTest::mouseClick(sidebar->addZoomButton(), Qt::LeftButton);
        EXPECT_EQ(changes.size(), 2) << "the append and the normalisation";
        ASSERT_EQ(state.editableClickEvents().size(), 1u);
        const ClickEvent& added = state.editableClickEvents()[0];
        EXPECT_EQ(added.x, c.x);
        EXPECT_EQ(added.y, c.y);
        EXPECT_EQ(added.timestamp, 12.0);
        EXPECT_EQ(added.startOffset, 1.5);
        EXPECT_EQ(added.endOffset, 1.5);
        EXPECT_EQ(added.zoomLevel, 1.5);
        EXPECT_FALSE(state.selectedClickID().has_value()) << "the selection is left as it was";
    }

    // Within 1.5 s of a later click: chained, sorted, and only the earliest keeps a zoom.
    const ClickEvent later = clickAt(13.0);
    state.setEditableClickEvents({later});
    state.setSelectedClickID(later.id);
    sidebar->addZoom();
    const auto& clicks = state.editableClickEvents();
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].timestamp, 12.0);
    EXPECT_EQ(clicks[1].id, later.id);
    EXPECT_FALSE(isCollapsedClick(clicks[0]));
    EXPECT_TRUE(isCollapsedClick(clicks[1]));
    EXPECT_EQ(state.selectedClickID(), later.id);
}

TEST_F(EditorSidebarTest, DeleteZoomRemovesTheSelectedAndClearsTheSelection) {
    const ClickEvent keep = clickAt(2);
    const ClickEvent doomed = clickAt(20);
    state.setEditableClickEvents({keep, doomed});
    state.setSelectedClickID(doomed.id);
    build();
    ASSERT_TRUE(shown(sidebar->zoomLevelSlider()));
    QTest::mouseClick(sidebar->deleteZoomButton(), Qt::LeftButton);
    ASSERT_EQ(state.editableClickEvents().size(), 1u);
    EXPECT_EQ(state.editableClickEvents()[0].id, keep.id);
    EXPECT_FALSE(state.selectedClickID().has_value());
    EXPECT_FALSE(shown(sidebar->zoomLevelSlider()));
    EXPECT_FALSE(shown(sidebar->deleteZoomButton()));
}

TEST_F(EditorSidebarTest, SegmentActionsGoThroughTheModel) {
    build();
    player->tick(25.0);
    const Uuid whole = state.segments()[0].id;
    state.setSelectedSegmentID(whole);
    QTest::mouseClick(sidebar->splitButton(), Qt::LeftButton);
    ASSERT_EQ(state.segments().size(), 2u);
    EXPECT_DOUBLE_EQ(state.segments()[0].endFraction, 0.25);
    EXPECT_FALSE(state.selectedSegmentID().has_value()) << "a split clears the selection";
    EXPECT_FALSE(shown(sidebar->segmentSection()));

    const Uuid second = state.segments()[1].id;
    state.setSelectedSegmentID(second);
    EXPECT_TRUE(sidebar->deleteSegmentButton()->isEnabled());
    EXPECT_EQ(sidebar->speedMenu()->currentIndex(), 2) << "1x";
    sidebar->speedMenu()->activated(0);
    EXPECT_EQ(state.segments()[1].speed, 0.5);
    EXPECT_EQ(sidebar->speedMenu()->currentText().toStdString(), "0.5x");

    // A speed that is none of the options matches no entry.
    state.setSegmentSpeed(second, 1.25);
    EXPECT_EQ(sidebar->speedMenu()->currentIndex(), -1);

    QTest::mouseClick(sidebar->deleteSegmentButton(), Qt::LeftButton);
    ASSERT_EQ(state.segments().size(), 1u);
    EXPECT_NE(state.segments()[0].id, second);
    EXPECT_FALSE(state.selectedSegmentID().has_value());
}

TEST_F(EditorSidebarTest, PressingTheSelectedChoiceNotifiesNobody) {
    build().setRecordingFacts(QSizeF(1920, 1080), 30, true);
    QSignalSpy corner(&state, &AppState::webcamPositionChanged);
    QSignalSpy ratio(&state, &AppState::canvasAspectRatioChanged);
    EXPECT_TRUE(sidebar->cornerButton(WebcamPosition::bottomRight)->isSelected());
    EXPECT_TRUE(sidebar->ratioButton(CanvasAspectRatio::automatic)->isSelected());
    QTest::mouseClick(sidebar->cornerButton(WebcamPosition::bottomRight), Qt::LeftButton);
    QTest::mouseClick(sidebar->ratioButton(CanvasAspectRatio::automatic), Qt::LeftButton);
    EXPECT_TRUE(corner.isEmpty());
    EXPECT_TRUE(ratio.isEmpty());

    QTest::mouseClick(sidebar->ratioButton(CanvasAspectRatio::ratio9x16), Qt::LeftButton);
    EXPECT_TRUE(sidebar->ratioButton(CanvasAspectRatio::ratio9x16)->isSelected());
    EXPECT_FALSE(sidebar->ratioButton(CanvasAspectRatio::automatic)->isSelected());
}

TEST_F(EditorSidebarTest, NoControlTakesTheKeyboardButTheHexField) {
    build().setRecordingFacts(QSizeF(1920, 1080), 30, true);
    state.setSelectedSegmentID(state.segments()[0].id);
    for (QWidget* child : sidebar->findChildren<QWidget*>()) {
        // The speed menu's popup is a window of its own, shown only while open.
        if (child == sidebar->backgroundSection()->hexField() || child->window() != sidebar.get()) continue;
        EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->metaObject()->className();
    }
}

TEST_F(EditorSidebarTest, ScreenshotWithEverySection) {
    const ClickEvent click = clickAt(4, 2.0);
    state.setEditableClickEvents({click});
    state.setSelectedClickID(click.id);
    TimelineSegment first{Uuid::random(), 0.0, 0.4, 1.0};
    TimelineSegment second{Uuid::random(), 0.4, 1.0, 1.5};
    state.setSegments({first, second});
    state.setSelectedSegmentID(second.id);
    build().setRecordingFacts(QSizeF(1920, 1080), 30, true);
    QApplication::processEvents();
    const QImage shot = sidebar->grab().toImage();
    test::saveSidebarArtefact(shot, "sidebar-segment.png");
    ASSERT_EQ(shot.width(), 304);

    // The panel with its rounded corners inside the 12-point margin.
    const QColor backdrop = sidebar->palette().color(QPalette::Window);
    const QColor panel = EditorTheme::controlBackground();
    EXPECT_LE(test::colourDistance(shot.pixelColor(6, 6), backdrop), 2);
    EXPECT_LE(test::colourDistance(shot.pixelColor(12, 12), backdrop), 2) << "outside the rounded corner";
    EXPECT_LE(test::colourDistance(shot.pixelColor(14, 40), panel), 2);
    EXPECT_LE(test::colourDistance(shot.pixelColor(291, 1487), backdrop), 2) << "bottom right corner";
    // Anti-aliased: some corner pixel lies between the two colours.
    bool blended = false;
    for (int i = 12; i < 24 && !blended; ++i) {
        const QColor pixel = shot.pixelColor(i, i > 15 ? 12 : 15);
        blended = test::colourDistance(pixel, backdrop) > 1 && test::colourDistance(pixel, panel) > 1;
    }
    EXPECT_TRUE(blended);

    // The selected corner and ratio sit on their dark plates.
    auto plateOf = [&](QWidget* button) {
        const QPoint corner = button->mapTo(sidebar.get(), QPoint(3, button->height() / 2));
        return shot.pixelColor(corner);
    };
    EXPECT_LE(test::colourDistance(plateOf(sidebar->cornerButton(WebcamPosition::bottomRight)),
                                   EditorTheme::darkGray()),
              2);
    EXPECT_GT(test::colourDistance(plateOf(sidebar->cornerButton(WebcamPosition::topLeft)),
                                   EditorTheme::darkGray()),
              10);
    EXPECT_LE(test::colourDistance(plateOf(sidebar->ratioButton(CanvasAspectRatio::automatic)),
                                   EditorTheme::darkGray()),
              2);
}

} // namespace
} // namespace tamrix
