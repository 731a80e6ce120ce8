/*
 * Turns a few control points and radii into a dense list of samples, each with a position, a side
 * direction, a radius and a position t by arc length. The constructor does this once and caches
 * the full outline. Point queries interpolate between samples through sampleAt, and band cuts
 * outlines from the same list, so markings and outline agree. A default-built tube or one given
 * unusable input has no samples, and its queries return zero values or empty paths, except that
 * directions need a sample to mean anything.
 */
#include "Tube.h"

#include <QLineF>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

// The curve is at p1 for u = 0 and at p2 for u = 1; p0 and p3 only set the slopes there, which is
// what joins neighbouring segments smoothly.
QPointF catmullRom(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3, qreal u) {
    const qreal u2 = u * u;
    const qreal u3 = u2 * u;
    return 0.5 * ((2 * p1) + (-p0 + p2) * u + (2 * p0 - 5 * p1 + 4 * p2 - p3) * u2 + (-p0 + 3 * p1 - 3 * p2 + p3) * u3);
}

// Coincident points have no direction, so a fixed unit vector stands in and avoids a division by
// zero.
QPointF normalised(const QPointF& v) {
    const qreal len = std::hypot(v.x(), v.y());
    return len > 1e-9 ? v / len : QPointF(1, 0);
}

}  // namespace

Tube::Tube(const QVector<QPointF>& controls, const QVector<qreal>& radii, int samples) {
    if (controls.size() < 2 || radii.size() != controls.size()) return;
    const int segments = int(controls.size()) - 1;
    // The default 28 samples over three controls give 14 per segment, and 29 points with the final
    // one.
    const int perSegment = std::max(2, samples / segments);
    QVector<QPointF> points;
    QVector<qreal> rs;
    for (int i = 0; i < segments; ++i) {
        const QPointF p0 = controls[std::max(i - 1, 0)];
        const QPointF p1 = controls[i];
        const QPointF p2 = controls[i + 1];
        const QPointF p3 = controls[std::min(i + 2, segments)];
        // Mirror the missing neighbour at the ends so the curve leaves straight.
        const QPointF q0 = i == 0 ? p1 - (p2 - p1) : p0;
        const QPointF q3 = i + 1 == segments ? p2 + (p2 - p1) : p3;
        for (int k = 0; k < perSegment; ++k) {
            // u stops short of 1 because the next segment begins at that same point; the last
            // control is appended after the loop.
            const qreal u = qreal(k) / perSegment;
            points.append(catmullRom(q0, p1, p2, q3, u));
            rs.append(radii[i] + (radii[i + 1] - radii[i]) * u);
        }
    }
    points.append(controls.last());
    rs.append(radii.last());

    // Parameter t follows arc length so bands and markings keep their size when the tube bends.
    QVector<qreal> arc(points.size(), 0);
    for (int i = 1; i < points.size(); ++i) arc[i] = arc[i - 1] + QLineF(points[i - 1], points[i]).length();
    length_ = arc.last();
    for (int i = 0; i < points.size(); ++i) {
        Sample s;
        s.p = points[i];
        // The direction is taken across both neighbours, or one at the ends. Turning it gives the
        // side vector: for a tube running right, (1, 0) becomes (0, 1), which is downwards on the
        // canvas.
        const QPointF d = normalised(points[std::min<int>(i + 1, points.size() - 1)] - points[std::max(i - 1, 0)]);
        s.n = QPointF(-d.y(), d.x());
        s.r = rs[i];
        s.t = length_ > 0 ? arc[i] / length_ : 0;
        samples_.append(s);
    }
    build();
}

Tube::Sample Tube::sampleAt(qreal t) const {
    if (samples_.isEmpty()) return {};
    if (t <= 0) return samples_.first();
    if (t >= 1) return samples_.last();
    // The binary search relies on t never decreasing along the list, which holds because it is
    // accumulated length.
    auto it = std::lower_bound(samples_.begin(), samples_.end(), t,
                               [](const Sample& s, qreal value) { return s.t < value; });
    if (it == samples_.begin()) return *it;
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    const qreal span = b.t - a.t;
    const qreal u = span > 0 ? (t - a.t) / span : 0;
    Sample s;
    s.p = a.p + (b.p - a.p) * u;
    s.n = normalised(a.n + (b.n - a.n) * u);
    s.r = a.r + (b.r - a.r) * u;
    s.t = t;
    return s;
}

QPointF Tube::point(qreal t) const { return sampleAt(t).p; }
QPointF Tube::normal(qreal t) const { return sampleAt(t).n; }
qreal Tube::radius(qreal t) const { return sampleAt(t).r; }

QPointF Tube::tangent(qreal t) const {
    // Undoes the quarter turn that made the normal, so it points towards increasing t.
    const QPointF n = normal(t);
    return QPointF(n.y(), -n.x());
}

QPointF Tube::map(qreal t, qreal s) const {
    if (samples_.isEmpty()) return {};
    const qreal clamped = std::clamp<qreal>(t, 0, 1);
    const Sample base = sampleAt(clamped);
    QPointF p = base.p + base.n * (s * base.r);
    // The overshoot is scaled by the whole length: on a tube 200 long, t = 1.1 lands 20 units past
    // the end, and a negative t goes back from the start.
    if (t != clamped) p += tangent(clamped) * ((t - clamped) * length_);
    return p;
}

QPainterPath Tube::band(qreal t0, qreal t1) const {
    QPainterPath result;
    if (samples_.isEmpty() || t1 <= t0) return result;
    QVector<Sample> inside;
    // The exact cut positions are interpolated and the stored samples strictly between them added,
    // so a cut need not fall on a sample.
    inside.append(sampleAt(std::max<qreal>(t0, 0)));
    for (const Sample& s : samples_)
        if (s.t > t0 && s.t < t1) inside.append(s);
    inside.append(sampleAt(std::min<qreal>(t1, 1)));

    QPolygonF poly;
    for (const Sample& s : inside) poly << s.p + s.n * s.r;
    const int capSteps = 12;
    if (t1 >= 1) {
        const Sample& end = inside.last();
        const QPointF d(end.n.y(), -end.n.x());
        // The outline goes up the +n side, round the end and back down the -n side. The cap angle
        // skips 0 and 180 degrees because the two sides already supply those points.
        for (int k = 1; k < capSteps; ++k) {
            const qreal a = M_PI * k / capSteps;
            poly << end.p + end.n * (end.r * std::cos(a)) + d * (end.r * std::sin(a));
        }
    }
    for (auto it = inside.crbegin(); it != inside.crend(); ++it) poly << it->p - it->n * it->r;
    if (t0 <= 0) {
        const Sample& start = inside.first();
        const QPointF d(start.n.y(), -start.n.x());
        for (int k = 1; k < capSteps; ++k) {
            const qreal a = M_PI * k / capSteps;
            poly << start.p - start.n * (start.r * std::cos(a)) - d * (start.r * std::sin(a));
        }
    }
    result.addPolygon(poly);
    result.closeSubpath();
    // On a tight bend the outline can cross itself; winding fill keeps the overlap solid where the
    // odd-even rule would leave holes.
    result.setFillRule(Qt::WindingFill);
    return result;
}

void Tube::build() { path_ = band(0, 1); }

}  // namespace whiskerly
