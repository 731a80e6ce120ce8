/*
 * Draws pictures of one palette's bubble art for inspection by eye and returns them as images,
 * saving nothing. One sheet lays out the clips frame by frame, then the resting bubble with its
 * rects outlined; the other paints sample sentences as finished bubbles side by side. For a
 * sample, the text is measured first, the fit picks scale, font and wrap width, and the painting
 * follows those numbers. The images painted on share one resolution, so sizes measured on one hold
 * on the next.
 */
#include "ContactSheet.h"

#include "Bubbles/BubbleLayout.h"
#include "Bubbles/ThoughtTrail.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace whiskerly::BubbleContactSheet {

namespace {

constexpr int kSheetDpm = 2835;  // 72 dpi: one font point is one unit of the painter

// Squares that start inside the rect but end outside are cut to it: at a height of 40 the third
// row starts at 32 and keeps 8 of its 16 pixels.
void checker(QPainter& p, const QRectF& r, bool dark) {
    p.fillRect(r, dark ? QColor(52, 56, 64) : QColor(236, 240, 244));
    const int s = 16;
    for (int y = 0; y * s < r.height(); ++y)
        for (int x = 0; x * s < r.width(); ++x)
            if ((x + y) % 2)
                p.fillRect(QRectF(r.left() + x * s, r.top() + y * s, s, s).intersected(r), dark ? QColor(64, 68, 78) : QColor(224, 230, 236));
}

// The resolution must be set before a painter or font metrics use the image, because point sizes
// become pixels through it. A new QImage holds uninitialised pixels, hence the fill.
QImage sheetImage(int w, int h) {
    QImage sheet(w, h, QImage::Format_ARGB32_Premultiplied);
    sheet.setDotsPerMeterX(kSheetDpm);
    sheet.setDotsPerMeterY(kSheetDpm);
    sheet.fill(Qt::white);
    return sheet;
}

void outline(QPainter& p, const QRectF& r, const QColor& c) {
    p.setPen(QPen(c, 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void cross(QPainter& p, const QPointF& at) {
    p.setPen(QPen(QColor(230, 30, 30), 2));
    p.drawLine(at - QPointF(8, 0), at + QPointF(8, 0));
    p.drawLine(at - QPointF(0, 8), at + QPointF(0, 8));
}

QFont bubbleFont(double fontScale) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setWeight(QFont::Medium);
    font.setPointSizeF(13 * fontScale);
    return font;
}

QFont linkFont(bool primary) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(primary ? 11 : 10);
    font.setWeight(primary ? QFont::DemiBold : QFont::Normal);
    return font;
}

// With opensRight the head lies near the left edge and the trail is mirrored.
struct SampleLine {
    QString text;
    bool links;
    bool opensRight;
};

// One bubble as the drawn bubble view lays it out, in points.
QImage bubble(const BubblePalette& palette, const SampleLine& line, QString& caption) {
    const BubbleTheme t = BubbleArt::theme();
    // Gives the font metrics their resolution; nothing is drawn on it.
    QImage probe = sheetImage(1, 1);
    const QString links = QStringLiteral("Snooze 5 min  •  Skip  •  ");
    const QString primary = QStringLiteral("Doing it");
    double linksWidth = 0, linksHeight = 0;
    if (line.links) {
        const QFontMetricsF small(linkFont(false), &probe), big(linkFont(true), &probe);
        linksWidth = small.horizontalAdvance(links) + big.horizontalAdvance(primary);
        // The 8 is the gap between text and links, and must match the 8 added below textRect
        // further down.
        linksHeight = std::max(small.height(), big.height()) + 8;
    }
    // Used for the fit and again for the final text, so both work from the same numbers. The flags
    // match those of drawText, or lines could break in other places than measured.
    const auto measure = [&](double width, double fontScale) {
        const QFontMetricsF metrics(bubbleFont(fontScale), &probe);
        const QRectF r = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap | Qt::AlignHCenter, line.text);
        return Size{std::ceil(r.width()) + 2, std::ceil(r.height())};
    };
    const BubbleFit fit = BubbleLayout::fit(t.textRect, linksHeight, linksWidth, measure);
    caption = QStringLiteral("scale %1, font %2, wrap %3 pt").arg(fit.scale).arg(fit.fontScale).arg(fit.textWidth);

    // Points per art pixel. The painter is scaled by 2 below, so at a fit scale of 1 an art pixel
    // covers 0.5 * 2 = 1 image pixel.
    const double P = fit.scale * 0.5;
    const QSizeF cloud(BubbleArt::canvasWidth * P, BubbleArt::canvasHeight * P);
    const double tail = BubbleArt::tailSide * P;
    // The tail is drawn flush with the bottom and overlaps the cloud by a fifth: a tail of 50
    // points starts 10 above the cloud's lower edge.
    const QSizeF size(cloud.width(), cloud.height() + 0.8 * tail);
    // The extra 24 pixels are 12 points below the tail, room for the red ring under the tip.
    QImage image = sheetImage(int(std::ceil(size.width() * 2)), int(std::ceil(size.height() * 2)) + 24);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(2, 2);
    p.drawImage(QRectF(QPointF(0, 0), cloud), BubbleArt::frame(palette, QStringLiteral("idle"), 0));

    // The trail under the cloud, its tip over a head 28 % in from the near edge.
    const double headX = size.width() * (line.opensRight ? ThoughtTrail::headAlong : 1 - ThoughtTrail::headAlong);
    // The theme gives the tip in canvas coordinates, so the tail's own origin comes off first.
    // Mirroring counts it from the other side: in a tail 50 wide, a tip at 15 moves to 35.
    const double tipInTail = (t.tailTip.x - t.tailRect.x) * P;
    const double tipX = line.opensRight ? tail - tipInTail : tipInTail;
    const double left = ThoughtTrail::tailX(headX, size.width(), tail, tipX);
    QImage trail = BubbleArt::frame(palette, QStringLiteral("tailIdle"), 0);
    if (line.opensRight) trail = trail.mirrored(true, false);
    p.drawImage(QRectF(left, size.height() - tail, tail, tail), trail);
    const double tipY = size.height() - tail + (t.tailTip.y - t.tailRect.y) * P;
    p.setPen(QPen(QColor(230, 30, 30), 1));
    p.drawEllipse(QPointF(headX, tipY + 2 + 4), 3, 3);  // where the anchor's top would be

    // The text box keeps the art's height and place, centred across the cloud.
    const QRectF box((cloud.width() - fit.textBox.width) / 2, fit.textBox.y, fit.textBox.width, fit.textBox.height);
    const Size textSize = measure(fit.textWidth, fit.fontScale);
    // Text and links are centred as one block. With 40 of text, 24 of links and the box centre at
    // 100, the text runs from 68 to 108 and the links from 116 to 132.
    const double blockHeight = textSize.height + linksHeight;
    const QRectF textRect(box.center().x() - fit.textWidth / 2, box.center().y() - blockHeight / 2, fit.textWidth, textSize.height);
    p.setFont(bubbleFont(fit.fontScale));
    p.setPen(palette.text);
    p.drawText(textRect, Qt::TextWordWrap | Qt::AlignHCenter, line.text);
    if (line.links) {
        const QFontMetricsF small(linkFont(false), &image);
        const double y = textRect.bottom() + 8;
        const double x = box.center().x() - linksWidth / 2;
        p.setFont(linkFont(false));
        p.setPen(palette.link);
        p.drawText(QPointF(x, y + small.ascent()), links);
        p.setFont(linkFont(true));
        // Uses the smaller font's ascent too, so that both runs stand on one baseline.
        p.drawText(QPointF(x + small.horizontalAdvance(links), y + small.ascent()), primary);
    }
    return image;
}

}  // namespace

// The sheet has room for six clips of six frames, with the full-size bubble below. More clips or
// frames need a larger sheet, and the 6 * rowHeight that places the big bubble has to grow with
// the rows.
QImage clips(const BubblePalette& palette) {
    const BubbleTheme t = BubbleArt::theme();
    const bool dark = palette.theme == QLatin1String("dark");
    const int cell = 260;  // body frames at half size
    const int label = 110;
    const int rowHeight = 190;
    const int full = BubbleArt::canvasHeight + 2 * BubbleArt::tailSide;
    QImage sheet = sheetImage(label + 6 * cell, 6 * rowHeight + full + 40);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    p.setFont(font);
    int row = 0;
    for (const auto& [name, clip] : t.labelledClips()) {
        const int top = row * rowHeight;
        const bool isTail = name.startsWith(QStringLiteral("tail"));
        // Set again for each row, because the cross on a tail frame leaves the pen red.
        p.setPen(Qt::black);
        p.drawText(QRectF(6, top, label - 10, rowHeight), Qt::AlignVCenter | Qt::TextWordWrap,
                   QStringLiteral("%1\n%2 frames\n%3 fps").arg(name).arg(clip->frames.size()).arg(clip->fps));
        for (size_t i = 0; i < clip->frames.size(); ++i) {
            const QImage image = BubbleArt::frame(palette, name, int(i));
            // Tail frames keep their full size, so the tip can be marked below without scaling.
            const QSizeF shown = isTail ? QSizeF(image.size()) : QSizeF(image.size()) / 2;
            const QRectF r(label + double(i) * cell, top + 6, shown.width(), shown.height());
            checker(p, r, dark);
            p.drawImage(r, image);
            if (isTail) cross(p, r.topLeft() + QPointF(t.tailTip.x - t.tailRect.x, t.tailTip.y - t.tailRect.y));
        }
        ++row;
    }
    // The resting bubble at full size, the trail at its place in the art, every rect outlined.
    const double top = 6 * rowHeight + 20;
    const QPointF origin(label, top + BubbleArt::tailSide);
    const QRectF area(origin.x() - BubbleArt::tailSide, top, BubbleArt::canvasWidth + 2 * BubbleArt::tailSide, full);
    checker(p, area, dark);
    p.drawImage(origin, BubbleArt::frame(palette, QStringLiteral("idle"), 0));
    p.drawImage(origin + QPointF(t.tailRect.x, t.tailRect.y), BubbleArt::frame(palette, QStringLiteral("tailIdle"), 0));
    const auto at = [&](const BubbleRect& r) { return QRectF(origin.x() + r.x, origin.y() + r.y, r.width, r.height); };
    outline(p, QRectF(origin, QSizeF(BubbleArt::canvasWidth, BubbleArt::canvasHeight)), QColor(120, 120, 120));
    outline(p, at(t.textRect), QColor(40, 90, 230));
    outline(p, at(t.buttonRect), QColor(30, 160, 60));
    outline(p, at(t.tailRect), QColor(240, 140, 20));
    cross(p, origin + QPointF(t.tailTip.x, t.tailTip.y));
    p.setPen(Qt::black);
    p.drawText(QPointF(label + BubbleArt::canvasWidth + 2 * BubbleArt::tailSide - 60, top + 20),
               QStringLiteral("blue text, green button, orange tail, red tip"));
    p.drawImage(QPointF(label + BubbleArt::canvasWidth + 2 * BubbleArt::tailSide, top + 40), BubbleArt::button(palette, false));
    p.drawImage(QPointF(label + BubbleArt::canvasWidth + 2 * BubbleArt::tailSide + 170, top + 40), BubbleArt::button(palette, true));
    return sheet;
}

QImage samples(const BubblePalette& palette, std::vector<QImage>* each) {
    // Short and long text, each with and without links, and two bubbles for either side.
    const SampleLine lines[] = {
        {QStringLiteral("Time to stand up for a moment."), false, false},
        {QStringLiteral("Time for a little stretch."), true, true},
        {QStringLiteral("You did 3 stretches today and drank 5 glasses of water. Keep going, one sip at a time, and stand "
                        "up when the next break comes round."),
         false, true},
        {QStringLiteral("A long day at the desk deserves a kind ending: roll your shoulders, look out of the window for a "
                        "while, drink some water and stand up before the next meeting starts."),
         true, false},
    };
    std::vector<std::pair<QImage, QString>> bubbles;
    int width = 0, height = 0;
    for (const SampleLine& line : lines) {
        QString caption;
        QImage image = bubble(palette, line, caption);
        width += image.width() + 30;
        height = std::max(height, image.height() + 30);
        // Has to come before the move below, which gives the image away.
        if (each) each->push_back(image);
        bubbles.emplace_back(std::move(image), caption);
    }
    // Each bubble already brought a gap of 30, and the last 30 is the left margin: images 400 and
    // 500 wide make a sheet of 990 and stand at 30 and 460.
    QImage sheet = sheetImage(width + 30, height + 20);
    sheet.fill(palette.theme == QLatin1String("dark") ? QColor(30, 32, 38) : QColor(210, 216, 224));
    QPainter p(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    p.setFont(font);
    int x = 30;
    for (const auto& [image, caption] : bubbles) {
        p.drawImage(QPointF(x, 40), image);
        p.setPen(palette.theme == QLatin1String("dark") ? Qt::white : Qt::black);
        p.drawText(QPointF(x, 24), caption);
        x += image.width() + 30;
    }
    return sheet;
}

}  // namespace whiskerly::BubbleContactSheet
