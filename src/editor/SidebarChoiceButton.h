#pragma once

#include <QAbstractButton>
#include <functional>

namespace tamrix {

// One choice of a sidebar row (a webcam corner, a canvas ratio): a glyph, optionally a caption
// under it, white on a dark plate when selected and secondary otherwise. Pressing it reports a
// click; whether it is selected is the model's to say.
class SidebarChoiceButton : public QAbstractButton {
    Q_OBJECT

  public:
    // Draws the glyph centred in the rectangle, in the colour.
    using GlyphPainter = std::function<void(QPainter&, const QRectF&, const QColor&)>;

    SidebarChoiceButton(GlyphPainter glyph, QSizeF glyphSize, const QString& caption, int verticalPadding,
                        int spacing, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    GlyphPainter glyph_;
    QSizeF glyphSize_;
    int verticalPadding_;
    int spacing_;
    bool selected_ = false;
};

} // namespace tamrix
