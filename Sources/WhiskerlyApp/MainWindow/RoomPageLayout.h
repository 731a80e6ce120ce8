#pragma once

#include <QLayout>
#include <optional>
#include <vector>

namespace whiskerly {

// The home page's room: exactly two items, the scene picture and the content over it. The
// picture spans the full width at its own aspect ratio behind the top of the page; the page is
// never shorter than `minHeight` (the visible height), never shorter than the picture, and
// grows with its content. Any other number of items gives a zero size and places nothing.
class RoomPageLayout : public QLayout {
    Q_OBJECT
public:
    static constexpr int unspecifiedWidth = 900;

    explicit RoomPageLayout(QWidget* parent = nullptr);
    ~RoomPageLayout() override;

    // Width over height of the picture; none (or not positive) when there is no picture.
    void setArtAspect(std::optional<double> aspect);
    std::optional<double> artAspect() const { return artAspect_; }
    void setMinHeight(int height);
    int minHeight() const { return minHeight_; }
    // The picture's height at a width: 0 without a picture.
    int artHeight(int width) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(items_.size()); }

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override { return heightForWidth(width); }
    void setGeometry(const QRect& rect) override;

private:
    std::optional<double> artAspect_;
    int minHeight_ = 0;
    std::vector<QLayoutItem*> items_;
};

}  // namespace whiskerly
