#include "recording/WindowPickerView.h"

#include "platform/desktop/XcbConnection.h"
#include "recording/AppIconLookup.h"

#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QShowEvent>
#include <QPromise>
#include <QPushButton>
#include <QStackedWidget>
#include <QThreadPool>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <memory>

namespace tamrix {

struct WindowPickerView::Loaded {
    std::vector<capture::Window> windows;
    std::map<std::string, std::string> iconNames;
    std::map<uint32_t, QImage> windowIcons;
    std::optional<std::string> error;
};

namespace {

constexpr int kIconSide = 32;

QImage toImage(const capture::WindowIcon& icon) {
    QImage image(static_cast<int>(icon.width), static_cast<int>(icon.height), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const uint32_t* row = icon.argb.data() + static_cast<size_t>(y) * icon.width;
        std::copy(row, row + icon.width, reinterpret_cast<QRgb*>(image.scanLine(y)));
    }
    return image;
}

// Reads on one connection of its own, opened on the worker at the first window.
WindowPickerView::WindowIconReader systemWindowIcons() {
    struct Reader {
        std::unique_ptr<desktop::XcbConnection> connection;
        bool failed = false;
    };
    auto reader = std::make_shared<Reader>();
    return [reader](uint32_t windowID) -> std::optional<capture::WindowIcon> {
        if (!reader->connection && !reader->failed) {
            try {
                reader->connection = std::make_unique<desktop::XcbConnection>();
            } catch (const desktop::XcbError&) {
                reader->failed = true;
            }
        }
        if (!reader->connection) return std::nullopt;
        // Twice the row's icon, for screens at a scale of 2.
        return capture::readWindowIcon(*reader->connection, windowID, 2 * kIconSide);
    };
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QFont captionFont(const QFont& base) {
    QFont font = base;
    font.setPointSizeF(std::max(6.0, base.pointSizeF() - 2));
    return font;
}

QColor faded(const QWidget* widget, double opacity) {
    QColor color = widget->palette().color(QPalette::WindowText);
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

void setTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// A plain window outline, for rows whose program has no icon and a theme that has none either.
QIcon windowGlyph(const QColor& color) {
    const qreal ratio = 2;
    QPixmap pixmap(QSize(kIconSide, kIconSide) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 2);
    painter.setPen(pen);
    const QRectF frame(4, 7, 24, 19);
    painter.drawRoundedRect(frame, 3, 3);
    painter.drawLine(QPointF(frame.left(), 12), QPointF(frame.right(), 12));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(QPointF(8 + 3.5 * i, 9.5), 1, 1);
    return QIcon(pixmap);
}

QIcon fallbackIcon(const QWidget* widget) {
    QIcon themed = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    return themed.isNull() ? windowGlyph(faded(widget, 0.8)) : themed;
}

QWidget* rowWidget(const WindowPickerRow& row, const QIcon& icon, const QWidget* style) {
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(12);

    auto* iconLabel = new QLabel;
    iconLabel->setFixedSize(kIconSide, kIconSide);
    iconLabel->setPixmap(icon.pixmap(kIconSide, kIconSide));
    layout->addWidget(iconLabel);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(QString::fromStdString(row.applicationName));
    QFont nameFont = name->font();
    nameFont.setWeight(QFont::Medium);
    name->setFont(nameFont);
    texts->addWidget(name);
    if (row.subtitle) {
        auto* title = new QLabel(QString::fromStdString(*row.subtitle));
        title->setFont(captionFont(title->font()));
        setTextColor(title, faded(style, 0.55));
        texts->addWidget(title);
    }
    layout->addLayout(texts);
    layout->addStretch(1);

    auto* size = new QLabel(QString::fromStdString(row.sizeText));
    size->setFont(captionFont(size->font()));
    setTextColor(size, faded(style, 0.35));
    layout->addWidget(size);
    return widget;
}

QWidget* centred(QWidget* content) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(content, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

} // namespace

WindowPickerView::WindowPickerView(QWidget* parent)
    : QDialog(parent), stack_(new QStackedWidget), list_(new QListWidget), errorText_(new QLabel),
      cancelButton_(new QPushButton(QStringLiteral("Cancel"))) {
    setWindowTitle(QStringLiteral("Select a Window"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(400, 450);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QLabel(QStringLiteral("Select a Window"));
    QFont headerFont = header->font();
    headerFont.setBold(true);
    header->setFont(headerFont);
    header->setAlignment(Qt::AlignCenter);
    header->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(header);
    layout->addWidget(divider());

    auto* spinner = new QProgressBar;
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(160);
    stack_->addWidget(centred(spinner));

    auto* failure = new QWidget;
    auto* failureLayout = new QVBoxLayout(failure);
    failureLayout->setSpacing(8);
    auto* failureTitle = new QLabel(QStringLiteral("Could not list windows"));
    QFont failureFont = failureTitle->font();
    failureFont.setWeight(QFont::Medium);
    failureTitle->setFont(failureFont);
    failureTitle->setAlignment(Qt::AlignCenter);
    errorText_->setFont(captionFont(errorText_->font()));
    setTextColor(errorText_, faded(this, 0.55));
    errorText_->setAlignment(Qt::AlignCenter);
    errorText_->setWordWrap(true);
    failureLayout->addWidget(failureTitle);
    failureLayout->addWidget(errorText_);
    stack_->addWidget(centred(failure));

    auto* empty = new QLabel(QStringLiteral("No windows available"));
    setTextColor(empty, faded(this, 0.55));
    stack_->addWidget(centred(empty));

    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFrameShape(QFrame::NoFrame);
    stack_->addWidget(list_);
    layout->addWidget(stack_, 1);
    layout->addWidget(divider());

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 12, 12, 12);
    footer->addStretch(1);
    // Return on a row picks that row: it must not press Cancel.
    cancelButton_->setAutoDefault(false);
    cancelButton_->setDefault(false);
    footer->addWidget(cancelButton_);
    layout->addLayout(footer);

    connect(cancelButton_, &QPushButton::clicked, this, &WindowPickerView::reject);
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose(list_->row(item)); });
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { choose(list_->row(item)); });
    setBody(Body::loading);
}

WindowPickerView::~WindowPickerView() = default;

void WindowPickerView::setBody(Body body) {
    body_ = body;
    stack_->setCurrentIndex(static_cast<int>(body));
}

void WindowPickerView::load(ContentSource source) {
    AppIconLookup lookup = AppIconLookup::system();
    load(
        std::move(source), [lookup](const std::string& id) { return lookup.iconName(id); },
        systemWindowIcons());
}

void WindowPickerView::load(ContentSource source, IconNameLookup iconNames, WindowIconReader windowIcons) {
    rows_.clear();
    list_->clear();
    setBody(Body::loading);
    // The watcher dies with the dialog, and with it the delivery of a late result.
    delete watcher_;
    watcher_ = new QFutureWatcher<Loaded>(this);
    auto promise = std::make_shared<QPromise<Loaded>>();
    watcher_->setFuture(promise->future());
    connect(watcher_, &QFutureWatcher<Loaded>::finished, this, [this, watcher = watcher_] {
        if (watcher != watcher_ || watcher->future().resultCount() == 0) return;
        Loaded loaded = watcher->result();
        if (loaded.error) {
            showLoadError(*loaded.error);
            return;
        }
        std::map<std::string, QIcon> icons;
        for (const auto& [id, name] : loaded.iconNames) {
            QIcon icon = AppIconLookup::iconFromName(name);
            if (!icon.isNull()) icons.emplace(id, icon);
        }
        std::map<uint32_t, QIcon> ownIcons;
        for (const auto& [id, image] : loaded.windowIcons)
            ownIcons.emplace(id, QIcon(QPixmap::fromImage(image)));
        showWindows(loaded.windows, icons, ownIcons);
    });
    promise->start();
    QThreadPool::globalInstance()->start([promise, source = std::move(source),
                                          iconNames = std::move(iconNames),
                                          windowIcons = std::move(windowIcons)] {
        Loaded loaded;
        try {
            loaded.windows = pickableWindows(source().windows);
            if (iconNames) loaded.iconNames = appIconNames(loaded.windows, iconNames);
            for (const capture::Window& window : loaded.windows) {
                if (!windowIcons) break;
                if (std::optional<capture::WindowIcon> icon = windowIcons(window.windowID))
                    loaded.windowIcons.emplace(window.windowID, toImage(*icon));
            }
        } catch (const std::exception& error) {
            loaded.error = error.what();
        } catch (...) {
            loaded.error = "Unknown error";
        }
        promise->addResult(std::move(loaded));
        promise->finish();
    });
}

void WindowPickerView::showWindows(const std::vector<capture::Window>& windows,
                                   const std::map<std::string, QIcon>& appIcons,
                                   const std::map<uint32_t, QIcon>& windowIcons) {
    rows_.clear();
    list_->clear();
    const QIcon fallback = fallbackIcon(this);
    for (const capture::Window& window : pickableWindows(windows)) {
        rows_.push_back(windowPickerRow(window));
        QIcon icon = fallback;
        if (auto own = windowIcons.find(window.windowID); own != windowIcons.end()) {
            icon = own->second;
        } else if (window.owningApplication) {
            auto found = appIcons.find(window.owningApplication->bundleIdentifier);
            if (found != appIcons.end()) icon = found->second;
        }
        auto* item = new QListWidgetItem(list_);
        item->setData(Qt::UserRole, window.windowID);
        QWidget* widget = rowWidget(rows_.back(), icon, this);
        item->setSizeHint(widget->sizeHint());
        list_->setItemWidget(item, widget);
    }
    setBody(rows_.empty() ? Body::empty : Body::listed);
}

void WindowPickerView::showLoadError(const std::string& message) {
    rows_.clear();
    list_->clear();
    errorText_->setText(QString::fromStdString(message));
    setBody(Body::failed);
}

void WindowPickerView::choose(int row) {
    if (answered_ || row < 0 || row >= static_cast<int>(rows_.size())) return;
    answered_ = true;
    if (onSelect) onSelect(selectedWindowFor(rows_[static_cast<size_t>(row)].window));
}

void WindowPickerView::showEvent(QShowEvent* event) {
    // A window manager's restore is no new showing.
    if (!event->spontaneous()) answered_ = false;
    QDialog::showEvent(event);
}

void WindowPickerView::reject() {
    // The host closes the dialog; without a host there is nobody to do it.
    if (!onCancel) {
        QDialog::reject();
        return;
    }
    if (answered_) return;
    answered_ = true;
    onCancel();
}

} // namespace tamrix
