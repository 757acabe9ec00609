#pragma once

#include <QObject>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace tamrix {

// A row of equal segments on a faint track; the selected one sits on a dark grey pill in white
// medium text. It only reports clicks: the owner writes the choice and shows it back through
// `setSelectedIndex`, so a selection that is none of the options shows no segment selected.
class SubtleSegmentedPicker : public QWidget {
    Q_OBJECT

  public:
    explicit SubtleSegmentedPicker(QStringList labels, QWidget* parent = nullptr);

    const QStringList& labels() const { return labels_; }
    // -1 when no segment is selected.
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);

    // The segment's pill and click area, in widget coordinates.
    QRectF segmentRect(int index) const;
    // -1 outside every segment (the track's padding and the gaps between segments).
    int segmentAt(QPointF point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    // A press and a release within the same segment, also of the selected one.
    void segmentClicked(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QFont segmentFont(bool selected) const;

    QStringList labels_;
    int selected_ = -1;
    int pressed_ = -1;
};

// A picker over values of T (compared with ==): a click writes its option through `write`;
// `show` displays the bound value whenever it changes.
template <typename T> class SegmentedChoice {
  public:
    SegmentedChoice(std::vector<T> options, const std::function<QString(const T&)>& label,
                    std::function<void(const T&)> write, QWidget* parent = nullptr)
        : options_(std::move(options)),
          picker_(new SubtleSegmentedPicker(labelsOf(options_, label), parent)) {
        QObject::connect(picker_, &SubtleSegmentedPicker::segmentClicked, picker_,
                         [options = options_, write = std::move(write)](int index) {
                             if (index >= 0 && index < int(options.size())) write(options[index]);
                         });
    }

    SubtleSegmentedPicker* widget() const { return picker_; }
    const std::vector<T>& options() const { return options_; }

    void show(const T& value) {
        auto found = std::find(options_.begin(), options_.end(), value);
        picker_->setSelectedIndex(found == options_.end() ? -1 : int(found - options_.begin()));
    }

  private:
    static QStringList labelsOf(const std::vector<T>& options,
                                const std::function<QString(const T&)>& label) {
        QStringList labels;
        for (const T& option : options)
            labels << label(option);
        return labels;
    }

    std::vector<T> options_;
    SubtleSegmentedPicker* picker_;
};

} // namespace tamrix
