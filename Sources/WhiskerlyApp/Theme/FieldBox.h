#pragma once

#include <QWidget>

namespace whiskerly {

// The rounded box around a borderless text field and its buttons: radius 10, a 1-point inner
// border of the secondary text colour at 0.35, a faint primary-text fill (lighter when dimmed).
class FieldBox : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setDimmed(bool dimmed);
    bool isDimmed() const { return dimmed_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool dimmed_ = false;
};

}  // namespace whiskerly
