#include "editor/SubtleSegmentedPicker.h"

#include "WidgetShot.h"
#include "editor/EditorTheme.h"
#include "render/ExportFormat.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tamrix {
namespace {

TEST(SubtleSegmentedPickerTest, SegmentsShareTheWidthAndOnlyTheirAreaHits) {
    SubtleSegmentedPicker picker({"Colors", "Images"});
    picker.resize(200, 28);
    // 2 of padding round the track, 2 between the segments.
    EXPECT_EQ(picker.segmentRect(0), QRectF(2, 2, 97, 24));
    EXPECT_EQ(picker.segmentRect(1), QRectF(101, 2, 97, 24));
    EXPECT_EQ(picker.segmentRect(2), QRectF());
    struct Case {
        QPointF at;
        int segment;
    };
    for (const Case& c : std::vector<Case>{{{1, 14}, -1},
                                           {{2, 3}, 0},
                                           {{98.5, 25}, 0},
                                           {{100, 14}, -1},
                                           {{101, 14}, 1},
                                           {{197.5, 14}, 1},
                                           {{199, 14}, -1},
                                           {{150, 1}, -1}}) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        EXPECT_EQ(picker.segmentAt(c.at), c.segment);
    }
}

TEST(SubtleSegmentedPickerTest, AClickWithinOneSegmentWritesItsOptionEvenWhenSelected) {
    std::vector<ExportFormat> written;
    SegmentedChoice<ExportFormat> choice(
        {allExportFormats.begin(), allExportFormats.end()},
        [](const ExportFormat& f) { return QString::fromLatin1(rawValue(f)); },
        [&](const ExportFormat& f) { written.push_back(f); });
    SubtleSegmentedPicker& picker = *choice.widget();
    EXPECT_EQ(picker.labels(), QStringList({"MP4", "GIF"}));
    EXPECT_EQ(picker.focusPolicy(), Qt::NoFocus);
    picker.resize(208, 28);
    choice.show(ExportFormat::mp4);
    EXPECT_EQ(picker.selectedIndex(), 0);

    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(150, 14));
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(50, 14));  // the selected one: written again
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(104, 14)); // the gap: nothing
    // Pressed on one segment, released on the other: nothing.
    QTest::mousePress(&picker, Qt::LeftButton, {}, QPoint(50, 14));
    QTest::mouseRelease(&picker, Qt::LeftButton, {}, QPoint(150, 14));
    QTest::mouseClick(&picker, Qt::RightButton, {}, QPoint(150, 14));
    EXPECT_EQ(written, (std::vector<ExportFormat>{ExportFormat::gif, ExportFormat::mp4}));
    // The picker shows what the owner writes back, not what was clicked.
    EXPECT_EQ(picker.selectedIndex(), 0);
}

TEST(SubtleSegmentedPickerTest, SelectedSegmentIsADarkPillWithWhiteTextAndAnOutsideValueSelectsNone) {
    test::useEditorLook();
    SegmentedChoice<int> choice(
        {1, 2, 3}, [](const int& n) { return QString::number(n); }, [](const int&) {});
    SubtleSegmentedPicker& picker = *choice.widget();
    picker.resize(240, picker.sizeHint().height());
    choice.show(2);
    const QImage shot = test::keepShot(picker, "segmented-picker");
    const QRectF selected = picker.segmentRect(1);
    const QRectF other = picker.segmentRect(0);
    // Near the pill's edge, away from the text.
    EXPECT_EQ(shot.pixelColor(int(selected.left()) + 6, int(selected.center().y())).rgb(),
              EditorTheme::darkGray().rgb());
    EXPECT_NE(shot.pixelColor(int(other.left()) + 6, int(other.center().y())).rgb(),
              EditorTheme::darkGray().rgb());
    auto hasWhite = [](const QImage& shot, const QRectF& area) {
        for (int y = int(area.top()); y < int(area.bottom()); ++y)
            for (int x = int(area.left()); x < int(area.right()); ++x)
                if (shot.pixelColor(x, y).lightness() > 240) return true;
        return false;
    };
    EXPECT_TRUE(hasWhite(shot, selected));
    EXPECT_FALSE(hasWhite(shot, other));

    choice.show(7);
    EXPECT_EQ(picker.selectedIndex(), -1);
    const QImage none = test::keepShot(picker, "segmented-picker-none");
    EXPECT_FALSE(hasWhite(none, selected));
    EXPECT_NE(none.pixelColor(int(selected.left()) + 6, int(selected.center().y())).rgb(),
              EditorTheme::darkGray().rgb());
}

} // namespace
} // namespace tamrix
