#pragma once

#include <QObject>

namespace whiskerly {

// Where, in the bubble panel's own coordinates, the tail or trail meets the head. Shared by a
// panel and the bubble view inside it; it signals only on change, so a still cat causes no
// redraws.
class BubbleTail : public QObject {
    Q_OBJECT
    Q_PROPERTY(double x READ x WRITE setX NOTIFY xChanged)

public:
    explicit BubbleTail(QObject* parent = nullptr) : QObject(parent) {}

    double x() const { return x_; }
    void setX(double x);

signals:
    void xChanged(double x);

private:
    double x_ = 0;
};

}  // namespace whiskerly
