#include "editor/EditorSidebar.h"

#include "editor/BackgroundImagePanel.h"
#include "editor/BackgroundSection.h"
#include "editor/CanvasAspectRatioIcon.h"
#include "editor/EditorTheme.h"
#include "editor/PlayerTimeObserver.h"
#include "editor/SidebarActionButton.h"
#include "editor/SidebarChoiceButton.h"
#include "editor/SliderBlock.h"
#include "editor/TintedIcon.h"
#include "model/AppState.h"
#include "model/ZoomOperations.h"

#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace tamrix {

namespace {

constexpr int outerMargin = 12;
constexpr double panelRadius = 12;
constexpr int contentPadding = 16;
constexpr int sectionSpacing = 20;
constexpr int headerSpacing = 8;
constexpr int headerIconSize = 14;

// Covers what lies outside the panel's rounded corners with the sidebar's own backdrop, so that
// the corners stay anti-aliased over whatever scrolls beneath (a clip would be aliased).
class CornerMask : public QWidget {
  public:
    explicit CornerMask(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        QPainterPath inside;
        inside.addRoundedRect(QRectF(rect()), panelRadius, panelRadius);
        // The sidebar fills itself with this colour; the palette passes it down to here.
        painter.fillPath(outside.subtracted(inside), palette().color(QPalette::Window));
    }
};

// The rounded panel behind the scrolling column.
class RoundedPanel : public QWidget {
  public:
    explicit RoundedPanel(QWidget* parent) : QWidget(parent) { mask_ = new CornerMask(this); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath panel;
        panel.addRoundedRect(QRectF(rect()), panelRadius, panelRadius);
        painter.fillPath(panel, EditorTheme::controlBackground());
    }

    void resizeEvent(QResizeEvent*) override {
        mask_->setGeometry(rect());
        // Only the four corner squares: updates elsewhere in the panel need not repaint it.
        const int r = int(std::ceil(panelRadius));
        QRegion corners;
        for (const QPoint& corner : {rect().topLeft(), QPoint(width() - r, 0), QPoint(0, height() - r),
                                     QPoint(width() - r, height() - r)})
            corners += QRect(corner, QSize(r, r));
        mask_->setMask(corners);
        mask_->raise();
    }

    void childEvent(QChildEvent* event) override {
        QWidget::childEvent(event);
        // Whatever is added later still lies under the mask.
        if (mask_ && event->added() && event->child() != mask_) mask_->raise();
    }

  private:
    CornerMask* mask_ = nullptr;
};

QFrame* makeDivider(QWidget* parent) {
    auto* divider = new QFrame(parent);
    divider->setFrameShape(QFrame::NoFrame);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    QColor line(Qt::white);
    line.setAlphaF(0.1f);
    palette.setColor(QPalette::Window, line);
    divider->setPalette(palette);
    return divider;
}

struct Section {
    QWidget* widget;
    QVBoxLayout* content;
};

// A section: its header (symbol and title in the headline font), then its content.
Section makeSection(QWidget* parent, const QString& title, std::string_view symbol, int contentSpacing) {
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(headerSpacing);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(6);
    const QIcon icon = editorIcon(symbol);
    if (!icon.isNull()) {
        auto* image = new QLabel(section);
        // Drawn for the sharpest screen: the label is made before it is shown on any.
        image->setPixmap(
            tintedIcon(icon, {headerIconSize, headerIconSize}, qApp->devicePixelRatio(), Qt::white));
        header->addWidget(image, 0, Qt::AlignVCenter);
    }
    auto* label = new QLabel(title, section);
    label->setFont(EditorTheme::font(EditorTheme::TextStyle::headline));
    header->addWidget(label, 0, Qt::AlignVCenter);
    header->addStretch(1);
    column->addLayout(header);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(contentSpacing);
    column->addLayout(content);
    return {section, content};
}

QHBoxLayout* makeRow(QWidget* owner, int spacing) {
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

const char* cornerSymbol(WebcamPosition position) {
    switch (position) {
    case WebcamPosition::topLeft:
        return "arrow.up.left";
    case WebcamPosition::topRight:
        return "arrow.up.right";
    case WebcamPosition::bottomLeft:
        return "arrow.down.left";
    case WebcamPosition::bottomRight:
        return "arrow.down.right";
    }
    return "";
}

const ClickEvent* selectedClick(const AppState& state) {
    if (!state.selectedClickID()) return nullptr;
    const auto& clicks = state.editableClickEvents();
    const auto found = std::find_if(clicks.begin(), clicks.end(), [&](const ClickEvent& click) {
        return click.id == *state.selectedClickID();
    });
    return found == clicks.end() ? nullptr : &*found;
}

const TimelineSegment* selectedSegment(const AppState& state) {
    if (!state.selectedSegmentID()) return nullptr;
    const auto& segments = state.segments();
    const auto found = std::find_if(segments.begin(), segments.end(), [&](const TimelineSegment& segment) {
        return segment.id == *state.selectedSegmentID();
    });
    return found == segments.end() ? nullptr : &*found;
}

} // namespace

EditorSidebar::EditorSidebar(AppState& state, PlayerTimeObserver* timeObserver, QWidget* parent)
    : QWidget(parent), state_(state), timeObserver_(timeObserver) {
    setFixedWidth(sidebarWidth);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(outerMargin, outerMargin, outerMargin, outerMargin);
    auto* panel = new RoundedPanel(this);
    outer->addWidget(panel);

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(panel);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setStyleSheet(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 70); border-radius: 2px;"
        " min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }");
    scroll_->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    panelLayout->addWidget(scroll_);

    auto* content = new QWidget;
    content->setObjectName("sidebarContent");
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(contentPadding, contentPadding, contentPadding, contentPadding);
    stack->setSpacing(sectionSpacing);

    buildZoomSection(content);
    buildCursorSection(content);
    buildWebcamSection(content);
    buildSegmentSection(content);
    buildAspectSection(content);
    auto background = makeSection(content, "Background", "rectangle.inset.filled", 14);
    background_ = new BackgroundSection(state_, background.widget);
    background.content->addWidget(background_);

    stack->addWidget(zoomSection_);
    stack->addWidget(makeDivider(content));
    stack->addWidget(cursorSection_);
    webcamDivider_ = makeDivider(content);
    stack->addWidget(webcamDivider_);
    stack->addWidget(webcamSection_);
    segmentDivider_ = makeDivider(content);
    stack->addWidget(segmentDivider_);
    stack->addWidget(segmentSection_);
    stack->addWidget(makeDivider(content));
    stack->addWidget(aspectSection_);
    stack->addWidget(makeDivider(content));
    stack->addWidget(background.widget);
    // Spare height goes below the sections; a top alignment would size the column by its width hint
    // and cut the image grid short.
    stack->addStretch(1);
    scroll_->setWidget(content);

    connect(&state_, &AppState::editableClickEventsChanged, this, &EditorSidebar::showZoom);
    connect(&state_, &AppState::selectedClickIDChanged, this, &EditorSidebar::showZoom);
    connect(&state_, &AppState::cursorScaleChanged, this,
            [this] { cursorSize_->showValue(state_.cursorScale()); });
    connect(&state_, &AppState::webcamPositionChanged, this, &EditorSidebar::showWebcam);
    connect(&state_, &AppState::webcamSizeChanged, this, &EditorSidebar::showWebcam);
    connect(&state_, &AppState::segmentsChanged, this, &EditorSidebar::showSegment);
    connect(&state_, &AppState::selectedSegmentIDChanged, this, &EditorSidebar::showSegment);
    connect(&state_, &AppState::canvasAspectRatioChanged, this, &EditorSidebar::showAspect);

    showZoom();
    cursorSize_->showValue(state_.cursorScale());
    showWebcam();
    showSegment();
    showAspect();
}

EditorSidebar::~EditorSidebar() = default;

void EditorSidebar::setRecordingFacts(std::optional<QSizeF> videoSize, double videoDuration, bool hasWebcam) {
    videoSize_ = videoSize;
    videoDuration_ = videoDuration;
    hasWebcam_ = hasWebcam;
    showZoom();
    showWebcam();
}

void EditorSidebar::setImagePanel(std::unique_ptr<BackgroundImagePanel> panel) {
    background_->setImagePanel(std::move(panel));
}

SidebarChoiceButton* EditorSidebar::cornerButton(WebcamPosition position) const {
    return corners_[std::size_t(position)];
}

SidebarChoiceButton* EditorSidebar::ratioButton(CanvasAspectRatio ratio) const {
    return ratios_[std::size_t(ratio)];
}

void EditorSidebar::buildZoomSection(QWidget* content) {
    auto section = makeSection(content, "Zoom Effect", "plus.magnifyingglass", 10);
    zoomSection_ = section.widget;
    zoomLevel_ = new SliderBlock("Zoom Level (selected)", "x", 1.2, 3.0, 0.1, zoomSection_);
    section.content->addWidget(zoomLevel_);
    connect(zoomLevel_, &SliderBlock::valueEdited, this, [this](double level) {
        if (!state_.selectedClickID()) return;
        std::vector<ClickEvent> clicks = state_.editableClickEvents();
        if (setZoomLevel(clicks, *state_.selectedClickID(), level))
            state_.setEditableClickEvents(std::move(clicks));
    });

    zoomButtons_ = new QWidget(zoomSection_);
    auto* row = makeRow(zoomButtons_, 6);
    addZoom_ = new SidebarActionButton("Add Zoom", "plus.circle", false, zoomButtons_);
    deleteZoom_ = new SidebarActionButton("Delete Zoom", "trash", true, zoomButtons_);
    row->addWidget(addZoom_);
    row->addWidget(deleteZoom_);
    section.content->addWidget(zoomButtons_);
    connect(addZoom_, &SidebarActionButton::clicked, this, &EditorSidebar::addZoom);
    connect(deleteZoom_, &SidebarActionButton::clicked, this, &EditorSidebar::deleteSelectedZoom);
}

void EditorSidebar::buildCursorSection(QWidget* content) {
    auto section = makeSection(content, "Cursor", "cursorarrow", 10);
    cursorSection_ = section.widget;
    cursorSize_ = new SliderBlock("Size", "x", 1.0, 5.0, 0.5, cursorSection_);
    section.content->addWidget(cursorSize_);
    connect(cursorSize_, &SliderBlock::valueEdited, this,
            [this](double scale) { state_.setCursorScale(scale); });
}

void EditorSidebar::buildWebcamSection(QWidget* content) {
    auto section = makeSection(content, "Webcam", "video.fill", 10);
    webcamSection_ = section.widget;
    auto* cornerRow = new QWidget(webcamSection_);
    auto* row = makeRow(cornerRow, 6);
    for (WebcamPosition position : allWebcamPositions) {
        const QIcon icon = editorIcon(cornerSymbol(position));
        auto* button = new SidebarChoiceButton(
            [icon](QPainter& painter, const QRectF& area, const QColor& colour) {
                const QRect target = area.toAlignedRect();
                painter.drawPixmap(
                    target, tintedIcon(icon, target.size(), painter.device()->devicePixelRatioF(), colour));
            },
            QSizeF(14, 14), QString(), 8, 2, cornerRow);
        connect(button, &SidebarChoiceButton::clicked, this,
                [this, position] { state_.setWebcamPosition(position); });
        row->addWidget(button);
        corners_.push_back(button);
    }
    section.content->addWidget(cornerRow);
    webcamSize_ = new SliderBlock("Size", "", 0.1, 0.35, 0.01, webcamSection_);
    section.content->addWidget(webcamSize_);
    connect(webcamSize_, &SliderBlock::valueEdited, this,
            [this](double size) { state_.setWebcamSize(size); });
}

void EditorSidebar::buildSegmentSection(QWidget* content) {
    auto section = makeSection(content, "Segment", "timeline.selection", 10);
    segmentSection_ = section.widget;

    speedRow_ = new QWidget(segmentSection_);
    auto* speed = makeRow(speedRow_, 8);
    auto* title = new QLabel("Speed", speedRow_);
    title->setFont(EditorTheme::font(EditorTheme::TextStyle::subheadline));
    speedMenu_ = new QComboBox(speedRow_);
    speedMenu_->setFocusPolicy(Qt::NoFocus);
    speedMenu_->setFont(EditorTheme::font(EditorTheme::TextStyle::subheadline));
    for (double option : speedOptions)
        speedMenu_->addItem(QString::fromStdString(speedLabel(option)), option);
    speed->addWidget(title, 0, Qt::AlignVCenter);
    speed->addWidget(speedMenu_, 1, Qt::AlignVCenter);
    section.content->addWidget(speedRow_);
    connect(speedMenu_, &QComboBox::activated, this, [this](int index) {
        const TimelineSegment* segment = selectedSegment(state_);
        if (!segment || index < 0 || std::size_t(index) >= speedOptions.size()) return;
        state_.setSegmentSpeed(segment->id, speedOptions[std::size_t(index)]);
    });

    auto* buttons = new QWidget(segmentSection_);
    auto* row = makeRow(buttons, 6);
    split_ = new SidebarActionButton("Split", "scissors", false, buttons);
    deleteSegment_ = new SidebarActionButton("Delete", "trash", true, buttons);
    row->addWidget(split_);
    row->addWidget(deleteSegment_);
    section.content->addWidget(buttons);
    split_->setVisible(!timeObserver_.isNull());
    connect(split_, &SidebarActionButton::clicked, this, [this] {
        if (timeObserver_) state_.splitSegment(timeObserver_->progress());
    });
    connect(deleteSegment_, &SidebarActionButton::clicked, this, [this] {
        if (const std::optional<Uuid> id = state_.selectedSegmentID()) state_.deleteSegment(*id);
    });
}

void EditorSidebar::buildAspectSection(QWidget* content) {
    auto section = makeSection(content, "Aspect Ratio", "aspectratio", 10);
    aspectSection_ = section.widget;
    auto* ratioRow = new QWidget(aspectSection_);
    auto* row = makeRow(ratioRow, 6);
    for (CanvasAspectRatio ratio : allCanvasAspectRatios) {
        auto* button = new SidebarChoiceButton(
            [ratio](QPainter& painter, const QRectF& area, const QColor& colour) {
                paintCanvasAspectRatioIcon(painter, ratio, area, colour);
            },
            canvasAspectRatioIconSize(ratio),
            QString::fromUtf8(rawValue(ratio).data(), rawValue(ratio).size()), 6, 4, ratioRow);
        connect(button, &SidebarChoiceButton::clicked, this,
                [this, ratio] { state_.setCanvasAspectRatio(ratio); });
        row->addWidget(button, 1, Qt::AlignVCenter);
        ratios_.push_back(button);
    }
    section.content->addWidget(ratioRow);
}

void EditorSidebar::addZoom() {
    if (!timeObserver_ || !videoSize_) return;
    const double scale = state_.metadata() ? state_.metadata()->displayScaleFactor : 1.0;
    const ClickEvent click =
        makeZoom(timeObserver_->currentTime(), videoSize_->width(), videoSize_->height(), scale);
    state_.editEditableClickEvents([&](std::vector<ClickEvent>& clicks) { clicks.push_back(click); });
    state_.normalizeEditableClickEvents(videoDuration_);
}

void EditorSidebar::deleteSelectedZoom() {
    if (const std::optional<Uuid> id = state_.selectedClickID())
        state_.editEditableClickEvents([&](std::vector<ClickEvent>& clicks) { deleteZoom(clicks, *id); });
    state_.setSelectedClickID(std::nullopt);
}

void EditorSidebar::showZoom() {
    const ClickEvent* click = selectedClick(state_);
    zoomLevel_->setVisible(click != nullptr);
    if (click) zoomLevel_->showValue(click->zoomLevel);
    const bool canAdd = timeObserver_ && videoSize_;
    addZoom_->setVisible(canAdd);
    deleteZoom_->setVisible(state_.selectedClickID().has_value());
    zoomButtons_->setVisible(canAdd || state_.selectedClickID().has_value());
}

void EditorSidebar::showWebcam() {
    webcamDivider_->setVisible(hasWebcam_);
    webcamSection_->setVisible(hasWebcam_);
    for (std::size_t i = 0; i < corners_.size(); ++i)
        corners_[i]->setSelected(allWebcamPositions[i] == state_.webcamPosition());
    webcamSize_->showValue(state_.webcamSize());
}

void EditorSidebar::showSegment() {
    const bool shown = state_.selectedSegmentID().has_value();
    segmentDivider_->setVisible(shown);
    segmentSection_->setVisible(shown);
    const TimelineSegment* segment = selectedSegment(state_);
    speedRow_->setVisible(segment != nullptr);
    if (segment) {
        const auto option = std::find(speedOptions.begin(), speedOptions.end(), segment->speed);
        const QSignalBlocker blocker(speedMenu_);
        speedMenu_->setCurrentIndex(option == speedOptions.end() ? -1 : int(option - speedOptions.begin()));
    }
    deleteSegment_->setEnabled(state_.segments().size() >= 2);
}

void EditorSidebar::showAspect() {
    for (std::size_t i = 0; i < ratios_.size(); ++i)
        ratios_[i]->setSelected(allCanvasAspectRatios[i] == state_.canvasAspectRatio());
}

} // namespace tamrix
