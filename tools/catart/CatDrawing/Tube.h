#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QVector>

namespace whiskerly {

// A round-ended tube of varying thickness along a smooth curve through control points. Legs,
// tails and the torso are all tubes, so markings can be placed along them in the tube's own
// coordinates (t along the curve, s across it in units of the local radius).
class Tube {
public:
    Tube() = default;
    Tube(const QVector<QPointF>& controls, const QVector<qreal>& radii, int samples = 28);

    QPainterPath path() const { return path_; }
    // The part of the tube between t0 and t1 (0..1), with the end cap when t1 reaches 1.
    QPainterPath band(qreal t0, qreal t1) const;
    // Tube coordinates to canvas: t outside 0..1 continues straight along the end tangent.
    QPointF map(qreal t, qreal s) const;
    QPointF point(qreal t) const;
    QPointF tangent(qreal t) const;
    QPointF normal(qreal t) const;
    qreal radius(qreal t) const;
    qreal length() const { return length_; }
    bool isEmpty() const { return samples_.isEmpty(); }

private:
    struct Sample {
        QPointF p;
        QPointF n;
        qreal r = 0;
        qreal t = 0;
    };
    Sample sampleAt(qreal t) const;
    void build();

    QVector<Sample> samples_;
    QPainterPath path_;
    qreal length_ = 0;
};

}  // namespace whiskerly
