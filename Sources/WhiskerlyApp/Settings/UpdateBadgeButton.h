#pragma once

#include <QAbstractButton>
#include <functional>

namespace whiskerly {

// The corner button of a downloaded look that has a newer version: a click updates it.
class UpdateBadgeButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double symbolSize = 13;
    UpdateBadgeButton(double padding, std::function<void()> action, QWidget* parent = nullptr);
    bool isHovering() const { return hovering_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    double padding_;
    bool hovering_ = false;
};

}  // namespace whiskerly
