/*
 * Lays frames out on sheets for checking by eye. The clip sheet renders finished frames into a
 * grid with guide lines, while the walk strip paints at one drawing unit per pixel so that
 * distances can be compared directly. The puff sheet tiles its frames with their names. All three
 * put a checkerboard behind the art so that transparent areas show.
 */
#include "ContactSheet.h"

#include "CatPainter.h"
#include "PuffArt.h"

#include <QPainter>
#include <algorithm>

namespace whiskerly {

namespace {

void checker(QPainter& p, const QRectF& r) {
    p.fillRect(r, QColor(236, 240, 244));
    const int s = 16;
    // Squares are counted from the corner of r, so the pattern starts the same way in each cell;
    // the intersection trims squares that would spill over the right or bottom edge.
    for (int y = 0; y * s < r.height(); ++y)
        for (int x = 0; x * s < r.width(); ++x)
            if ((x + y) % 2) p.fillRect(QRectF(r.left() + x * s, r.top() + y * s, s, s).intersected(r), QColor(224, 230, 236));
}

}  // namespace

QImage ContactSheet::clips(const CatLook& look, const QVector<CatClip>& clips, int cell) {
    const int label = 90;
    const int wrap = 10;
    // The extra 14 pixels hold the frame name under each cell.
    const int rowHeight = cell + 14;
    int columns = 1;
    int rows = 0;
    for (const CatClip& c : clips) {
        columns = std::max(columns, std::min(wrap, int(c.frames.size())));
        // Rounds up to whole rows, so 23 frames take 3 rows. The drawing loop advances row by the
        // same formula, and the two must stay equal or clips will run off the sheet.
        rows += (int(c.frames.size()) + wrap - 1) / wrap;
    }
    QImage sheet(label + columns * cell, rows * rowHeight, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    int row = 0;
    for (const CatClip& clip : clips) {
        const int top = row * rowHeight;
        p.setPen(Qt::black);
        p.drawText(QRectF(4, top, label - 8, cell), Qt::AlignVCenter | Qt::TextWordWrap,
                   QStringLiteral("%1\n%2 fps%3\n%4 drawn\n%5 shown")
                       .arg(clip.name)
                       .arg(clip.fps)
                       .arg(clip.loop ? QStringLiteral(", loop") : QString())
                       .arg(clip.frames.size())
                       .arg(clip.play.size()));
        for (int i = 0; i < clip.frames.size(); ++i) {
            const QRectF r(label + (i % wrap) * cell, top + (i / wrap) * rowHeight, cell, cell);
            checker(p, r);
            p.drawImage(r, CatPainter::render(look, clip.frames[i].pose));
            p.setPen(QPen(QColor(230, 40, 40, 170), 1));
            // Uses the painter's own anchor fraction, so the line follows the cell size: a
            // 200-pixel cell has it 180 pixels down.
            const qreal ground = r.top() + cell * (1 - CatPainter::footAnchorY);
            p.drawLine(QPointF(r.left(), ground), QPointF(r.right(), ground));
            p.setPen(QPen(QColor(40, 80, 230, 90), 1, Qt::DashLine));
            p.drawLine(QPointF(r.left() + cell * CatPainter::footAnchorX, r.top()),
                       QPointF(r.left() + cell * CatPainter::footAnchorX, r.bottom()));
            // The top of a cat preview's area: the cat should stay below it.
            p.setPen(QPen(QColor(40, 160, 80, 90), 1, Qt::DashLine));
            p.drawLine(QPointF(r.left(), r.top() + cell * 0.24), QPointF(r.right(), r.top() + cell * 0.24));
            p.setPen(QColor(90, 90, 90));
            p.drawText(QRectF(r.left(), r.bottom(), cell, 14), Qt::AlignCenter, clip.frames[i].name);
        }
        row += (int(clip.frames.size()) + wrap - 1) / wrap;
    }
    // Painting has to finish before the image is handed back, since the painter would otherwise
    // still be active on it.
    p.end();
    return sheet;
}

QImage ContactSheet::walkStrip(const CatLook& look, const CatClip& walk) {
    // Drawn in drawing units, one unit a pixel, so the guides match the stride exactly.
    const int frames = int(walk.frames.size());
    // The stride is shared equally between the frames, so after k frames the cat has moved k *
    // step units.
    const qreal step = CatClips::walkStride / frames;
    // One frame's width plus two strides leaves room for the last row's shift, which is less than
    // one stride.
    const int width = int(CatPainter::design + CatClips::walkStride * 2);
    const int rowHeight = 110;
    QImage strip(width, frames * rowHeight, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::white);
    QPainter p(&strip);
    for (int k = 0; k < frames; ++k) {
        const QRectF row(0, k * rowHeight, width, rowHeight);
        checker(p, row);
        // The frame is painted at full size and then cropped to its bottom 110 units, from y 402
        // to 512. That keeps the paws and the ground line at 460.8 without needing a partial
        // paint.
        QImage frame(CatPainter::design, CatPainter::design, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        QPainter fp(&frame);
        CatPainter::paint(fp, look, walk.frames[k].pose);
        // The frame painter is closed before the frame is copied from below.
        fp.end();
        // Each row shows the frame moved on by the ground covered so far.
        p.drawImage(QPointF(k * step, row.top()), frame.copy(0, CatPainter::design - rowHeight, CatPainter::design, rowHeight));
    }
    p.setPen(QPen(QColor(230, 40, 40, 140), 1));
    // The vertical lines cross all rows at fixed positions, so a planted paw that slides shows up
    // against them.
    for (int x = 0; x < width; x += 24) p.drawLine(x, 0, x, strip.height());
    p.end();
    return strip;
}

QImage ContactSheet::puff() {
    const int cell = PuffArt::canvas;
    // The width allows frameCount / 2 columns while the placement below wraps at 4, which match
    // for eight frames. Changing the frame count means changing both. The sheet is not cleared
    // first, as the checkerboards cover the cells.
    QImage sheet(cell * PuffArt::frameCount / 2, cell * 2, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&sheet);
    for (int i = 0; i < PuffArt::frameCount; ++i) {
        const QRectF r((i % 4) * cell, (i / 4) * cell, cell, cell);
        checker(p, r);
        p.drawImage(r, PuffArt::frame(i));
        p.setPen(Qt::black);
        // The index is padded to three digits, so frame 3 is labelled puff_003.
        p.drawText(r.adjusted(6, 4, 0, 0), QStringLiteral("puff_%1").arg(i, 3, 10, QLatin1Char('0')));
    }
    p.end();
    return sheet;
}

}  // namespace whiskerly
