#pragma once

#include <QWidget>

namespace whiskerly {

// A hairline between the rows of a card, in the primary text colour at 12 %.
class CardDivider : public QWidget {
    Q_OBJECT
public:
    explicit CardDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace whiskerly
