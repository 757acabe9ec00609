#include "editor/BackgroundSection.h"

#include "editor/AddImageTile.h"
#include "editor/ColorSwatch.h"
#include "editor/EditorTheme.h"
#include "editor/FileDialogImagePanel.h"
#include "editor/ImageTile.h"
#include "editor/SidebarGridLayout.h"
#include "editor/SliderBlock.h"
#include "editor/ThumbnailCache.h"
#include "model/AppState.h"
#include "model/BuiltInBackgrounds.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace tamrix {

const std::array<BackgroundColor, 8> presetBackgroundColors{{
    {0.15, 0.15, 0.15},
    {0.06, 0.22, 0.18},
    {0.10, 0.35, 0.28},
    {0.14, 0.18, 0.22},
    {0.08, 0.12, 0.25},
    {0.25, 0.10, 0.30},
    {0, 0, 0},
    {1, 1, 1},
}};

namespace {

QColor toQColor(const BackgroundColor& colour) {
    return QColor::fromRgbF(float(colour.red), float(colour.green), float(colour.blue));
}

// The two tabs: a faint track with the chosen tab on a dark pill.
class TabPicker : public QWidget {
  public:
    TabPicker(QStringList labels, std::function<void(int)> chosen, QWidget* parent)
        : QWidget(parent), labels_(std::move(labels)), chosen_(std::move(chosen)) {
        setFocusPolicy(Qt::NoFocus);
        setFont(EditorTheme::font(EditorTheme::TextStyle::subheadline));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setSelectedIndex(int index) {
        if (selected_ == index) return;
        selected_ = index;
        update();
    }

    QSize sizeHint() const override {
        QFont medium = font();
        medium.setWeight(QFont::Medium);
        return {100, QFontMetrics(medium).height() + 2 * segmentPadding + 2 * trackPadding};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), 7, 7);
        painter.fillPath(track, EditorTheme::quaternary());
        for (int i = 0; i < labels_.size(); ++i) {
            const QRectF segment = segmentRect(i);
            const bool selected = i == selected_;
            if (selected) {
                QPainterPath pill;
                pill.addRoundedRect(segment, 5, 5);
                painter.fillPath(pill, EditorTheme::darkGray());
            }
            QFont text = font();
            text.setWeight(selected ? QFont::Medium : QFont::Normal);
            painter.setFont(text);
            painter.setPen(selected ? QColor(Qt::white) : EditorTheme::secondary());
            painter.drawText(segment, Qt::AlignCenter, labels_[i]);
        }
    }

    void mousePressEvent(QMouseEvent* event) override { pressed_ = segmentAt(event->position()); }

    void mouseReleaseEvent(QMouseEvent* event) override {
        const int released = segmentAt(event->position());
        if (released >= 0 && released == pressed_) chosen_(released);
        pressed_ = -1;
    }

  private:
    static constexpr int trackPadding = 2;
    static constexpr int segmentPadding = 5;
    static constexpr int spacing = 2;

    QRectF segmentRect(int index) const {
        const double inner = width() - 2.0 * trackPadding - spacing * (labels_.size() - 1.0);
        const double each = inner / std::max<qsizetype>(1, labels_.size());
        return {trackPadding + index * (each + spacing), double(trackPadding), each,
                height() - 2.0 * trackPadding};
    }

    int segmentAt(QPointF point) const {
        for (int i = 0; i < labels_.size(); ++i)
            if (segmentRect(i).contains(point)) return i;
        return -1;
    }

    QStringList labels_;
    std::function<void(int)> chosen_;
    int selected_ = -1;
    int pressed_ = -1;
};

// The square beside the hex field.
class HexSquare : public QWidget {
  public:
    explicit HexSquare(QWidget* parent) : QWidget(parent) { setFixedSize(28, 28); }

    void setColour(const QColor& colour) {
        if (colour_ == colour) return;
        colour_ = colour;
        update();
    }
    const QColor& colour() const { return colour_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath square;
        square.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(square, colour_);
        QPainterPath edge;
        edge.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
        QColor stroke(Qt::white);
        stroke.setAlphaF(0.2f);
        painter.setPen(QPen(stroke, 1));
        painter.drawPath(edge);
    }

  private:
    QColor colour_;
};

QStringList tabLabels() {
    QStringList labels;
    for (BackgroundTab tab : allBackgroundTabs)
        labels << QString::fromUtf8(rawValue(tab).data(), rawValue(tab).size());
    return labels;
}

QWidget* plainPage(QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setAttribute(Qt::WA_TranslucentBackground);
    return page;
}

} // namespace

QColor hexPreviewColour(const QString& hexInput, const BackgroundType& type) {
    if (auto parsed = BackgroundColor::fromHex(hexInput.toStdString())) return toQColor(*parsed);
    if (std::holds_alternative<BackgroundImageSource>(type)) return EditorTheme::gray();
    return toQColor(std::get<BackgroundColor>(type));
}

BackgroundSection::BackgroundSection(AppState& state, QWidget* parent)
    : QWidget(parent), state_(state), panel_(std::make_unique<FileDialogImagePanel>(this)),
      thumbnails_(new ThumbnailCache(this)), shownType_(state.backgroundSettings().type) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* picker = new TabPicker(
        tabLabels(), [this](int index) { setTab(allBackgroundTabs[std::size_t(index)]); }, this);
    picker->setSelectedIndex(0);
    tabPicker_ = picker;
    column->addWidget(tabPicker_);

    colorsPage_ = plainPage(this);
    auto* colors = new QVBoxLayout(colorsPage_);
    colors->setContentsMargins(0, 0, 0, 0);
    colors->setSpacing(14);
    auto* swatchGrid = new SidebarGridLayout(4, 8, std::nullopt);
    for (const BackgroundColor& colour : presetBackgroundColors) {
        auto* swatch = new ColorSwatch(colour, colorsPage_);
        connect(swatch, &ColorSwatch::clicked, this, [this, colour] { state_.setBackgroundType(colour); });
        swatchGrid->addWidget(swatch);
        swatches_.push_back(swatch);
    }
    colors->addLayout(swatchGrid);
    auto* hexRow = new QHBoxLayout;
    hexRow->setSpacing(8);
    hexSquare_ = new HexSquare(colorsPage_);
    hexField_ = new QLineEdit(colorsPage_);
    hexField_->setPlaceholderText("#RRGGBB");
    hexField_->setFont(EditorTheme::font(EditorTheme::TextStyle::subheadline, true));
    hexRow->addWidget(hexSquare_, 0, Qt::AlignVCenter);
    hexRow->addWidget(hexField_, 1, Qt::AlignVCenter);
    colors->addLayout(hexRow);
    column->addWidget(colorsPage_);
    connect(hexField_, &QLineEdit::textEdited, this, [this] { showState(); });
    connect(hexField_, &QLineEdit::returnPressed, this, &BackgroundSection::applyHexInput);

    imagesPage_ = plainPage(this);
    new SidebarGridLayout(2, 6, 1.6, imagesPage_);
    for (const BackgroundImageSource& source : builtInBackgrounds())
        addImageTileFor(source);
    addImageTile_ = new AddImageTile(imagesPage_);
    imagesPage_->layout()->addWidget(addImageTile_);
    connect(addImageTile_, &AddImageTile::clicked, this, &BackgroundSection::addCustomImage);
    imagesPage_->hide();
    column->addWidget(imagesPage_);

    padding_ = new SliderBlock("Padding", "", 0.02, 0.2, 0.01, this);
    cornerRadius_ = new SliderBlock("Corner Radius", "px", 0, 80, 10, this);
    column->addWidget(padding_);
    column->addWidget(cornerRadius_);
    connect(padding_, &SliderBlock::valueEdited, this, [this](double value) {
        BackgroundSettings settings = state_.backgroundSettings();
        settings.padding = value;
        state_.setBackgroundSettings(std::move(settings));
    });
    connect(cornerRadius_, &SliderBlock::valueEdited, this, [this](double value) {
        BackgroundSettings settings = state_.backgroundSettings();
        settings.cornerRadius = value;
        state_.setBackgroundSettings(std::move(settings));
    });

    connect(&state_, &AppState::backgroundSettingsChanged, this, [this] {
        if (state_.backgroundSettings().type != shownType_) {
            shownType_ = state_.backgroundSettings().type;
            syncHexInput();
        }
        showState();
    });
    syncHexInput();
    showState();
}

BackgroundSection::~BackgroundSection() = default;

void BackgroundSection::setImagePanel(std::unique_ptr<BackgroundImagePanel> panel) {
    panel_ = std::move(panel);
}

void BackgroundSection::setTab(BackgroundTab tab) {
    static_cast<TabPicker*>(tabPicker_)->setSelectedIndex(tab == BackgroundTab::colors ? 0 : 1);
    if (tab_ == tab) return;
    tab_ = tab;
    colorsPage_->setVisible(tab == BackgroundTab::colors);
    imagesPage_->setVisible(tab == BackgroundTab::images);
}

QString BackgroundSection::hexInput() const {
    return hexField_->text();
}

QColor BackgroundSection::hexPreviewColour() const {
    return static_cast<HexSquare*>(hexSquare_)->colour();
}

void BackgroundSection::addCustomImage() {
    if (!panel_) return;
    // The dialog runs an event loop of its own, in which the editor may be taken down.
    const QPointer<BackgroundSection> alive(this);
    const std::optional<std::filesystem::path> chosen = panel_->chooseBackgroundImage();
    if (!alive || !chosen) return;
    BackgroundImageSource source = makeCustomBackground(*chosen);
    const bool alreadyShown =
        std::find(customImages_.begin(), customImages_.end(), source) != customImages_.end();
    customImages_.push_back(source);
    // An equal entry shares its tile: two would ring together.
    if (!alreadyShown) {
        imagesPage_->layout()->removeWidget(addImageTile_);
        addImageTileFor(source);
        imagesPage_->layout()->addWidget(addImageTile_);
    }
    state_.setBackgroundType(std::move(source));
}

void BackgroundSection::applyHexInput() {
    if (auto parsed = BackgroundColor::fromHex(hexField_->text().toStdString()))
        state_.setBackgroundType(*parsed);
}

void BackgroundSection::addImageTileFor(const BackgroundImageSource& source) {
    auto* tile = new ImageTile(source, *thumbnails_, imagesPage_);
    connect(tile, &ImageTile::clicked, this, [this, source] { state_.setBackgroundType(source); });
    imagesPage_->layout()->addWidget(tile);
    imageTiles_.push_back(tile);
    tile->setSelected(state_.backgroundSettings().type == BackgroundType(source));
}

void BackgroundSection::syncHexInput() {
    if (const auto* colour = std::get_if<BackgroundColor>(&state_.backgroundSettings().type))
        hexField_->setText(QString::fromStdString(colour->hexString()));
}

void BackgroundSection::showState() {
    const BackgroundSettings& settings = state_.backgroundSettings();
    for (ColorSwatch* swatch : swatches_)
        swatch->setSelected(settings.type == BackgroundType(swatch->colour()));
    for (ImageTile* tile : imageTiles_)
        tile->setSelected(settings.type == BackgroundType(tile->source()));
    static_cast<HexSquare*>(hexSquare_)
        ->setColour(tamrix::hexPreviewColour(hexField_->text(), settings.type));
    padding_->showValue(settings.padding);
    cornerRadius_->showValue(settings.cornerRadius);
}

} // namespace tamrix
