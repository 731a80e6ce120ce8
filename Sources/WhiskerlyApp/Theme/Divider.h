#pragma once

#include <QWidget>

namespace whiskerly {

// The thin rule between rows of a card, in the card border's colour.
class Divider final : public QWidget {
    Q_OBJECT
public:
    explicit Divider(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {1, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace whiskerly
