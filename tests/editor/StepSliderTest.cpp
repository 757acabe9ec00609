#include "editor/StepSlider.h"

#include "editor/SliderBlock.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace tamrix {
namespace {

TEST(StepSliderTest, SnapsToTheGridFromTheMinimum) {
    struct Case {
        int units, minUnits, maxUnits, stepUnits, snapped;
    };
    const Case cases[] = {
        {3200, 0, 8000, 1000, 3000},
        {3500, 0, 8000, 1000, 4000},
        {3600, 0, 8000, 1000, 4000},
        {-50, 0, 8000, 1000, 0},
        {9000, 0, 8000, 1000, 8000},
        // The grid starts at the minimum, not at zero.
        {8, 2, 20, 1, 8},
        {124, 120, 300, 10, 120},
        {126, 120, 300, 10, 130},
        // A range that is no multiple of the step never snaps past its maximum.
        {35, 10, 35, 10, 30},
        {340, 100, 500, 50, 350},
    };
    for (const Case& c : cases)
        EXPECT_EQ(snapToStep(c.units, c.minUnits, c.maxUnits, c.stepUnits), c.snapped)
            << c.units << " in " << c.minUnits << "..." << c.maxUnits << " step " << c.stepUnits;
}

TEST(StepSliderTest, ShowingAValueOffTheGridKeepsItAndReportsNothing) {
    StepSlider slider(0, 80, 10);
    QSignalSpy edited(&slider, &StepSlider::valueEdited);
    slider.showValue(32);
    EXPECT_EQ(slider.value(), 3200);
    EXPECT_EQ(slider.shownValue(), 32.0);
    slider.showValue(500); // out of range: shown clamped
    EXPECT_EQ(slider.value(), 8000);
    EXPECT_TRUE(edited.isEmpty());
}

TEST(StepSliderTest, UserMovesAreSnappedAndReportedOncePerGridPoint) {
    StepSlider slider(0.02, 0.2, 0.01);
    slider.showValue(0.08);
    QSignalSpy edited(&slider, &StepSlider::valueEdited);
    slider.setSliderPosition(8); // where it already is
    EXPECT_TRUE(edited.isEmpty());
    slider.setSliderPosition(15);
    ASSERT_EQ(edited.size(), 1);
    // Counted in hundredths: exactly the literal, so it compares equal to a model default.
    EXPECT_EQ(edited.takeFirst().at(0).toDouble(), 0.15);

    StepSlider radius(0, 80, 10);
    radius.showValue(32);
    QSignalSpy radiusEdited(&radius, &StepSlider::valueEdited);
    radius.setSliderPosition(3400); // nearest grid point 30
    radius.setSliderPosition(3450); // still 30: not reported again
    radius.setSliderPosition(3600); // 40
    ASSERT_EQ(radiusEdited.size(), 2);
    EXPECT_EQ(radiusEdited[0].at(0).toDouble(), 30.0);
    EXPECT_EQ(radiusEdited[1].at(0).toDouble(), 40.0);
    EXPECT_EQ(radius.value(), 4000) << "the handle sits on the grid point";
}

TEST(StepSliderTest, DraggingTheHandleWithTheMouseReportsGridValues) {
    SliderBlock block("Size", "x", 1.0, 5.0, 0.5);
    block.resize(248, 40);
    block.show();
    block.showValue(3.0);
    StepSlider* slider = block.slider();
    QSignalSpy edited(&block, &SliderBlock::valueEdited);

    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    const QRect handle =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    QTest::mousePress(slider, Qt::LeftButton, {}, handle.center());
    QTest::mouseMove(slider, QPoint(slider->width() - 2, handle.center().y()));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() - 2, handle.center().y()));

    ASSERT_FALSE(edited.isEmpty());
    for (const QList<QVariant>& report : edited) {
        const double value = report.at(0).toDouble();
        EXPECT_EQ(value * 2, std::round(value * 2)) << value << " is off the 0.5 grid";
    }
    EXPECT_EQ(edited.last().at(0).toDouble(), 5.0);
}

TEST(StepSliderTest, ValueRowShowsOneDecimalAndTheSuffix) {
    struct Case {
        double value;
        const char* suffix;
        const char* text;
    };
    const Case cases[] = {
        {1.5, "x", "1.5x"}, {3, "x", "3.0x"}, {0.2, "", "0.2"}, {0.08, "", "0.1"}, {32, "px", "32.0px"}};
    for (const Case& c : cases) {
        EXPECT_EQ(sliderValueText(c.value, c.suffix).toStdString(), c.text);
        SliderBlock block("T", c.suffix, 0, 100, 0.01);
        block.showValue(c.value);
        EXPECT_EQ(block.valueLabel()->text().toStdString(), c.text);
    }
}

} // namespace
} // namespace tamrix
