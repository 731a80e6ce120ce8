/*
 * Shows one line of text as a drawn bubble inside a page, or as a plain caption when there is no
 * usable theme. The setters store their value and call rebuild(), which picks one of the two
 * looks; the appearance signals lead there too. For a bubble, the theme feeds fit(), the result is
 * scaled, and a new view replaces the old one and plays its show from the event loop. The static
 * functions need no widget, so a bubble can be measured without being built.
 */
#include "Bubbles/InlineCloudBubble.h"

#include "Bubbles/BubbleArtLibrary.h"
#include "Bubbles/BubbleLayout.h"
#include "Bubbles/BubbleText.h"
#include "Bubbles/BubbleTextLayout.h"
#include "Bubbles/DrawnBubbleText.h"
#include "Bubbles/DrawnBubbleView.h"
#include "Platform/SystemAppearance.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"

#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace whiskerly {

InlineCloudBubble::InlineCloudBubble(BubbleArtLibrary& library, SystemAppearance* appearance, QWidget* parent)
    : QWidget(parent), library_(library), appearance_(appearance) {
    setAttribute(Qt::WA_TranslucentBackground);
    caption_ = new QLabel(this);
    caption_->setFont(TextStyles::font(TextStyle::subheadline));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setWordWrap(true);
    if (appearance_) {
        connect(appearance_, &SystemAppearance::darkChanged, this, &InlineCloudBubble::rebuild);
        connect(appearance_, &SystemAppearance::highContrastChanged, this, &InlineCloudBubble::rebuild);
    }
    rebuild();
}

// Dividing by the scale cancels the shrinking the words get later with the whole bubble. With a
// body size of 15, a boost of 3 and a scale of 0.5 the result is 1 + 3 / 7.5 = 1.4, and 15 × 1.4 ×
// 0.5 = 10.5 is 3 above the scaled body text of 7.5. The floor of 0.1 keeps a scale of 0 from
// dividing by zero.
double InlineCloudBubble::textScale(double textBoost, double scale) {
    return 1 + textBoost / (TextStyles::pixelSize(TextStyle::body) * std::max(scale, 0.1));
}

std::optional<DrawnBubbleTheme> InlineCloudBubble::theme(BubbleArtLibrary& library,
                                                         const SystemAppearance* appearance) {
    if (!library.manifest() || (appearance && appearance->highContrast())) return std::nullopt;
    return library.theme(appearance && appearance->isDark() ? ThemeAppearanceMode::dark : ThemeAppearanceMode::light);
}

BubbleFit InlineCloudBubble::fit(const DrawnBubbleTheme& theme, const QString& text, double textScale) {
    // Measures in the font size rebuild() uses before its own scaling, so the box is fitted to the
    // words that will be drawn.
    return BubbleLayout::fit(theme.spec.textRect, 0, 0, [&](double width, double fontScale) {
        const BubbleTextLayout measured(text, DrawnBubbleText::font(fontScale * textScale), width);
        return Size{measured.size().width(), measured.size().height()};
    });
}

std::optional<QSizeF> InlineCloudBubble::size(BubbleArtLibrary& library, const SystemAppearance* appearance,
                                              const QString& text, double textScale) {
    const auto art = theme(library, appearance);
    if (!art) return std::nullopt;
    const double s = fit(*art, text, textScale).scale * 0.5;
    const QRectF cloud(0, 0, art->canvas.width() * s, art->canvas.height() * s);
    // The tail adds only what sticks out of the canvas. With a canvas of 400 × 300, a fit scale of
    // 1 and a tail below it from y 280 to 340, the cloud is 200 × 150 and the union 200 × 170.
    const BubbleRect& t = art->spec.tailRect;
    return cloud.united(QRectF(t.x * s, t.y * s, t.width * s, t.height * s)).size();
}

void InlineCloudBubble::setText(const QString& text) {
    plain_ = BubbleText::plain(text);
    rebuild();
}

void InlineCloudBubble::setScale(double scale) {
    scale_ = scale;
    rebuild();
}

void InlineCloudBubble::setTextBoost(double boost) {
    textBoost_ = boost;
    rebuild();
}

QString InlineCloudBubble::identity() const {
    const bool dark = appearance_ && appearance_->isDark();
    // The prefixes differ from their first letter, so a dark and a light bubble never share an
    // identity, and no identity equals the cleared one.
    return (dark ? QStringLiteral("true") : QStringLiteral("false")) + plain_;
}

QSize InlineCloudBubble::sizeHint() const {
    if (bubble_) return bubble_->size();
    return caption_->sizeHint();
}

void InlineCloudBubble::rebuild() {
    const auto art = theme(library_, appearance_);
    const bool dark = appearance_ && appearance_->isDark();
    if (!art) {
        delete bubble_.data();
        builtIdentity_.clear();
        caption_->setText(plain_);
        QPalette palette = caption_->palette();
        palette.setColor(QPalette::WindowText,
                         Theme::textSecondary.resolve(dark ? ThemeAppearanceMode::dark : ThemeAppearanceMode::light));
        caption_->setPalette(palette);
        caption_->setAccessibleName(plain_);
        caption_->show();
        caption_->setGeometry(rect());
        updateGeometry();
        return;
    }
    caption_->hide();
    const QString id = identity();
    // An unchanged identity and scale keep the standing view, so its show does not play again.
    if (bubble_ && id == builtIdentity_ && builtScale_ == scale_) return;
    // The whole bubble scaled: art, text box and words together.
    const double scale = std::max(scale_, 0.01);
    const double words = textScale(textBoost_, scale_);
    BubbleFit fitted = fit(*art, plain_, words);
    const double textWidth = fitted.textWidth;
    fitted.scale *= scale;
    fitted.textWidth *= scale;
    fitted.textBox = {fitted.textBox.x * scale, fitted.textBox.y * scale, fitted.textBox.width * scale,
                      fitted.textBox.height * scale};
    auto* text =
        new DrawnBubbleText(plain_, words * (fitted.fontScale) * scale, dark, {}, std::nullopt, textWidth * scale);
    const bool reduced = library_.reduceMotion();
    delete bubble_.data();
    bubble_ = new DrawnBubbleView(*art, fitted, reduced ? MotionLevel::reduced : MotionLevel::full,
                                  DrawnBubbleView::Float::still, BubbleTrail::none, DrawnBubbleView::TailSide::asDrawn,
                                  text, this);
    bubble_->setAccessibleName(plain_);
    // Qt leaves a child hidden when it is added to a parent that is already visible.
    bubble_->show();
    builtIdentity_ = id;
    builtScale_ = scale_;
    resize(bubble_->size());
    updateGeometry();
    // Once the bubble is in a window.
    QPointer<DrawnBubbleView> shown = bubble_;
    // The view is the timer's context, so a rebuild that deletes it first also drops its show.
    QTimer::singleShot(0, shown, [shown] {
        if (shown) shown->playShow();
    });
}

}  // namespace whiskerly
