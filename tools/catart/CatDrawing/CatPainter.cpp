/*
 * Paints one cat from a look (colours and markings) and a pose (positions, angles and expression).
 * The pose is first turned into tubes, leg-and-paw shapes and a head sphere, and Renderer then
 * paints these in a fixed order, since only that order decides what hides what. Outlines are laid
 * down as wide strokes before the fills that cover their inner halves, so joined parts read as one
 * silhouette. Markings are placed in tube or head coordinates and mostly clipped to their part, so
 * they follow the pose. Rendering to an image is a thin wrapper around painting on a caller's
 * painter, whose state is restored afterwards.
 */
#include "CatPainter.h"

#include "Tube.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {

using Part = CatLook::Part;

// The width left visible outside a shape; strokeOutline doubles it because half of each stroke
// ends up under the fill.
constexpr qreal kOutline = CatPainter::outlineWidth;
constexpr qreal kDetail = 4.2;   // width of lines drawn inside the cat
constexpr qreal kDeg = M_PI / 180.0;

qreal clamp01(qreal v) { return std::clamp<qreal>(v, 0, 1); }

// An invalid QColor, which is what a default-constructed one is, means that the look does not set
// this colour.
QColor orFur(const QColor& c, const QColor& fallback) { return c.isValid() ? c : fallback; }

// Linear in all four channels, alpha included: t = 0 gives a and t = 1 gives b. t is not clamped,
// so callers keep it within 0 to 1.
QColor mixColor(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Shade used for the legs on the far side of the body.
QColor far(const QColor& c) { return mixColor(c, QColor(40, 30, 40), 0.16); }

// Round joins keep sharp corners, such as the base of an ear, from growing spikes when stroked
// wide, and round caps soften the ends of open lines.
QPen outlinePen(const QColor& color, qreal width) { return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }


// A vector of almost no length gives +x instead of a division by zero, so callers always get a
// usable direction.
QPointF unit(const QPointF& v) {
    const qreal len = std::hypot(v.x(), v.y());
    return len > 1e-9 ? v / len : QPointF(1, 0);
}

// With y growing downward, positive degrees turn clockwise on screen: (1, 0) by 90 becomes (0, 1),
// which points down. QTransform::rotate turns the same way, so the two can be mixed.
QPointF rotated(const QPointF& v, qreal degrees) {
    const qreal a = degrees * kDeg;
    return {v.x() * std::cos(a) - v.y() * std::sin(a), v.x() * std::sin(a) + v.y() * std::cos(a)};
}

// The shoelace sum, where the modulo joins the last point back to the first. The sign gives the
// direction: (0,0), (1,0), (1,1) yields +0.5, and the same points reversed yield -0.5.
qreal signedArea(const QPolygonF& poly) {
    qreal a = 0;
    for (int i = 0; i < poly.size(); ++i) {
        const QPointF& p = poly[i];
        const QPointF& q = poly[(i + 1) % poly.size()];
        a += p.x() * q.y() - q.x() * p.y();
    }
    return a / 2;
}

// Shapes are kept as polygons of one orientation, so several of them in one path with the
// winding rule paint as their union without computing it.
QPolygonF oriented(QPolygonF poly) {
    if (signedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
    return poly;
}

// The first vertex is not repeated at the end, so whoever adds the polygon to a path has to close
// it. The 48 default steps place a vertex every 7.5 degrees of the parameter.
QPolygonF ellipsePolygon(const QPointF& c, qreal rx, qreal ry, qreal degrees = 0, int steps = 48) {
    QPolygonF poly;
    for (int i = 0; i < steps; ++i) {
        const qreal a = 2 * M_PI * i / steps;
        poly << c + rotated(QPointF(rx * std::cos(a), ry * std::sin(a)), degrees);
    }
    return oriented(poly);
}

// Parts running in opposite directions would cancel to winding zero and leave a hole where they
// overlap, hence the orienting. The path still contains each part's full contour, so stroking it
// also draws edges inside the union; such strokes must come before the fill that hides them.
QPainterPath unionOf(std::initializer_list<QPolygonF> parts) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QPolygonF& poly : parts) {
        path.addPolygon(oriented(poly));
        // addPolygon leaves the subpath open, and without closing it a stroke would miss the last
        // edge.
        path.closeSubpath();
    }
    return path;
}

// A closed blob through points, smoothed with quadratic curves between the midpoints.
QPainterPath smoothClosed(const QVector<QPointF>& pts) {
    QPainterPath path;
    const int n = int(pts.size());
    // Fewer than three points cannot enclose an area, so the result is an empty path that paints
    // nothing.
    if (n < 3) return path;
    // Starting midway between the last and first points lets the final curve end exactly where the
    // first began.
    path.moveTo((pts[n - 1] + pts[0]) / 2);
    // The points serve as control points, so the curve passes near them and not through them.
    // Neighbouring curves share a tangent at each midpoint, which keeps the outline free of kinks.
    for (int i = 0; i < n; ++i) path.quadTo(pts[i], (pts[i] + pts[(i + 1) % n]) / 2);
    path.closeSubpath();
    return path;
}

// A blob described in a part's own coordinates, mapped to the canvas by `map`.
template <typename Map>
QPainterPath blob(Map map, qreal cx, qreal cy, qreal w, qreal h, qreal wobble = 0.08, int seed = 0) {
    // w and h are full sizes in the map's own units, which differ by caller: tube coordinates for
    // torso, legs and tail, degrees for the head.
    QVector<QPointF> pts;
    const int steps = 18;
    for (int i = 0; i < steps; ++i) {
        const qreal a = 2 * M_PI * i / steps;
        // Two waves with three and five lobes vary the radius. At wobble 0.1 the factor stays
        // between 0.85 and 1.15. The seed only shifts their phases, with no randomness, so a
        // marking keeps its outline each time it is drawn.
        const qreal k = 1 + wobble * std::sin(3 * a + seed) + wobble * 0.5 * std::cos(5 * a + 2 * seed);
        pts.append(map(cx + w * 0.5 * k * std::cos(a), cy + h * 0.5 * k * std::sin(a)));
    }
    return smoothClosed(pts);
}

// The head as a sphere: features are placed by longitude and latitude and projected with the
// head's yaw, pitch and roll.
struct Head {
    // The centre is in canvas units and the angles below are in degrees. Yaw 0 faces the viewer
    // and positive yaw turns the face toward +x; positive pitch lowers it, and positive roll tilts
    // it clockwise.
    QPointF c;
    qreal r = 80, yaw = 45, roll = 0, pitch = 0;

    struct Projected {
        QPointF p;
        qreal z = 1;  // > 0 on the side facing the viewer
    };

    // Turns by pitch, then yaw, then roll. k scales the distance from the centre: above 1 floats
    // over the surface, as for the nose and ear tips, and below 1 sinks inside. With r = 80, yaw
    // 45 and no pitch or roll, longitude 0 and latitude 0 land 56.6 units to the right with z
    // about 0.71.
    Projected project(qreal lon, qreal lat, qreal k = 1) const {
        const qreal x = std::cos(lat * kDeg) * std::sin(lon * kDeg);
        const qreal y = std::sin(lat * kDeg);
        const qreal z = std::cos(lat * kDeg) * std::cos(lon * kDeg);
        const qreal ph = pitch * kDeg;
        const qreal y1 = y * std::cos(ph) - z * std::sin(ph);
        const qreal z1 = y * std::sin(ph) + z * std::cos(ph);
        const qreal yw = yaw * kDeg;
        const qreal sx = x * std::cos(yw) + z1 * std::sin(yw);
        const qreal sz = -x * std::sin(yw) + z1 * std::cos(yw);
        // Latitude grows upward but canvas y grows downward, hence the minus. Roll acts in the
        // screen plane, so it leaves the depth value unchanged.
        const QPointF local = rotated(QPointF(sx * k * r, -y1 * k * r), roll);
        return {c + local, sz};
    }
    QPointF at(qreal lon, qreal lat, qreal k = 1) const { return project(lon, lat, k).p; }
    // Screen direction of the face's own "right" and "down", for drawing features.
    QPointF down() const { return rotated(QPointF(0, 1), roll); }
    QPointF right() const { return rotated(QPointF(1, 0), roll); }
    // A feature squeezed as it turns away from the viewer.
    static qreal squeeze(qreal z) { return std::pow(std::max<qreal>(z, 0.02), 0.75); }
};

// All leg arrays share one index order: 0 near front, 1 near hind, 2 far front, 3 far hind. The
// bare tubes position markings, while the joined shapes are what gets outlined and filled.
struct Geometry {
    Tube torso;
    std::array<Tube, 4> legs;
    std::array<QPainterPath, 4> paws;
    std::array<QPainterPath, 4> legShapes;  // leg and paw together
    Tube tail;
    Head head;
};

// Solves a two-bone leg: the root rides on the torso, the paw is fixed by the pose, and the middle
// joint is found from the two bone lengths. Moving the body therefore bends the legs without
// sliding the paws.
Tube legTube(const Tube& torso, const CatPose::Leg& leg, bool front) {
    const QPointF root = torso.map(leg.rootT, leg.rootS);
    const qreal l1 = (front ? CatPainter::frontUpper : CatPainter::hindUpper) * leg.stretch;
    const qreal l2 = (front ? CatPainter::frontLower : CatPainter::hindLower) * leg.stretch;
    const QPointF to = leg.paw - root;
    const qreal d = std::hypot(to.x(), to.y());
    const QPointF u = unit(to);
    QPointF joint;
    // At or nearly at full reach the leg is straight and the joint splits the line in the ratio of
    // the bones. The paw wins over bone length: bones of 60 and 40 with the paw 110 away put the
    // joint at 66.
    if (d >= l1 + l2 - 0.5) {
        joint = root + u * (d * l1 / (l1 + l2));
    } else {
        // No triangle exists when the paw is closer than the difference of the bones, so the
        // distance is raised just past it. Bones of 60 and 40 with d = 10 use 21, giving an angle
        // of about 14 degrees at the root. The clamp keeps rounding from pushing acos out of its
        // domain.
        const qreal dd = std::max(d, std::abs(l1 - l2) + 1);
        const qreal cosA = std::clamp((l1 * l1 + dd * dd - l2 * l2) / (2 * l1 * dd), -1.0, 1.0);
        // Rotating the bone direction by -a turns it toward the cat's front (it faces +x).
        const qreal a = std::acos(cosA) / kDeg;
        joint = root + rotated(u, leg.jointForward >= 0 ? -a : a) * l1;
    }
    // Radii at the root, middle joint and ankle; the wide first hind value forms the thigh.
    const QVector<qreal> radii = front ? QVector<qreal>{17, 15, 11} : QVector<qreal>{31, 17, 11};
    // A folded leg rests its middle joint on the ground (the hock of a sitting cat).
    const qreal floor = CatPainter::groundY - CatPainter::outlineWidth;
    // A smaller y is higher, so min lifts the joint until its radius just rests on the floor. This
    // happens after the bone solution, so a lifted joint no longer keeps the exact bone lengths.
    joint.setY(std::min(joint.y(), floor - radii[1]));
    return Tube({root, joint, leg.paw}, radii, 24);
}

QPainterPath pawPath(const CatPose::Leg& leg, bool front) {
    QPainterPath path;
    // decorateLeg uses the same 18 and 19 to place the toe lines, so the two places must change
    // together.
    const qreal rx = front ? 18 : 19;
    const qreal ry = CatPainter::pawHalfHeight;
    // Toes point forward: the paw sits a little ahead of the ankle.
    const QPointF c = leg.paw + rotated(QPointF(rx * 0.28, 0), leg.pawTilt);
    path.addPolygon(ellipsePolygon(c, rx, ry, leg.pawTilt, 32));
    path.closeSubpath();
    return path;
}

// The torso is built first because the leg roots and the tail root are mapped onto it.
Geometry buildGeometry(const CatPose& pose) {
    Geometry g;
    g.torso = Tube({pose.hip, pose.mid, pose.chest}, {pose.rHip, pose.rMid, pose.rChest}, 30);
    for (int i = 0; i < 4; ++i) {
        const bool front = i == 0 || i == 2;
        g.legs[i] = legTube(g.torso, pose.legs[i], front);
        g.paws[i] = pawPath(pose.legs[i], front);
        // unionOf needs polygons whose direction it can measure, so the curved tube and paw are
        // flattened first.
        g.legShapes[i] = unionOf({g.legs[i].path().toFillPolygon(), g.paws[i].toFillPolygon()});
    }
    // Tail angles are absolute canvas directions, not bends relative to the previous segment: 0
    // points toward +x and 90 points down. Each segment is 7% thinner than the last, so after six
    // the radius has gone from 15 to about 9.7.
    QVector<QPointF> pts{g.torso.map(pose.tailRootT, pose.tailRootS)};
    QVector<qreal> radii{15};
    qreal r = 15;
    for (qreal a : pose.tailAngles) {
        pts.append(pts.last() + QPointF(std::cos(a * kDeg), std::sin(a * kDeg)) * pose.tailSegment);
        r *= 0.93;
        radii.append(r);
    }
    // A tail that reaches the ground lies on it rather than sinking through.
    const qreal floor = CatPainter::groundY - CatPainter::outlineWidth;
    // Clamping runs after the whole chain is laid out, so a point's horizontal position does not
    // depend on earlier points being lifted. Parts that would sink flatten along the ground, and
    // each point is kept up by its own radius.
    for (int i = 0; i < pts.size(); ++i) pts[i].setY(std::min(pts[i].y(), floor - radii[i] - 1));
    g.tail = Tube(pts, radii, 40);
    g.head.c = pose.head;
    g.head.r = pose.headR;
    g.head.yaw = pose.yaw;
    g.head.roll = pose.roll;
    g.head.pitch = pose.pitch;
    return g;
}

// Fills a path with the fur colour, lighter on top and darker below.
void fillFur(QPainter& p, const QPainterPath& path, const QColor& fur) {
    // The gradient spans this path's own bounding box and stays vertical on the canvas, so a small
    // part runs through the full light-to-dark range just as the torso does.
    const QRectF b = path.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0, mixColor(fur, QColor(255, 255, 255), 0.07));
    g.setColorAt(1, mixColor(fur, QColor(30, 20, 30), 0.07));
    p.fillPath(path, g);
}

void strokeOutline(QPainter& p, const QPainterPath& path, const QColor& outline) {
    // A stroke is centred on the edge. Doubling the width leaves kOutline outside once the fill
    // has covered the inner half.
    p.strokePath(path, outlinePen(outline, kOutline * 2));
}

// Soft-edged colour: the same shape drawn a few times, growing and fading.
void softFill(QPainter& p, const QPainterPath& path, const QColor& color, qreal spread) {
    // One wide stroke at 35% of the colour's own opacity forms the rim, and the full fill goes
    // over it. The rim reaches 1.5 times spread beyond the edge, so spread 1.2 gives 1.8 units;
    // callers that must not spill set a clip first.
    QColor c = color;
    c.setAlphaF(float(color.alphaF() * 0.35));
    p.strokePath(path, QPen(c, spread * 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, color);
}

// Holds references to the painter, look and pose, so all three must outlive it. The geometry is
// computed once at construction, and later changes to the pose would not reach it.
class Renderer {
public:
    Renderer(QPainter& p, const CatLook& look, const CatPose& pose) : p_(p), look_(look), pose_(pose), g_(buildGeometry(pose)) {}

    // The bowl's inside goes first and its front wall last, so a lowered head appears between
    // them. A paw held over the head is skipped by drawBody and painted here after the head
    // instead.
    void draw() {
        p_.save();
        p_.setRenderHint(QPainter::Antialiasing, true);
        p_.translate(pose_.offsetX, pose_.offsetY);
        if (pose_.bowl) drawBowlBack();
        drawFarLegs();
        if (!pose_.tailFront) drawTail();
        drawBody();
        if (pose_.tailFront) drawTail();
        drawHead();
        if (pose_.pawOverHead) {
            strokeOutline(p_, g_.legShapes[0], look_.outline);
            fillFur(p_, g_.legShapes[0], look_.fur);
            decorateLeg(0, false);
        }
        if (pose_.bowl) drawBowlFront();
        p_.restore();
    }

private:
    // The near ear tries its own colour, then the shared ear colour, then the fur. The far ear
    // ignores the near ear's colour, which is how a look can have one odd ear.
    QColor furOf(Part part) const {
        switch (part) {
        case Part::tail: return orFur(look_.tail, look_.fur);
        case Part::nearEar: return orFur(look_.nearEarFur, orFur(look_.earFur, look_.fur));
        case Part::farEar: return orFur(look_.earFur, look_.fur);
        default: return look_.fur;
        }
    }

    void drawPatches(Part part, const Tube& tube, bool farSide = false) {
        // Patches are painted in list order, so later ones cover earlier ones. Nothing here clips;
        // the caller must already have clipped to the part.
        for (const auto& patch : look_.patches) {
            if (patch.part != part) continue;
            const auto map = [&](qreal x, qreal y) { return tube.map(x, y); };
            QColor c = farSide ? far(patch.color) : patch.color;
            // The seed comes from the patch position, so patches at x = 0.2 and x = 0.5 get seeds
            // 2 and 5 and differ in outline.
            softFill(p_, blob(map, patch.x, patch.y, patch.w, patch.h, 0.1, int(patch.x * 10)), c, 1.2);
        }
    }

    // Colour bands along a leg: points, socks and tabby bands.
    void decorateLeg(int i, bool farSide) {
        // Layers go patches, stripes, points, socks, and each covers the ones before it. Far legs
        // pass every colour through the same darkening, so markings stay in step with the shaded
        // fur.
        const Tube& leg = g_.legs[i];
        const QPainterPath& paw = g_.paws[i];
        const QPainterPath& shape = g_.legShapes[i];
        p_.save();
        p_.setClipPath(shape);
        const Part part = i == 0 ? Part::nearFront : i == 1 ? Part::nearHind : i == 2 ? Part::farFront : Part::farHind;
        drawPatches(part, leg, farSide);
        auto tone = [&](QColor c) { return farSide ? far(c) : c; };
        if (look_.stripes.isValid()) {
            for (qreal t : {0.3, 0.5, 0.68}) p_.fillPath(leg.band(t, t + 0.07), tone(look_.stripes));
        }
        if (look_.points.isValid()) {
            // The start colour is the point colour with alpha zero, so only opacity changes down
            // the leg. Gradients hold their end colours, which leaves the leg clear above 0.25 and
            // fully coloured from 0.7 through the paw.
            QLinearGradient grad(leg.point(0.25), leg.point(0.7));
            QColor clear = tone(look_.points);
            clear.setAlpha(0);
            grad.setColorAt(0, clear);
            grad.setColorAt(1, tone(look_.points));
            p_.fillPath(shape, grad);
        }
        if (look_.socks.isValid()) {
            // The band covers the leg tube only, so the paw needs a fill of its own.
            p_.fillPath(leg.band(0.8, 1.0), tone(look_.socks));
            p_.fillPath(paw, tone(look_.socks));
        }
        p_.restore();
        // Toes on the near paws.
        if (!farSide && pose_.legs[i].pawTilt < 40) {
            const CatPose::Leg& l = pose_.legs[i];
            const qreal rx = (i == 0 || i == 2) ? 18 : 19;
            QTransform t;
            t.translate(l.paw.x(), l.paw.y());
            t.rotate(l.pawTilt);
            p_.setPen(outlinePen(look_.outline, 2.6));
            // Distances are measured from the ankle along the paw. On a front paw the lines start
            // 9.9 and 17.1 units ahead, while the paw's tip is about 23 units ahead, so both fall
            // on the toes.
            for (qreal dx : {0.55, 0.95}) {
                const QPointF a = t.map(QPointF(rx * dx, CatPainter::pawHalfHeight * 0.95));
                const QPointF b = t.map(QPointF(rx * dx - 1.5, CatPainter::pawHalfHeight * 0.25));
                p_.drawLine(a, b);
            }
        }
    }

    void drawFarLegs() {
        // Both outlines come before either fill, so where the two legs overlap no line is left
        // across the front one. The hind leg goes first and ends up behind.
        for (int i : {3, 2}) strokeOutline(p_, g_.legShapes[i], look_.outline);
        for (int i : {3, 2}) {
            const QPainterPath shape = g_.legShapes[i];
            p_.fillPath(shape, far(look_.fur));
            decorateLeg(i, true);
        }
    }

    void drawTail() {
        const QPainterPath path = g_.tail.path();
        strokeOutline(p_, path, look_.outline);
        const QColor base = furOf(Part::tail);
        // A tail behind the body is darkened slightly to set it back, while one in front keeps its
        // full colour.
        fillFur(p_, path, pose_.tailFront ? base : mixColor(base, QColor(40, 30, 40), 0.06));
        p_.save();
        p_.setClipPath(path);
        drawPatches(Part::tail, g_.tail);
        if (look_.stripes.isValid())
            for (qreal t : {0.16, 0.34, 0.52, 0.7}) p_.fillPath(g_.tail.band(t, t + 0.085), look_.stripes);
        if (look_.points.isValid()) {
            QLinearGradient grad(g_.tail.point(0), g_.tail.point(0.35));
            QColor clear = look_.points;
            clear.setAlpha(0);
            grad.setColorAt(0, clear);
            grad.setColorAt(1, look_.points);
            p_.fillPath(path, grad);
        }
        // The tip comes last, so it stays visible over stripes and points.
        if (look_.tailTip.isValid()) p_.fillPath(g_.tail.band(0.82, 1.0), look_.tailTip);
        p_.restore();
    }

    void drawBody() {
        const QPainterPath torso = g_.torso.path();
        // The torso and both near legs are outlined before anything is filled. The fills then hide
        // the strokes where the shapes meet, leaving no line between body and leg.
        strokeOutline(p_, torso, look_.outline);
        for (int i : {1, 0}) strokeOutline(p_, g_.legShapes[i], look_.outline);
        // Legs come out from under the torso unless the pose lifts them in front of it.
        auto drawLeg = [&](int i) {
            const QPainterPath shape = g_.legShapes[i];
            // The torso fill has already covered this leg's first outline, so a leg in front of
            // the body needs a second one.
            if (overTorso(i)) strokeOutline(p_, shape, look_.outline);
            fillFur(p_, shape, look_.fur);
            decorateLeg(i, false);
        };
        // Hind before front, so that the front leg lies on top where they cross.
        for (int i : {1, 0})
            if (!overTorso(i) && !(i == 0 && pose_.pawOverHead)) drawLeg(i);
        fillFur(p_, torso, look_.fur);
        decorateTorso(torso);
        // From here the order is lifted hind leg, haunch, lifted front leg, which keeps the front
        // leg above the folded thigh.
        if (overTorso(1)) drawLeg(1);
        if (pose_.haunch > 0.01) drawHaunch();
        if (overTorso(0) && !pose_.pawOverHead) drawLeg(0);
        // A haunch has its own thigh line, so the curve below is only for poses without one.
        if (pose_.haunch > 0.01) return;
        // The near thigh's curve, so the hind leg reads as a haunch.
        const Tube& hind = g_.legs[1];
        QPainterPath haunch;
        const QPointF a = hind.map(0.05, -1.0);
        const QPointF b = hind.map(0.35, 0.95);
        const QPointF ctl = hind.map(-0.12, 0.9);
        haunch.moveTo(a);
        haunch.quadTo(ctl, b);
        p_.save();
        // Clipping to the torso keeps the curve to the area where the leg merges with the body;
        // below that the leg has its own outline.
        p_.setClipPath(torso);
        p_.strokePath(haunch, outlinePen(mixColor(detail(), look_.fur, 0.35), kDetail * 0.8));
        p_.restore();
    }

    // The folded thigh of a sitting cat: an oval over the hip, under the front leg.
    void drawHaunch() {
        const Tube& t = g_.torso;
        // The oval sits 16% of the way along the torso and turns with the spine's direction there.
        const QPointF c = t.map(0.16, 0.12);
        const QPointF d = t.tangent(0.16);
        const qreal angle = std::atan2(d.y(), d.x()) / kDeg;
        QPainterPath e;
        // The oval grows as the cat folds down: with rHip = 50, haunch 1 gives radii 47.5 and 40,
        // while values near 0 give about 27.5 and 25.
        e.addEllipse(QPointF(0, 0), pose_.rHip * (0.55 + 0.4 * pose_.haunch), pose_.rHip * (0.5 + 0.3 * pose_.haunch));
        QTransform tr;
        tr.translate(c.x(), c.y());
        tr.rotate(angle);
        const QPainterPath shape = tr.map(e);
        // The thigh stays inside the body's outline.
        p_.save();
        p_.setClipPath(t.path());
        // Stroked before the fill, so only the outer half of the line remains around the thigh.
        p_.strokePath(shape, outlinePen(mixColor(detail(), look_.fur, 0.2), kDetail));
        fillFur(p_, shape, look_.fur);
        // Intersecting keeps the body clip as well. Replacing it would let markings show where the
        // oval extends past the body.
        p_.setClipPath(shape, Qt::IntersectClip);
        // These use the hind leg's own tube, so a patch on the thigh lines up with the same patch
        // on the leg painted beneath.
        drawPatches(Part::nearHind, g_.legs[1]);
        if (look_.stripes.isValid()) {
            // Wedges in the oval's own coordinates, starting at its upper side and narrowing from
            // radius 9 to 3 toward the middle.
            for (qreal a : {-0.35, 0.0, 0.35}) {
                const QPointF s0 = tr.map(QPointF(pose_.rHip * a - 10, -pose_.rHip));
                const QPointF s1 = tr.map(QPointF(pose_.rHip * a + 4, -pose_.rHip * 0.1));
                Tube band({s0, s1}, {9, 3}, 6);
                p_.fillPath(band.path(), look_.stripes);
            }
        }
        p_.restore();
    }

    // Lines drawn on the fur itself: closed eyes, brows, folds, whiskers.
    QColor detail() const { return orFur(look_.detail, look_.outline); }

    // Meaningful for the near legs only: 0 is the front one, and any other index answers for the
    // hind one.
    bool overTorso(int i) const { return i == 0 ? pose_.nearFrontOver : pose_.nearHindOver; }

    void decorateTorso(const QPainterPath& torso) {
        const Tube& t = g_.torso;
        p_.save();
        p_.setClipPath(torso);
        const auto map = [&](qreal x, qreal y) { return t.map(x, y); };
        // A belly of the fur's colour is skipped, because a flat fill would still show against the
        // shaded fur.
        if (look_.belly.isValid() && look_.belly != look_.fur) {
            QVector<QPointF> pts;
            for (int i = 0; i <= 20; ++i) {
                // The upper edge runs from -0.4 to 1.4, past both ends of the torso, so the belly
                // also covers the rounded ends. The sine keeps the edge from looking ruled.
                const qreal x = -0.4 + 1.8 * i / 20.0;
                pts.append(map(x, 0.5 + 0.06 * std::sin(i * 1.3)));
            }
            // The lower corners lie well outside the body, and the clip trims them to its outline.
            pts.append(map(1.4, 1.6));
            pts.append(map(-0.4, 1.6));
            QPainterPath belly;
            belly.addPolygon(QPolygonF(pts));
            softFill(p_, belly, look_.belly, 1.5);
            // The chest bib rises to the chin.
            softFill(p_, blob(map, 1.02, 0.15, 0.5, 1.3, 0.05), look_.belly, 1.5);
        }
        drawPatches(Part::torso, t);
        if (look_.stripes.isValid()) {
            // Each stripe starts above the back, where the clip cuts it off, and narrows to a
            // point at 0.3 across, slightly toward the hip.
            for (qreal x : {0.02, 0.2, 0.38, 0.56, 0.74}) {
                QPainterPath s;
                const qreal w = 0.055;
                s.moveTo(map(x - w, -1.3));
                s.lineTo(map(x + w, -1.3));
                s.quadTo(map(x + w * 0.6, -0.4), map(x - 0.03, 0.3));
                s.quadTo(map(x - w * 0.9, -0.45), map(x - w, -1.3));
                p_.fillPath(s, look_.stripes);
            }
        }
        if (look_.heart) {
            const QPointF c = map(0.45, 0.05);
            const qreal s = pose_.rMid * 0.42;
            QPainterPath h;
            h.moveTo(c + QPointF(0, s * 0.95));
            h.cubicTo(c + QPointF(-s * 1.2, s * 0.2), c + QPointF(-s * 0.9, -s * 0.85), c + QPointF(0, -s * 0.35));
            h.cubicTo(c + QPointF(s * 0.9, -s * 0.85), c + QPointF(s * 1.2, s * 0.2), c + QPointF(0, s * 0.95));
            // Moving to the centre, turning and moving back tilts the heart in place; a bare
            // rotation would swing it around the canvas origin.
            QTransform tr;
            tr.translate(c.x(), c.y());
            tr.rotate(-8);
            tr.translate(-c.x(), -c.y());
            softFill(p_, tr.map(h), look_.belly, 1.0);
        }
        p_.restore();
    }

    // ----- head -----

    struct Ear {
        QPainterPath shape;
        QPainterPath inner;
        bool showsInner = false;
    };

    // Side -1 is the near ear and 1 the far ear. The base corners and tip come from the head
    // sphere, so ears follow yaw, pitch and roll without separate handling.
    Ear ear(int side) const {
        const Head& h = g_.head;
        const qreal flat = pose_.earFlat;
        const qreal s = side;
        // Base front, tip and base back, as points on and above the head.
        const auto b0 = h.project(s * 22, 50, 0.97);
        const auto b1 = h.project(s * 74, 28, 0.97);
        // The tip stands 1.58 head radii from the centre, and 1.46 when fully flattened.
        auto tip = h.project(s * 50, 70, 1.58 - 0.12 * flat);
        const QPointF base = (b0.p + b1.p) / 2;
        QPointF tp = tip.p;
        // Flattened ears swing out to the sides; the near ear can twitch.
        const qreal swing = s * 80 * flat + (side < 0 ? pose_.earTwitch : 0);
        tp = base + rotated(tp - base, swing);
        Ear e;
        const QPointF mid = (b0.p + b1.p) / 2;
        // Rounded triangle: the corners are cut with curves.
        auto roundTri = [](QPointF a, QPointF t, QPointF b, qreal round) {
            QPainterPath path;
            // With round at 0.16 each side is one curve, bowed outward by 6% of the base, that
            // ends 84% of the way up. The curve between the sides uses the tip as its control
            // point, so the point itself is rounded off.
            const QPointF at = a + (t - a) * (1 - round);
            const QPointF ta = t + (a - t) * round;
            const QPointF tb = t + (b - t) * round;
            const QPointF bt = b + (t - b) * (1 - round);
            path.moveTo(a);
            path.quadTo((a + at) / 2 + (a - b) * 0.06, at);
            path.lineTo(ta);
            path.quadTo(t, tb);
            path.lineTo(bt);
            path.quadTo((b + bt) / 2 + (b - a) * 0.06, b);
            path.closeSubpath();
            return path;
        };
        const QPointF dropped = h.c + (mid - h.c) * 0.82;  // bases sink into the head
        // Only the base corners move inward. The head is filled after the ears and hides them, so
        // no gap shows between ear and skull.
        e.shape = roundTri(b0.p + (dropped - mid), tp, b1.p + (dropped - mid), 0.16);
        const QPointF ci = (b0.p + b1.p + tp) / 3;
        auto shrink = [&](QPointF q, qreal f) { return ci + (q - ci) * f; };
        // The inner shape is the outer triangle shrunk to about 60% around its centroid, then
        // nudged toward the base.
        e.inner = roundTri(shrink(b0.p, 0.62) + (mid - ci) * 0.12, shrink(tp, 0.6), shrink(b1.p, 0.62) + (mid - ci) * 0.12, 0.2);
        // The inner ear shows when the ear's opening faces the viewer.
        const auto facing = h.project(s * 40, 40, 1.0);
        // With no pitch, the far ear's test point has z of about 0.07 at yaw 45 and still shows
        // its inside, but about -0.13 at yaw 60 and does not.
        e.showsInner = facing.z > -0.05;
        return e;
    }

    QPainterPath headShape() const {
        const Head& h = g_.head;
        // Cheeks widen the lower face, the muzzle pokes out in profile.
        const auto muzzle = h.project(0, -24, 0.8);
        const auto cheekL = h.project(-62, -26, 0.72);
        const auto cheekR = h.project(62, -26, 0.72);
        return unionOf({ellipsePolygon(h.c, h.r * 1.04, h.r * 0.93, h.roll, 64),
                        ellipsePolygon(muzzle.p, h.r * 0.36, h.r * 0.3, h.roll, 32),
                        ellipsePolygon(cheekL.p, h.r * 0.42, h.r * 0.36, h.roll, 32),
                        ellipsePolygon(cheekR.p, h.r * 0.42, h.r * 0.36, h.roll, 32)});
    }

    // Every outline is stroked before any fill, so the ears and scruff grow out of the head
    // without a line at the base. Markings are clipped to the head, but the face is drawn after
    // the clip is dropped because whiskers reach beyond it.
    void drawHead() {
        const Head& h = g_.head;
        const Ear nearEar = ear(-1);
        const Ear farEar = ear(1);
        const QPainterPath head = headShape();
        QPainterPath scruff;
        if (pose_.scruff) {
            // A fold of neck skin pinched upward behind the head: the cat is held by it.
            auto at = [&](qreal x, qreal y) { return h.c + rotated(QPointF(x, y) * h.r, h.roll); };
            // Coordinates are in head radii and follow roll but not yaw. The lower ends lie where
            // the head fill will cover them.
            scruff.moveTo(at(-0.55, -0.7));
            scruff.cubicTo(at(-0.5, -1.0), at(-0.36, -1.22), at(-0.22, -1.3));
            scruff.cubicTo(at(-0.12, -1.22), at(-0.02, -1.0), at(0.06, -0.8));
            scruff.closeSubpath();
        }
        strokeOutline(p_, farEar.shape, look_.outline);
        strokeOutline(p_, nearEar.shape, look_.outline);
        if (!scruff.isEmpty()) strokeOutline(p_, scruff, look_.outline);
        strokeOutline(p_, head, look_.outline);
        drawEar(farEar, Part::farEar);
        drawEar(nearEar, Part::nearEar);
        if (!scruff.isEmpty()) {
            fillFur(p_, scruff, look_.fur);
            // Creases of the pinched skin.
            auto at = [&](qreal x, qreal y) { return h.c + rotated(QPointF(x, y) * h.r, h.roll); };
            QPainterPath creases;
            creases.moveTo(at(-0.38, -0.95));
            creases.quadTo(at(-0.3, -1.08), at(-0.24, -1.2));
            creases.moveTo(at(-0.16, -0.95));
            creases.quadTo(at(-0.18, -1.06), at(-0.2, -1.16));
            p_.strokePath(creases, outlinePen(mixColor(detail(), look_.fur, 0.3), kDetail * 0.7));
        }
        fillFur(p_, head, look_.fur);
        p_.save();
        p_.setClipPath(head);
        decorateHead();
        p_.restore();
        drawFace();
    }

    void drawEar(const Ear& e, Part part) {
        QColor c = furOf(part);
        // Point colour overrides both ear colours, including an odd near ear.
        if (look_.points.isValid()) c = look_.points;
        if (part == Part::farEar) c = mixColor(c, QColor(40, 30, 40), 0.1);
        fillFur(p_, e.shape, c);
        if (e.showsInner) {
            p_.save();
            p_.setClipPath(e.shape);
            softFill(p_, e.inner, look_.innerEar, 1.0);
            p_.restore();
        }
    }

    QPainterPath headBlob(qreal lon, qreal lat, qreal w, qreal h, qreal wobble = 0.06) const {
        const Head& hd = g_.head;
        // Points on the far side are pressed onto the rim so the blob folds around the head.
        const auto map = [&](qreal x, qreal y) {
            // Latitude stops just short of the poles, since going past one would bring the point
            // down on the opposite side of the head.
            auto pr = hd.project(x, std::clamp<qreal>(y, -89, 89), 1.0);
            if (pr.z < 0) {
                const QPointF d = pr.p - hd.c;
                const qreal len = std::hypot(d.x(), d.y());
                // A hidden point keeps its direction but moves out to at least 1.02 radii. Without
                // this it would fold back inside the outline and dent the visible part. The length
                // test avoids dividing by zero at the exact centre.
                if (len > 1e-6) pr.p = hd.c + d / len * std::max(len, hd.r * 1.02);
            }
            return pr.p;
        };
        return blob(map, lon, lat, w, h, wobble, int(lon));
    }

    // Painted from the bottom up: muzzle, patches, mask, stripes, blush. drawHead has set the clip
    // and restores the painter afterwards, so the brush and pen set for the blush do not leak out.
    void decorateHead() {
        const Head& h = g_.head;
        // The pale muzzle is left out for pointed coats, whose dark mask covers the same area.
        if (look_.belly.isValid() && look_.belly != look_.fur && !look_.points.isValid())
            softFill(p_, headBlob(0, -30, 64, 40, 0.04), look_.belly, 1.5);
        for (const auto& patch : look_.patches)
            if (patch.part == Part::head) softFill(p_, headBlob(patch.x, patch.y, patch.w, patch.h, 0.1), patch.color, 1.2);
        if (look_.points.isValid()) {
            // The darker mask of a colour-point coat, fading out toward the cheeks and forehead.
            const QPointF centre = h.at(0, -8, 1.0);
            QRadialGradient g(centre, h.r * 0.78);
            QColor clear = look_.points;
            clear.setAlpha(0);
            QColor soft = look_.points;
            soft.setAlphaF(0.75f);
            g.setColorAt(0, look_.points);
            g.setColorAt(0.3, look_.points);
            g.setColorAt(0.62, soft);
            g.setColorAt(1, clear);
            p_.fillPath(headBlob(0, -8, 140, 104, 0.02), g);
        }
        if (look_.stripes.isValid()) {
            const QColor s = look_.stripes;
            auto stroke = [&](qreal lon0, qreal lat0, qreal lon1, qreal lat1, qreal w) {
                const auto a = h.project(lon0, lat0);
                const auto b = h.project(lon1, lat1);
                // Only a stripe with both ends turned away is dropped; one that starts behind the
                // rim is still drawn and runs up to the edge.
                if (a.z < -0.1 && b.z < -0.1) return;
                // Adding 0.3 keeps stripes at the rim from vanishing: at z = 0 the width factor is
                // still about 0.4. Each stripe then tapers to a radius of 1 at its second end.
                const qreal wa = w * h.r * Head::squeeze(a.z + 0.3);
                Tube t({a.p, (a.p + b.p) / 2, b.p}, {wa, wa * 0.7, 1.0}, 10);
                p_.fillPath(t.path(), s);
            };
            stroke(0, 84, 0, 44, 0.05);
            stroke(-16, 80, -12, 46, 0.045);
            stroke(16, 80, 12, 46, 0.045);
            for (int side : {-1, 1}) {
                stroke(side * 88, 2, side * 62, -4, 0.045);
                stroke(side * 90, -16, side * 66, -18, 0.04);
                stroke(side * 70, 56, side * 52, 38, 0.035);
            }
        }
        if (pose_.blush > 0) {
            for (int side : {-1, 1}) {
                const auto c = h.project(side * 44, -20, 1.0);
                // A cheek at or past the rim gets no blush, so in a turned head only the near one
                // may be coloured.
                if (c.z <= 0.05) continue;
                QColor b = look_.blush;
                // Replaces any alpha in the look's blush colour, with 0.55 as the strongest value.
                b.setAlphaF(float(0.55 * clamp01(pose_.blush)));
                QRadialGradient g(c.p, h.r * 0.16);
                g.setColorAt(0, b);
                QColor clear = b;
                clear.setAlpha(0);
                g.setColorAt(1, clear);
                p_.setBrush(g);
                p_.setPen(Qt::NoPen);
                p_.drawEllipse(c.p, h.r * 0.2 * Head::squeeze(c.z), h.r * 0.13);
            }
        }
    }

    // Works in the eye's own frame, centred and upright, and maps each shape through t. Side -1 is
    // the near eye and 1 the far one.
    void drawEye(int side) {
        const Head& h = g_.head;
        const auto c = h.project(side * 31, 6, 1.0);
        // With no pitch, the far eye disappears at a yaw of about 54 degrees.
        if (c.z <= 0.08) return;
        const qreal sq = Head::squeeze(c.z);
        const qreal rx = h.r * 0.17 * sq;
        const qreal ry = h.r * 0.21;
        // Eyes tilt a little: outer corners up.
        const qreal tilt = h.roll + side * -6 * (pose_.yaw < 30 ? 1 : 0.5);
        QTransform t;
        t.translate(c.p.x(), c.p.y());
        t.rotate(tilt);
        const QColor line = look_.outline;
        const qreal open = clamp01(pose_.eyeOpen);
        // An eye less than 12% open is drawn as a closed one, a single arc. Happy eyes arch
        // upward, and closed ones sag.
        if (pose_.eyes == CatPose::Eyes::closed || pose_.eyes == CatPose::Eyes::happy || open < 0.12) {
            QPainterPath arc;
            const bool happy = pose_.eyes == CatPose::Eyes::happy;
            arc.moveTo(t.map(QPointF(-rx * 1.05, happy ? ry * 0.25 : 0)));
            arc.quadTo(t.map(QPointF(0, happy ? -ry * 0.75 : ry * 0.55)), t.map(QPointF(rx * 1.05, happy ? ry * 0.25 : 0)));
            p_.strokePath(arc, outlinePen(detail(), kDetail));
            return;
        }
        QPainterPath eye;
        eye.addEllipse(QPointF(0, 0), rx, ry);
        eye = t.map(eye);
        // The upper lid comes down as the eye closes; the sad eye droops at the outer corner.
        QPainterPath lid;
        // The lid edge runs from the top of the eye at open = 1 to the bottom at 0; at 0.5 it
        // crosses the centre.
        const qreal lidY = -ry + 2 * ry * (1 - open);
        const bool sad = pose_.eyes == CatPose::Eyes::sad;
        const qreal outer = side;
        QPainterPath visible = eye;
        // A sad eye needs the lid even when fully open, because its slant is what shapes the
        // expression.
        if (open < 0.999 || sad) {
            QPainterPath cover;
            const qreal inY = lidY - (sad ? ry * 0.1 : 0);
            const qreal outY = lidY + (sad ? ry * 0.55 : 0);
            cover.moveTo(t.map(QPointF(-rx * 2, -ry * 2)));
            cover.lineTo(t.map(QPointF(rx * 2, -ry * 2)));
            // The outer corner is on the right for side 1 and on the left for side -1, so the
            // lowered end of the lid swaps sides.
            cover.lineTo(t.map(QPointF(rx * 2, outer > 0 ? outY : inY)));
            cover.lineTo(t.map(QPointF(-rx * 2, outer > 0 ? inY : outY)));
            cover.closeSubpath();
            // Real path operations are needed here, since the remaining shape is both the clip for
            // the iris and the line stroked around the eye.
            visible = eye.subtracted(cover);
            lid = eye.intersected(cover);
        }
        QRadialGradient iris(t.map(QPointF(0, ry * 0.2)), ry * 1.1);
        iris.setColorAt(0, look_.iris.lighter(135));
        iris.setColorAt(1, look_.iris.darker(110));
        p_.save();
        p_.setClipPath(visible);
        p_.fillPath(eye, iris);
        // The gaze adds a share of the head's turn: at yaw 45 the pupil moves by an eighth of rx
        // even when the pose looks straight ahead.
        const QPointF lookShift(pose_.look.x() * rx * 0.35 + (pose_.yaw / 90.0) * rx * 0.25, pose_.look.y() * ry * 0.3);
        QPainterPath pupil;
        pupil.addEllipse(lookShift, rx * 0.58, ry * 0.78);
        p_.fillPath(t.map(pupil), QColor(28, 22, 26));
        QPainterPath shine;
        // The highlights use the same shift as the pupil, so they travel with it.
        shine.addEllipse(lookShift + QPointF(-rx * 0.22, -ry * 0.36), ry * 0.26, ry * 0.26);
        shine.addEllipse(lookShift + QPointF(rx * 0.26, ry * 0.28), ry * 0.11, ry * 0.11);
        p_.fillPath(t.map(shine), QColor(255, 255, 255, 235));
        p_.restore();
        if (!lid.isEmpty()) p_.fillPath(lid, look_.points.isValid() ? look_.points : look_.fur.darker(104));
        // Stroking the visible part and not the full ellipse makes the upper line follow the lid.
        p_.strokePath(visible, outlinePen(line, 3.2));
        if (sad) {
            // A worried brow above the eye, raised toward the middle of the face.
            QPainterPath brow;
            brow.moveTo(t.map(QPointF(-outer * rx * 0.9, -ry * 1.35)));
            brow.quadTo(t.map(QPointF(0, -ry * 1.55)), t.map(QPointF(outer * rx * 0.9, -ry * 1.1)));
            p_.strokePath(brow, outlinePen(detail(), 3.0));
        }
    }

    void drawFace() {
        const Head& h = g_.head;
        const QColor line = look_.outline;
        // The far eye goes first, so the near one lies on top if they meet.
        for (int side : {1, -1}) drawEye(side);

        // Muzzle: nose, mouth and whiskers.
        const auto nose = h.project(0, -16, 1.06);
        const QPointF down = h.down();
        const QPointF right = h.right();
        // The floor keeps the nose at 55% of its width or more in profile, where plain
        // foreshortening would make it a sliver.
        const qreal nsq = std::max<qreal>(Head::squeeze(nose.z), 0.55);
        const qreal nw = h.r * 0.085 * nsq;
        const qreal nh = h.r * 0.065;
        const auto mouthTop = h.project(0, -25, 1.05);
        const auto cornerL = h.project(-20, -30, 1.0);
        const auto cornerR = h.project(20, -30, 1.0);
        const auto mouthMid = h.project(0, -33, 1.02);

        // A mouth set to open but opened by no more than 0.02 falls through to the small closed
        // shape.
        if (pose_.mouth == CatPose::Mouth::open && pose_.mouthOpen > 0.02) {
            const auto c = h.project(0, -36, 1.0);
            const qreal ow = h.r * 0.17 * std::max<qreal>(Head::squeeze(c.z), 0.6);
            const qreal oh = h.r * 0.28 * pose_.mouthOpen;
            QPainterPath m;
            QTransform t;
            // Moving the centre down as the mouth grows makes it open mostly downward, leaving the
            // upper edge nearer the nose.
            t.translate(c.p.x(), c.p.y() + oh * 0.4);
            t.rotate(h.roll);
            QPainterPath e;
            e.addEllipse(QPointF(0, 0), ow, oh);
            m = t.map(e);
            p_.fillPath(m, QColor(150, 60, 70));
            p_.save();
            p_.setClipPath(m);
            QPainterPath tongue;
            tongue.addEllipse(QPointF(0, oh * 0.8), ow * 0.8, oh * 0.55);
            p_.fillPath(t.map(tongue), QColor(236, 128, 140));
            p_.restore();
            p_.strokePath(m, outlinePen(line, 3.2));
        } else if (pose_.mouth == CatPose::Mouth::frown) {
            QPainterPath m;
            m.moveTo(mouthTop.p);
            m.lineTo(mouthMid.p - down * 2);
            if (cornerL.z > 0) {
                m.moveTo(cornerL.p + down * 3);
                // The control point lies above the corners, which turns the line down at its ends.
                // If the far corner is hidden, the line ends at a short stub beside the middle.
                m.quadTo(mouthMid.p - down * 5, cornerR.z > 0 ? cornerR.p + down * 3 : mouthMid.p + right * h.r * 0.12 + down * 2);
            }
            p_.strokePath(m, outlinePen(line, 3.4));
        } else {
            // A small "w": a short line down from the nose, then a curl to each side.
            QPainterPath m;
            const QPointF join = mouthTop.p + down * h.r * 0.05;
            m.moveTo(nose.p + down * h.r * 0.04);
            m.lineTo(join);
            for (const auto& corner : {cornerL, cornerR}) {
                if (corner.z < 0.05) continue;
                // Each curl stops 55% of the way to its corner, and the lowered control point
                // makes it sag before rising.
                const QPointF end = join + (corner.p - join) * 0.55 - down * h.r * 0.015;
                m.moveTo(join);
                m.quadTo((join + end) / 2 + down * h.r * 0.07, end);
            }
            p_.strokePath(m, outlinePen(line, 3.2));
            // The tongue belongs to this mouth shape alone; an open mouth paints its own, and a
            // frown has none.
            if (pose_.tongue > 0.02) {
                // The tongue comes out of the mouth, forward and down.
                const QPointF fwd = unit(h.at(0, -30, 1.3) - h.c);
                const QPointF base = mouthMid.p;
                const qreal len = h.r * 0.22 * pose_.tongue;
                QPainterPath tg;
                const QPointF tip = base + fwd * len * 0.6 + down * len * 0.8;
                tg.moveTo(base - right * h.r * 0.06);
                tg.quadTo(tip - right * h.r * 0.07, tip);
                tg.quadTo(tip + right * h.r * 0.07, base + right * h.r * 0.06);
                tg.closeSubpath();
                p_.fillPath(tg, QColor(236, 128, 140));
                p_.strokePath(tg, outlinePen(line, 2.6));
            }
        }

        // Drawn after the mouth so that it covers the top of the line below it, which starts 0.04
        // head radii down while the nose reaches 0.065.
        QPainterPath n;
        n.moveTo(nose.p - right * nw + (-down) * nh * 0.5);
        n.quadTo(nose.p - (-down) * nh * 0.9, nose.p + right * nw + (-down) * nh * 0.5);
        n.quadTo(nose.p + right * nw * 0.9 + down * nh * 0.5, nose.p + down * nh);
        n.quadTo(nose.p - right * nw * 0.9 + down * nh * 0.5, nose.p - right * nw + (-down) * nh * 0.5);
        n.closeSubpath();
        p_.fillPath(n, look_.nose);
        p_.strokePath(n, outlinePen(line, 2.4));

        // Whiskers fan out from both sides of the muzzle.
        QColor wc = detail();
        wc.setAlphaF(0.75f);
        for (int side : {-1, 1}) {
            const auto root = h.project(side * 40, -22, 1.0);
            // A hidden side loses its whiskers, except at a yaw of 70 or more, where both sets are
            // kept.
            if (root.z < 0.05 && std::abs(pose_.yaw) < 70) continue;
            // The direction comes from where the root lands on screen, not from the side. In
            // profile both roots can lie ahead of the centre, and both sets then fan forward.
            const qreal dir = (root.p - h.c).x() >= 0 ? 1 : -1;
            for (qreal a : {-14.0, 0.0, 14.0}) {
                const QPointF d = rotated(QPointF(dir, 0), h.roll + a * dir);
                const QPointF start = root.p + d * h.r * 0.05;
                const QPointF end = root.p + d * h.r * 0.72;
                QPainterPath w;
                w.moveTo(start);
                // The bend and droop are straight up and down on the canvas, so the tips sag the
                // same way however the head is rolled.
                w.quadTo((start + end) / 2 - QPointF(0, h.r * 0.04), end + QPointF(0, h.r * 0.04));
                p_.strokePath(w, outlinePen(wc, 2.2));
            }
        }
    }

    // ----- bowl -----

    void drawBowlBack() {
        const QPointF c = pose_.bowlAt;  // centre of the bottom
        QPainterPath inside;
        // Only the dark inside is drawn at this stage; the cat goes over it, and the water, wall
        // and rim come later.
        inside.addEllipse(c + QPointF(0, -30), 52, 13);
        p_.fillPath(inside, QColor(70, 110, 150));
    }

    void drawBowlFront() {
        const QPointF c = pose_.bowlAt;
        const QColor line = look_.outline.value() < 60 ? QColor(30, 40, 60) : QColor(40, 60, 90);
        QPainterPath water;
        water.addEllipse(c + QPointF(0, -28), 47, 10);
        // Slightly see-through, so the part of the muzzle below the surface still shows faintly.
        p_.fillPath(water, QColor(140, 200, 240, 230));
        if (pose_.ripple > 0.01) {
            // As ripple goes from 0 to 1 the ring widens and fades out: at 0.5 it has radii 25 and
            // 6 and alpha 100. Values above 1 would make the alpha negative.
            QPen rp(QColor(255, 255, 255, int(200 * (1 - pose_.ripple))), 2.2);
            p_.setPen(rp);
            p_.setBrush(Qt::NoBrush);
            p_.drawEllipse(c + QPointF(-6, -28), 10 + 30 * pose_.ripple, 3 + 6 * pose_.ripple);
        }
        QPainterPath body;
        body.moveTo(c + QPointF(-54, -30));
        body.cubicTo(c + QPointF(-54, -18), c + QPointF(-50, -10), c + QPointF(-40, -2));
        body.quadTo(c + QPointF(0, 4), c + QPointF(40, -2));
        body.cubicTo(c + QPointF(50, -10), c + QPointF(54, -18), c + QPointF(54, -30));
        // The front edge dips to 21 units above the bottom in the middle, lower than the rim's
        // sides, so the water shows behind it.
        body.quadTo(c + QPointF(0, -12), c + QPointF(-54, -30));
        body.closeSubpath();
        QLinearGradient g(c + QPointF(-54, 0), c + QPointF(54, 0));
        g.setColorAt(0, QColor(86, 150, 215));
        g.setColorAt(0.45, QColor(120, 180, 235));
        g.setColorAt(1, QColor(70, 125, 190));
        p_.fillPath(body, g);
        p_.strokePath(body, outlinePen(line, 4.5));
        QPainterPath rim;
        rim.addEllipse(c + QPointF(0, -30), 54, 14);
        p_.strokePath(rim, outlinePen(line, 4.5));
        // A fish on the bowl.
        QPainterPath fish;
        const QPointF f = c + QPointF(2, -12);
        fish.moveTo(f + QPointF(-12, 0));
        fish.quadTo(f + QPointF(0, -8), f + QPointF(10, 0));
        fish.quadTo(f + QPointF(0, 8), f + QPointF(-12, 0));
        fish.moveTo(f + QPointF(10, 0));
        fish.lineTo(f + QPointF(17, -6));
        fish.lineTo(f + QPointF(17, 6));
        fish.closeSubpath();
        p_.fillPath(fish, QColor(255, 255, 255, 200));
    }

    // References, not copies, so a Renderer is meant to live only as long as the call that paints
    // with it.
    QPainter& p_;
    const CatLook& look_;
    const CatPose& pose_;
    Geometry g_;
};

}  // namespace

// The image measures canvas by canvas pixels, and the scale lets everything else work in the cat's
// own units.
QImage CatPainter::render(const CatLook& look, const CatPose& pose) {
    QImage image(canvas, canvas, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting onto it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.scale(pixelsPerUnit, pixelsPerUnit);
    paint(p, look, pose);
    // The painter has to let go of the image before it is returned.
    p.end();
    return image;
}

// Paints in whatever coordinate system the caller has set up, and the save and restore pair keeps
// the shift below from leaking out.
void CatPainter::paint(QPainter& painter, const CatLook& look, const CatPose& pose) {
    painter.save();
    // Poses are laid out with the stance a little left of the middle; this puts the body on
    // the anchor's vertical, so a mirrored (left-walking) cat turns on the spot.
    painter.translate(8, 0);
    Renderer(painter, look, pose).draw();
    painter.restore();
}

}  // namespace whiskerly
