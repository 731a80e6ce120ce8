#pragma once

#include <QLayout>
#include <optional>
#include <vector>

namespace whiskerly {

// A column whose last item is pinned to the bottom edge: the first item takes the height left
// above it (at least its own), the last sits at the bottom at its own height. As tall as its
// items and gaps, or the height it is given when that is more. Items between the first and the
// last are not placed.
class PinnedColumnLayout : public QLayout {
    Q_OBJECT
public:
    explicit PinnedColumnLayout(int gap, QWidget* parent = nullptr);
    ~PinnedColumnLayout() override;

    int gap() const { return gap_; }
    // The column is exactly this wide (none: as wide as it is given).
    void setFixedWidth(std::optional<int> width);

    // A nested layout, owned by this one.
    void addLayout(QLayout* layout);
    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(items_.size()); }

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Vertical; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override { return heightForWidth(width); }
    void setGeometry(const QRect& rect) override;

private:
    static int itemHeight(QLayoutItem* item, int width);

    int gap_;
    std::optional<int> fixedWidth_;
    std::vector<QLayoutItem*> items_;
};

}  // namespace whiskerly
