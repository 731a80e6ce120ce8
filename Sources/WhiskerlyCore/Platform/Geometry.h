/*
 * Plain value types for positions, sizes and rectangles. A Rect may hold a negative size: the edge
 * methods sort the two ends, and the tests and operations build on those edges, while isEmpty(),
 * offsetBy() and == look at the stored numbers.
 */
#pragma once

#include <algorithm>

namespace whiskerly {

// Global screen coordinates with the origin at the bottom left, y growing upwards.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    // With origin.x 10 and width -4 the edges are 6 and 10, and width() is 4, although isEmpty()
    // is true.
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midX() const { return (minX() + maxX()) / 2; }
    double midY() const { return (minY() + maxY()) / 2; }
    double width() const { return maxX() - minX(); }
    double height() const { return maxY() - minY(); }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    // The upper edges are outside, so a point on the border of two adjoining rectangles belongs to
    // just one.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    // Strict comparisons: rectangles that merely touch do not intersect.
    bool intersects(const Rect& o) const {
        return !isEmpty() && !o.isEmpty() && minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() &&
               o.minY() < maxY();
    }
    Rect intersected(const Rect& o) const {
        if (!intersects(o)) return Rect();
        const double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
        const double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // Negative values grow the rectangle. Insetting a width of 10 by 6 stores -2, which isEmpty()
    // reports.
    Rect insetBy(double dx, double dy) const {
        return Rect(minX() + dx, minY() + dy, width() - 2 * dx, height() - 2 * dy);
    }
    Rect offsetBy(double dx, double dy) const { return Rect(origin.x + dx, origin.y + dy, size.width, size.height); }

    bool operator==(const Rect&) const = default;
};

}  // namespace whiskerly
