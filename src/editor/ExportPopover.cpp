#include "editor/ExportPopover.h"

#include "editor/AccentButton.h"
#include "editor/EditorTheme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tamrix {

namespace {

constexpr int popoverWidth = 240;
constexpr int gapBelowAnchor = 6;

QString labelOf(const ExportFormat& format) {
    return QString::fromLatin1(rawValue(format));
}

} // namespace

ExportPopover::ExportPopover(QWidget* parent)
    : QFrame(parent, Qt::Popup), formatChoice_({allExportFormats.begin(), allExportFormats.end()}, labelOf,
                                               [this](const ExportFormat& format) { setFormat(format); }) {
    setFixedWidth(popoverWidth);
    // Named for assistive tools and window lists; a popup shows no title.
    setWindowTitle("Export Settings");
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* title = new QLabel("Export Settings");
    title->setFont(EditorTheme::font(EditorTheme::TextStyle::headline));
    layout->addWidget(title);
    layout->addWidget(formatChoice_.widget());

    resolutionRow_ = new QWidget;
    auto* row = new QHBoxLayout(resolutionRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new QLabel("Resolution"));
    resolutionBox_ = new QComboBox;
    for (VideoExporter::ExportResolution resolution : VideoExporter::allResolutions)
        resolutionBox_->addItem(QString::fromLatin1(rawValue(resolution)), int(resolution));
    resolutionBox_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(resolutionBox_, 1);
    layout->addWidget(resolutionRow_);

    export_ = makeAccentButton("Export");
    layout->addWidget(export_);

    // The fixed width also bounds the layout's own: the rows fill 240 less the padding.
    for (QWidget* child :
         {static_cast<QWidget*>(formatChoice_.widget()), resolutionRow_, static_cast<QWidget*>(export_)})
        child->setFixedWidth(popoverWidth - 32);

    connect(resolutionBox_, &QComboBox::activated, this, [this](int index) {
        resolution_ = VideoExporter::ExportResolution(resolutionBox_->itemData(index).toInt());
    });
    connect(export_, &QPushButton::clicked, this, &ExportPopover::exportRequested);
    formatChoice_.show(format_);
}

void ExportPopover::setFormat(ExportFormat format) {
    format_ = format;
    formatChoice_.show(format);
    resolutionRow_->setVisible(format == ExportFormat::mp4);
    layout()->activate();
}

void ExportPopover::openBelow(QWidget* anchor) {
    adjustSize();
    const QPoint corner = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height()));
    QPoint topLeft(corner.x() - width(), corner.y() + gapBelowAnchor);
    if (QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() + 1 - width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
    }
    move(topLeft);
    show();
}

void ExportPopover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), EditorTheme::controlBackground().lighter(150));
    painter.setPen(QColor(255, 255, 255, 40));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace tamrix
