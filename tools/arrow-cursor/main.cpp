// Draws the bundled arrow cursor: a black arrow with a white rim, at two pixels per point. The hot
// spot (the arrow's tip) and the scale travel in the PNG's text chunks.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <iterator>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    constexpr double pixelsPerPoint = 2.0;
    constexpr QPointF tip(2.0, 2.0);
    // The outline in points, tip first, clockwise.
    const QPointF outline[] = {{0.0, 0.0},  {0.0, 15.5}, {3.9, 12.0}, {6.6, 18.2},
                               {9.2, 17.1}, {6.5, 11.0}, {11.4, 11.0}};

    QImage image(static_cast<int>(16 * pixelsPerPoint), static_cast<int>(23 * pixelsPerPoint),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainterPath arrow;
    arrow.moveTo(tip + outline[0]);
    for (size_t i = 1; i < std::size(outline); ++i)
        arrow.lineTo(tip + outline[i]);
    arrow.closeSubpath();

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixelsPerPoint, pixelsPerPoint);
    painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(arrow);
    painter.end();

    image.setText("HotSpotX", QString::number(tip.x()));
    image.setText("HotSpotY", QString::number(tip.y()));
    image.setText("PixelsPerPoint", QString::number(pixelsPerPoint));
    return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
