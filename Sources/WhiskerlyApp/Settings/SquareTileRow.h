#pragma once

#include <QLayout>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

namespace whiskerly {

// Square tiles of one common side: columns are dropped while the tiles would be narrower than
// `minSide` (never below three), the side is capped at `maxSide`, and the leftover width is
// spread between the columns so the grid always spans the full width.
class SquareTileRow : public QLayout {
public:
    struct Metrics {
        double maxSide = 130;
        double minSide = 70;
        double minSpacing = 12;
        int columns = 5;
        bool keepsColumnWidth = false;
    };

    explicit SquareTileRow(Metrics metrics, QWidget* parent = nullptr);
    ~SquareTileRow() override;

    static int perRow(const Metrics& metrics, double width, int count);
    static double side(const Metrics& metrics, double width, int perRow);
    // Without a width: the ideal size, a full row of capped tiles.
    static QSizeF size(const Metrics& metrics, std::optional<double> width, int count);
    static std::vector<QRectF> placement(const Metrics& metrics, const QRectF& bounds, int count);

    const Metrics& metrics() const { return metrics_; }
    void setColumns(int columns);

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int visibleCount() const;
    Metrics metrics_;
    std::vector<QLayoutItem*> items_;
};

}  // namespace whiskerly
