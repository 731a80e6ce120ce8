#pragma once

#include <QAbstractButton>
#include <functional>

namespace whiskerly {

// The corner button that removes a look. When removal is refused it still takes the click, so
// the tile under it is not chosen either, and it keeps its normal look: its tooltip explains.
class TrashBadgeButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double symbolSize = 13;
    static inline const QString enabledTip = QStringLiteral("Remove this cat");
    static inline const QString refusedTip = QStringLiteral("Choose another cat first, then remove this one");

    TrashBadgeButton(double padding, bool enabled, std::function<void()> action, QWidget* parent = nullptr);
    bool allowsRemoval() const { return allowed_; }
    bool isHovering() const { return hovering_; }
    // What the symbol is drawn in now.
    QColor symbolColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    double padding_;
    bool allowed_;
    bool hovering_ = false;
};

}  // namespace whiskerly
