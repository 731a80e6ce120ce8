#pragma once

#include "Theme/Theme.h"

#include <QString>
#include <QWidget>
#include <optional>

namespace whiskerly {

class Reveal;

// One day's count against its goal: a ring that fills clockwise from twelve o'clock, a symbol
// in its centre, and the title, count and optional detail beside or under it. The whole is one
// accessible element. Grows in once when first shown.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    struct Content {
        QString title;
        QString symbol;
        ThemeColor color;
        int done = 0;
        std::optional<int> expected;  // absent: the kind is off
        bool stacked = false;
        bool large = false;
        std::optional<QString> detail;
        bool operator==(const Content&) const = default;
    };

    explicit ProgressRing(Content content, QWidget* parent = nullptr);

    const Content& content() const { return content_; }
    void setContent(Content content);
    Reveal* reveal() const { return reveal_; }

    // "Off", the count alone when the goal is below 1, else "done of expected".
    static QString countText(const Content& content);
    static QString accessibleLabel(const Content& content);
    // done / expected capped at 1; 0 without a goal of at least 1.
    static double fraction(const Content& content);
    static double lineWidth(const Content& content) { return content.stacked || content.large ? 6 : 5; }
    static double diameter(const Content& content) { return content.stacked || content.large ? 58 : 40; }

    // The track and the arc in `rect`: the arc from twelve o'clock, clockwise.
    static void paintRing(QPainter& painter, const QRectF& rect, double lineWidth, const QColor& color,
                          double fraction);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct TextLayout;
    TextLayout textLayout() const;

    Content content_;
    Reveal* reveal_;
};

}  // namespace whiskerly
