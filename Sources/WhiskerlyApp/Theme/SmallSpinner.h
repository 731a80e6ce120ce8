#pragma once

#include <QWidget>

class QVariantAnimation;

namespace whiskerly {

// An indeterminate progress indicator at the small control size: an accent arc turning over a
// faint ring, 16 points square. It turns only while it is shown.
class SmallSpinner final : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 16;

    explicit SmallSpinner(QWidget* parent = nullptr);

    bool isTurning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* turn_ = nullptr;
};

}  // namespace whiskerly
