#pragma once

#include "Bubbles/BubbleFit.h"
#include "Bubbles/DrawnBubbleTheme.h"

#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;

namespace whiskerly {

class BubbleArtLibrary;
class DrawnBubbleView;
class SystemAppearance;

// What the cat would say, as a real drawn bubble inside a page's own layout: no panel, trail,
// links or float, scaled as a whole, its show played once per text and appearance. Without
// usable art it is a plain centred caption in the secondary text colour. Main thread only.
class InlineCloudBubble : public QWidget {
    Q_OBJECT
public:
    // `appearance` may be null (light, no high contrast). Both must outlive the preview.
    InlineCloudBubble(BubbleArtLibrary& library, SystemAppearance* appearance, QWidget* parent = nullptr);

    // The line before normalising; its size relative to a bubble at the cat's head; how many
    // points larger than the scaled body text the words should read.
    void setText(const QString& text);
    void setScale(double scale);
    void setTextBoost(double boost);

    const QString& plainText() const { return plain_; }
    DrawnBubbleView* bubble() const { return bubble_; }
    QLabel* caption() const { return caption_; }
    QSize sizeHint() const override;

    // 1 + boost / (body size × max(scale, 0.1)).
    static double textScale(double textBoost, double scale);
    // Nothing before the art has loaded, with high contrast on, or without a theme.
    static std::optional<DrawnBubbleTheme> theme(BubbleArtLibrary& library, const SystemAppearance* appearance);
    static BubbleFit fit(const DrawnBubbleTheme& theme, const QString& text, double textScale);
    // The unscaled bubble's size in points: its cloud and tail art together.
    static std::optional<QSizeF> size(BubbleArtLibrary& library, const SystemAppearance* appearance,
                                      const QString& text, double textScale);

private:
    void rebuild();
    QString identity() const;

    BubbleArtLibrary& library_;
    QPointer<SystemAppearance> appearance_;
    QString plain_;
    double scale_ = 1;
    double textBoost_ = 0;
    QString builtIdentity_;
    double builtScale_ = 0;
    QPointer<DrawnBubbleView> bubble_;
    QLabel* caption_ = nullptr;
};

}  // namespace whiskerly
