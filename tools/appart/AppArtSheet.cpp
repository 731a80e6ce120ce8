/*
 * Lays the small copies out ten to a row in list order, each on its own checker board with its
 * file name in the strip below. draw takes the sheet's height from the length of the list, then
 * paints board, picture and label one cell after another.
 */
#include "AppArtSheet.h"

#include <QFileInfo>
#include <QPainter>

namespace whiskerly::AppArtSheet {

namespace {

constexpr int sheetCell = 200;
constexpr int sheetLabel = 28;
constexpr int sheetColumns = 10;

void sheetChecker(QPainter& p, const QRect& r) {
    p.fillRect(r, QColor(236, 240, 244));
    const int s = 10;
    // inner is 192 pixels wide, so the twentieth square starts at 190 and the intersection cuts it
    // to 2 pixels.
    for (int y = 0; y * s < r.height(); ++y)
        for (int x = 0; x * s < r.width(); ++x)
            if ((x + y) % 2) p.fillRect(QRect(r.left() + x * s, r.top() + y * s, s, s).intersected(r), QColor(222, 228, 234));
}

}  // namespace

QImage draw(const QVector<AppArtWriter::Written>& written) {
    // Rounds up: 11 pictures give (11 + 9) / 10 = 2 rows. An empty list gives 0, which the next
    // line raises to 1 so that the sheet still has a height.
    const int rows = int((written.size() + sheetColumns - 1) / sheetColumns);
    QImage sheet(sheetColumns * sheetCell, std::max(1, rows) * (sheetCell + sheetLabel), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QRect cell(int(i % sheetColumns) * sheetCell, int(i / sheetColumns) * (sheetCell + sheetLabel), sheetCell, sheetCell);
        const QRect inner = cell.adjusted(4, 4, -4, -4);
        sheetChecker(p, inner);
        const QImage& image = written[i].image;
        // A drawing that failed leaves a null image and an empty path, so its cell stays a bare
        // board without a label.
        if (!image.isNull()) {
            const QSize fitted = image.size().scaled(inner.size(), Qt::KeepAspectRatio);
            p.drawImage(QRect(inner.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted), image);
        }
        p.setPen(Qt::black);
        p.drawText(QRect(cell.left() + 2, cell.bottom(), sheetCell - 4, sheetLabel), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere,
                   QFileInfo(written[i].path).fileName());
    }
    return sheet;
}

}  // namespace whiskerly::AppArtSheet
