/*
 * Fills a window's backdrop with the theme's two background colours, or with the bottom one alone
 * when transparency is reduced.
 */
#include "Theme/ThemeBackground.h"

#include "Theme/Theme.h"
#include "Theme/ThemeEnvironment.h"

#include <QLinearGradient>
#include <QPainter>

namespace whiskerly {

ThemeBackground::ThemeBackground(QWidget* parent) : QWidget(parent) {}

void ThemeBackground::paint(QPainter& painter, const QRectF& rect, const QWidget* environment) {
    if (ThemeEnvironment::reducesTransparency(environment)) {
        painter.fillRect(rect, Theme::backgroundBottom.resolve(environment));
        return;
    }
    // The gradient spans whatever rectangle is passed, so pass the whole backdrop: a smaller part
    // would squeeze the full run of colours into itself.
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, Theme::backgroundTop.resolve(environment));
    gradient.setColorAt(1, Theme::backgroundBottom.resolve(environment));
    painter.fillRect(rect, gradient);
}

void ThemeBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), this);
}

}  // namespace whiskerly
