#pragma once

#include <QWidget>
#include <vector>

namespace whiskerly {

// Chips on one centred line when they fit, else on two centred lines with the odd one on the
// first; 10 points between chips and between the lines.
class FlowChips : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 10;
    explicit FlowChips(QWidget* parent = nullptr);

    void addChip(QWidget* chip);
    const std::vector<QWidget*>& chips() const { return chips_; }
    // Whether the chips stand on one line at `width`.
    bool fitsOnOneLine(int width) const;
    // The frames of the chips at `width`.
    std::vector<QRect> frames(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int lineWidth(size_t from, size_t to) const;
    int lineHeight(size_t from, size_t to) const;
    std::vector<QWidget*> chips_;
};

}  // namespace whiskerly
