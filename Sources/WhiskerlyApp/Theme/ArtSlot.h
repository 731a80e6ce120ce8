#pragma once

#include "Dashboard/HomeScene.h"

#include <QImage>
#include <QPixmap>
#include <QSizeF>
#include <QWidget>
#include <optional>

namespace whiskerly {

// A named picture from the art library, in the variant of the widget's appearance; the scene
// picture first when a scene is set. Without art it shows the fallback on a card, or the card
// alone. Decorative: hidden from assistive technologies.
//
// The picture is looked up when the slot is shown and when its environment changes; a hidden
// slot holds no pixels, and its window holds the art library's `Use` while it is visible.
class ArtSlot : public QWidget {
    Q_OBJECT
public:
    enum class Layout {
        fixed,   // a picture of exactly `size`, scaled to fit
        filled,  // a card as wide as offered and at least `size` tall, the picture filling it
    };
    enum class FallbackPlacement { asIs, trimmedAndCentred };

    ArtSlot(QString name, QImage fallback, QSizeF size, std::optional<HomeScene> scene = std::nullopt,
            Layout layout = Layout::fixed, FallbackPlacement placement = FallbackPlacement::asIs, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    // The picture found for the slot; null when it shows its fallback or placeholder.
    const QImage& art() const { return art_; }
    bool holdsPixels() const { return !art_.isNull() || !scaled_.isNull() || !trimmedFallback_.isNull(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Corner radius of the card behind fallbacks and placeholders, in points.
    static constexpr double cardRadius = 16;
    // The fallback's inset in the fixed layout, as a part of the slot's height.
    static constexpr double fixedInset = 0.12;
    // In the filled layout: the fallback's height and inset, as parts of the slot's height.
    static constexpr double filledFallbackHeight = 0.6;
    static constexpr double filledInset = 0.1;

    // Where a fixed slot draws its fallback inside `bounds` (for tests and the look).
    static QRectF fixedFallbackRect(const QRectF& bounds, double height, const QSizeF& picture);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void resolve();
    void release();

    QString name_;
    QImage fallback_;
    QSizeF size_;
    std::optional<HomeScene> scene_;
    Layout layout_;
    FallbackPlacement placement_;

    QImage art_;
    QImage trimmedFallback_;
    // The art at the widget's device size, made at the first paint after a change.
    QPixmap scaled_;
};

}  // namespace whiskerly
