/*
 * Draws a square share card into an image, encodes it as PNG and saves it. render takes its
 * rectangles from layout and paints from back to front: scene, shades, cat, header, lower block,
 * corner mark. Positions are in points on a card of the given side, and the painter's scale turns
 * them into pixels. Measuring and drawing use the same fonts, flags and 72-dpi resolution, so text
 * fits the rectangles computed for it. Failures come back as a null image or an empty optional.
 */
#include "Activity/ShareCardRenderer.h"

#include "Theme/BrandFont.h"
#include "Theme/Symbol.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <vector>

namespace whiskerly::ShareCardRenderer {

namespace {

constexpr double inset = 32;
constexpr double width = side - 2 * inset;
// Shared by wrapped and drawText; with different flags the text could break elsewhere than it was
// measured.
constexpr int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QColor rgb(int r, int g, int b, double alpha = 1) {
    QColor c(r, g, b);
    c.setAlphaF(float(alpha));
    return c;
}

QColor panel(bool dark) { return dark ? rgb(31, 24, 48) : rgb(255, 246, 236); }
QColor ink(bool dark) { return dark ? rgb(244, 238, 248) : rgb(43, 34, 51); }
QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

QColor habitColor(ReminderKind kind, bool dark) {
    switch (kind) {
    case ReminderKind::stand: return dark ? rgb(55, 168, 114) : rgb(46, 158, 104);
    case ReminderKind::stretch: return dark ? rgb(194, 90, 180) : rgb(176, 71, 158);
    case ReminderKind::water: return dark ? rgb(58, 143, 230) : rgb(42, 127, 208);
    }
    return {};
}

QString habitSymbol(ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return QStringLiteral("figure.stand");
    case ReminderKind::stretch: return QStringLiteral("figure.flexibility");
    case ReminderKind::water: return QStringLiteral("drop.fill");
    }
    return {};
}

QFont cardFont(double points, QFont::Weight weight) {
    QFont font;
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

QFont titleFont() { return cardFont(25, QFont::ExtraBold); }
QFont datesFont() { return cardFont(17, QFont::DemiBold); }
QFont streakFont() { return cardFont(17, QFont::Bold); }
QFont numberFont() { return cardFont(48, QFont::ExtraBold); }
QFont afterNumberFont() { return cardFont(24, QFont::DemiBold); }
QFont lineFont() { return cardFont(19, QFont::Normal); }
QFont habitFont() { return cardFont(19, QFont::DemiBold); }
QFont focusFont() { return cardFont(17.5, QFont::Normal); }

// A picture whose painter maps one point to one unit before the card's scale.
QImage canvas(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it is cleared before anything is blended onto
    // it.
    image.fill(Qt::transparent);
    // 72 / 0.0254 rounds to 2835 dots per metre. At 72 dpi a 25-point font is 25 units high, so
    // font sizes and coordinates share one unit.
    const int dotsPerMeter = int(std::lround(72 / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// Metrics as a 72-dpi device measures them: points in, points out.
QFontMetricsF metrics(const QFont& font) {
    // Made once and kept; only its resolution matters. Metrics without a device follow the screen,
    // and at 96 dpi would come out a third larger than the card draws.
    static const QImage device = canvas(QSize(1, 1));
    return QFontMetricsF(font, &device);
}

QRectF wrapped(const QFont& font, const QString& text, QPointF topLeft, double maxWidth) {
    const QRectF bounds = metrics(font).boundingRect(QRectF(0, 0, maxWidth, 10000), flags, text);
    // The width is capped because a single long word can exceed maxWidth, and the height is at
    // least one line, so empty text still holds its place.
    return QRectF(topLeft, QSizeF(std::min(bounds.width(), maxWidth), std::max(bounds.height(), metrics(font).height())));
}

// One channel's blur along a row or a column, the edges clamped.
std::vector<float> gaussianKernel(double sigma) {
    // Beyond three sigma the weights are negligible. A sigma of 1.5 gives radius 5 and 11 weights.
    const int radius = int(std::ceil(3 * sigma));
    std::vector<float> kernel(size_t(2 * radius + 1));
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const float w = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        kernel[size_t(i + radius)] = w;
        sum += w;
    }
    // Makes the weights add up to 1, so a flat area keeps its value after the blur.
    for (float& w : kernel) w /= sum;
    return kernel;
}

// Blurs the alpha channel along rows, then along columns, which equals a full two-dimensional
// Gaussian at far less cost: radius 3 takes 14 samples per pixel instead of 49. Pixels are read as
// QRgb, so the image must be in a 32-bit format; the result keeps the 0 to 255 range.
std::vector<float> blurredAlpha(const QImage& image, double sigma) {
    const int w = image.width();
    const int h = image.height();
    const std::vector<float> kernel = gaussianKernel(sigma);
    const int radius = int(kernel.size() / 2);
    std::vector<float> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) alpha[size_t(y) * size_t(w) + size_t(x)] = float(qAlpha(row[x]));
    }
    // A separate buffer, because neighbouring pixels still need the unblurred values.
    std::vector<float> pass(alpha.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Clamping repeats the border pixel: at x 0 with radius 3 the columns read are 0, 0,
            // 0, 0, 1, 2, 3. A shape that touches the border is therefore not faded there.
            float sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += kernel[size_t(k + radius)] * alpha[size_t(y) * size_t(w) + size_t(std::clamp(x + k, 0, w - 1))];
            pass[size_t(y) * size_t(w) + size_t(x)] = sum;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += kernel[size_t(k + radius)] * pass[size_t(std::clamp(y + k, 0, h - 1)) * size_t(w) + size_t(x)];
            alpha[size_t(y) * size_t(w) + size_t(x)] = sum;
        }
    return alpha;
}

// A soft black copy of the picture's shape, for a shadow.
QImage shadowOf(const QImage& image, double opacity, double sigma) {
    const std::vector<float> alpha = blurredAlpha(image, sigma);
    // Black has zero colour channels, so any alpha gives a valid premultiplied pixel. An opaque
    // spot at opacity 0.35 becomes alpha 89.
    QImage shadow(image.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < shadow.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < shadow.width(); ++x)
            row[x] = qRgba(0, 0, 0, std::clamp(int(std::lround(alpha[size_t(y) * size_t(shadow.width()) + size_t(x)] * opacity)), 0, 255));
    }
    return shadow;
}

void drawText(QPainter& p, const QRectF& rect, const QFont& font, const QColor& color, const QString& text) {
    p.setFont(font);
    p.setPen(color);
    p.drawText(rect, flags, text);
}

// Header text: white over a small dark shadow.
void drawLifted(QPainter& p, const QRectF& rect, const QFont& font, const QString& text) {
    drawText(p, rect.translated(0, 1), font, rgb(0, 0, 0, 0.5), text);
    drawText(p, rect, font, Qt::white, text);
}

void drawScene(QPainter& p, const ShareCardView& view) {
    const QRectF card(0, 0, side, side);
    if (!view.scene.isNull()) {
        const QSizeF size = view.scene.size();
        // The larger factor makes the scene cover the card. A scene twice as wide as it is high is
        // drawn 2 * side wide from -side / 2, and render's clip cuts off the overhang.
        const double fill = std::max(side / size.width(), side / size.height());
        const QSizeF drawn = size * fill;
        p.drawImage(QRectF(QPointF((side - drawn.width()) / 2, (side - drawn.height()) / 2), drawn), view.scene);
        return;
    }
    QLinearGradient g(0, 0, 0, side);
    g.setColorAt(0, view.dark ? rgb(42, 30, 58) : rgb(255, 246, 236));
    g.setColorAt(1, view.dark ? rgb(20, 27, 46) : rgb(248, 227, 207));
    p.fillRect(card, g);
}

// Lays three tints over the scene: a dark one at the top behind the white header, the panel colour
// rising towards the bottom behind the lower block, and a panel-coloured glow around the cat.
void drawShades(QPainter& p, bool dark) {
    QLinearGradient top(0, 0, 0, 152);
    top.setColorAt(0, rgb(20, 14, 30, 0.55));
    top.setColorAt(1, rgb(20, 14, 30, 0));
    p.fillRect(QRectF(0, 0, side, 152), top);

    QLinearGradient fade(0, 0, 0, side);
    // Positions are fractions of the card's height, with alpha interpolated between them: nothing
    // above 0.30, 0.05 at 0.345, and a steady 0.97 from 0.66 down.
    const std::pair<double, double> stops[] = {{0.30, 0}, {0.39, 0.10}, {0.47, 0.30}, {0.54, 0.57}, {0.60, 0.80}, {0.66, 0.97}};
    for (const auto& [at, alpha] : stops) fade.setColorAt(at, withAlpha(panel(dark), alpha));
    fade.setColorAt(1, withAlpha(panel(dark), 0.97));
    p.fillRect(QRectF(0, 0, side, side), fade);

    p.save();
    p.translate(423, 231.44);
    // Stretches a circle of radius 1 into an ellipse 486.4 wide and 427.52 high. The restore below
    // is needed, or everything drawn later would be moved and stretched too.
    p.scale(486.4 / 2, 427.52 / 2);
    QRadialGradient glow(QPointF(0, 0), 1);
    glow.setColorAt(0, withAlpha(panel(dark), dark ? 0.78 : 0.72));
    glow.setColorAt(0.55, withAlpha(panel(dark), dark ? 0.42 : 0.38));
    glow.setColorAt(1, withAlpha(panel(dark), 0));
    p.fillRect(QRectF(-1, -1, 2, 2), glow);
    p.restore();
}

void drawCat(QPainter& p, const ShareCardView& view) {
    if (view.cat.isNull()) return;
    const QImage cat = softEdged(view.cat);
    // Fits the picture into a 256-point box, enlarging small ones as well; 400 by 800 becomes 128
    // by 256.
    QSizeF size = QSizeF(cat.size()).scaled(256, 256, Qt::KeepAspectRatio);
    const QRectF frame(QPointF(391 - size.width() / 2, 266 - size.height() / 2), size);
    const QImage mirrored = cat.mirrored(true, false);
    // The blur works on the picture's own pixels, so 4 points are converted: a cat 1024 pixels
    // wide drawn at 256 needs a sigma of 16.
    const double sigma = 4.0 * double(cat.width()) / std::max(size.width(), 1.0);
    // Made from the mirrored picture so the outlines match, and drawn first, 10 points lower, so
    // the cat covers most of it.
    p.drawImage(frame.translated(0, 10), shadowOf(mirrored, view.dark ? 0.5 : 0.35, std::max(sigma, 1.0)));
    p.drawImage(frame, mirrored);
}

void drawSymbol(QPainter& p, const QImage& symbol, const QRectF& box) {
    if (!symbol.isNull()) p.drawImage(box, symbol);
}

}  // namespace

ShareCardSymbols symbols(bool dark) {
    // Drawn at the card's scale so they stay sharp.
    auto draw = [](const QString& name, const QColor& tint) {
        // The size of 19 matches the boxes render draws these into.
        return Symbol::pixmap(name, 19, tint, scale).toImage();
    };
    ShareCardSymbols s;
    s.focusStreak = draw(QStringLiteral("flame.fill"), Qt::white);
    s.everyBreakStreak = draw(QStringLiteral("leaf.fill"), Qt::white);
    for (ReminderKind kind : {ReminderKind::stand, ReminderKind::stretch, ReminderKind::water})
        s.habits[kind] = draw(habitSymbol(kind), habitColor(kind, dark));
    return s;
}

// Places the title and dates from the top down and the rest from the bottom up, so longer text in
// the lower block grows upwards and its bottom edge stays put.
ShareCardLayout layout(const ShareCardView& view) {
    const ShareCard::Content& c = view.content;
    ShareCardLayout l;
    l.title = wrapped(titleFont(), c.title, QPointF(inset, 25), width);
    // At least 19, the height of the streak symbol that may share the row.
    const double rowHeight = std::max(metrics(datesFont()).height(), 19.0);
    l.datesRow = QRectF(inset, l.title.bottom() + 6, width, rowHeight);

    double bottom = side - 25;
    // Reserved whether or not there is a focus line, so its absence does not shift the block.
    l.focusSlot = QRectF(inset, bottom - 37, width, 37);
    bottom = l.focusSlot.top() - 16;
    // Without habits the optional stays empty and the line moves down into their place; render
    // tests the optional before drawing them.
    if (!c.habits.empty()) {
        const double h = std::max(metrics(habitFont()).height(), 19.0);
        l.habits = QRectF(inset, bottom - h, width, h);
        bottom = l.habits->top() - 16;
    }
    const QRectF line = wrapped(lineFont(), c.line, QPointF(0, 0), width);
    // Only the measured height is used. A second line raises the top of this rectangle and the
    // number above it.
    l.line = QRectF(inset, bottom - line.height(), width, line.height());
    bottom = l.line.top() - 3;
    const double numberHeight = metrics(numberFont()).height();
    l.number = QRectF(inset, bottom - numberHeight, width, numberHeight);

    const double markWidth = std::max(metrics(cardFont(7, QFont::Light)).horizontalAdvance(QStringLiteral("Made with")) + 0.5,
                                      metrics(BrandFont::wordmarkFont(11)).horizontalAdvance(QStringLiteral("Mewtide")));
    // The two lines of the mark overlap by one point; render subtracts the same 1 when it places
    // the wordmark's baseline.
    const double markHeight = metrics(cardFont(7, QFont::Light)).height() - 1 + metrics(BrandFont::wordmarkFont(11)).height();
    l.mark = QRectF(side - 16 - markWidth, side - 16 - markHeight, markWidth, markHeight);
    return l;
}

QImage render(const ShareCardView& view) {
    QImage image = canvas(QSize(int(side) * scale, int(side) * scale));
    // A failed allocation gives a null image, which no painter can draw on; the caller receives it
    // as it is.
    if (image.isNull()) return image;
    const ShareCardLayout l = layout(view);
    const ShareCard::Content& c = view.content;
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    p.scale(scale, scale);
    // Set after the scale, so the clip is in points and covers the whole card.
    p.setClipRect(QRectF(0, 0, side, side));

    drawScene(p, view);
    drawShades(p, view.dark);
    drawCat(p, view);

    // Header.
    drawLifted(p, l.title, titleFont(), c.title);
    double x = l.datesRow.left();
    // Draws one piece of the dates row, centred vertically, and moves x past it with a gap of 7.
    // Text 80 wide at x 32 ends at 113 and the next piece starts at 120.
    auto rowText = [&](const QFont& font, const QString& text, double alpha) {
        const QFontMetricsF fm = metrics(font);
        // The extra point keeps rounding from wrapping the text, since the drawing flags allow
        // word wrap.
        const QRectF r(x, l.datesRow.center().y() - fm.height() / 2, fm.horizontalAdvance(text) + 1, fm.height());
        p.setOpacity(alpha);
        drawLifted(p, r, font, text);
        p.setOpacity(1);
        x = r.right() + 7;
    };
    rowText(datesFont(), c.dates, 0.9);
    if (c.streak) {
        rowText(datesFont(), QStringLiteral("·"), 1);
        const QImage& flame = c.streak->kind == ShareCard::Streak::Kind::focus ? view.symbols.focusStreak
                                                                                 : view.symbols.everyBreakStreak;
        drawSymbol(p, flame, QRectF(x, l.datesRow.center().y() - 9.5, 19, 19));
        x += 19 + 7;
        rowText(streakFont(), c.streak->text, 1);
    }

    // Lower block.
    const QColor inkColor = ink(view.dark);
    const QString number = QString::number(c.breaksDone);
    const QFontMetricsF numberMetrics = metrics(numberFont());
    drawText(p, l.number, numberFont(), inkColor, number);
    const QFontMetricsF after = metrics(afterNumberFont());
    // The number and the smaller words share this baseline. With ascents of 46 and 23 the words
    // start 23 below the number's top.
    const double baseline = l.number.top() + numberMetrics.ascent();
    p.setOpacity(0.7);
    drawText(p, QRectF(l.number.left() + numberMetrics.horizontalAdvance(number) + 8, baseline - after.ascent(),
                       width, after.height()),
             afterNumberFont(), inkColor, c.breaksAfterNumber());
    p.setOpacity(0.78);
    drawText(p, l.line, lineFont(), inkColor, c.line);
    p.setOpacity(1);
    if (l.habits) {
        double hx = l.habits->left();
        const QFontMetricsF fm = metrics(habitFont());
        for (const ShareCard::Habit& habit : c.habits) {
            const auto symbol = view.symbols.habits.find(habit.kind);
            if (symbol != view.symbols.habits.end())
                drawSymbol(p, symbol->second, QRectF(hx, l.habits->center().y() - 9.5, 19, 19));
            // Advances even when the kind has no symbol, so the texts keep their spacing.
            hx += 19 + 8;
            const double w = fm.horizontalAdvance(habit.text) + 1;
            drawText(p, QRectF(hx, l.habits->top(), w, l.habits->height()), habitFont(), inkColor, habit.text);
            hx += w + 19;
        }
    }
    if (c.focusLine) {
        p.setOpacity(0.8);
        drawText(p, l.focusSlot, focusFont(), inkColor, *c.focusLine);
        p.setOpacity(1);
    }

    // The corner mark.
    const QFont made = cardFont(7, QFont::Light);
    p.setOpacity(0.4);
    drawText(p, QRectF(l.mark.left() + 0.5, l.mark.top(), l.mark.width(), metrics(made).height()), made, inkColor,
             QStringLiteral("Made with"));
    p.setOpacity(0.35);
    p.setPen(inkColor);
    const double wordmarkBaseline = l.mark.top() + metrics(made).height() - 1 + metrics(BrandFont::wordmarkFont(11)).ascent();
    BrandFont::paintWordmark(p, QPointF(l.mark.left(), wordmarkBaseline), 11,
                             view.dark ? ThemeAppearanceMode::dark : ThemeAppearanceMode::light);
    p.setOpacity(1);
    // Finishes painting before the image is handed back, so no painter is still active on it.
    p.end();
    return image;
}

// Softens the outline by multiplying each pixel with the blurred alpha around it. Deep inside the
// shape the factor is 1 and nothing changes; near the edge it drops, and clear pixels stay clear,
// so the shape never grows. A null image is returned unchanged.
QImage softEdged(const QImage& image) {
    if (image.isNull()) return image;
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Scales with the picture, so the softness looks alike at different sizes: 800 pixels wide
    // gives a sigma of 2, and 400 or fewer gives 1.
    const std::vector<float> alpha = blurredAlpha(result, std::max(double(result.width()) / 400, 1.0));
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const float f = alpha[size_t(y) * size_t(result.width()) + size_t(x)] / 255.0f;
            const QRgb px = row[x];
            auto scaled = [f](int v) { return std::clamp(int(std::lround(float(v) * f)), 0, 255); };
            // Colour and alpha take the same factor because the pixels are premultiplied; a colour
            // channel above its alpha would be invalid. At 0.5 an alpha of 255 becomes 128.
            row[x] = qRgba(scaled(qRed(px)), scaled(qGreen(px)), scaled(qBlue(px)), scaled(qAlpha(px)));
        }
    }
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}

// Encodes in memory; a null image or a failed write gives an empty optional instead of partial
// bytes.
std::optional<QByteArray> pngData(const QImage& image) {
    if (image.isNull()) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) return std::nullopt;
    return bytes;
}

std::optional<QString> writeFile(const QByteArray& png, const QString& folder, const QString& name) {
    // A slash in the name would lead to another folder than the one given.
    if (folder.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/'))) return std::nullopt;
    const QString path = QDir(folder).filePath(name);
    // QSaveFile writes to a temporary file and renames it on commit, so a failure before then
    // leaves an existing file of that name as it was. It does not create the folder.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return std::nullopt;
    // A short write counts as a failure, and cancelling discards the temporary file.
    if (file.write(png) != png.size()) {
        file.cancelWriting();
        return std::nullopt;
    }
    if (!file.commit()) return std::nullopt;
    return path;
}

}  // namespace whiskerly::ShareCardRenderer
