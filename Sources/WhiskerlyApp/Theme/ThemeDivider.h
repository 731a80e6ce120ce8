#pragma once

#include <QWidget>

namespace whiskerly {

// A hairline between the rows of a card, in the card border's colour, as wide as offered.
class ThemeDivider : public QWidget {
    Q_OBJECT
public:
    explicit ThemeDivider(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {1, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace whiskerly
