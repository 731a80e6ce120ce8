#pragma once

#include <QWidget>

namespace whiskerly {

// A hairline between rows of a card: one point of the card border colour, following the
// appearance. Decorative.
class ThemeDivider final : public QWidget {
    Q_OBJECT
public:
    explicit ThemeDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace whiskerly
