/*
 * Draws one contact-sheet image from the generated sounds, a grid of cells filled in the order of
 * the vector. A first pass finds the longest sound, which fixes the time scale, and the loop then
 * paints each cell from the back forwards: plot background, level guides, waveform, caption.
 * Nothing is changed in the sounds, and saving the image is left to the caller.
 */
#include "SoundSheet.h"

#include "Sounds/SoundLevel.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace whiskerly::synth {

QImage soundSheet(const std::vector<GeneratedSound>& sounds) {
    constexpr int columns = 4;
    constexpr int cellWidth = 420;
    constexpr int cellHeight = 150;
    constexpr int wave = 100;
    // One time scale for every cell, so lengths compare at a glance.
    double longest = 0;
    for (const auto& s : sounds) longest = std::max(longest, double(s.samples.size()) / rate);
    // Rounds up, so a part-filled last row still gets its height: 23 sounds give (23 + 3) / 4 = 6
    // rows.
    const int rows = int((sounds.size() + columns - 1) / columns);
    QImage image(columns * cellWidth, rows * cellHeight, QImage::Format_RGB32);
    image.fill(QColor(250, 248, 244));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);

    for (std::size_t n = 0; n < sounds.size(); ++n) {
        const auto& sound = sounds[n];
        const QRect cell(int(n % columns) * cellWidth, int(n / columns) * cellHeight, cellWidth, cellHeight);
        const QRect plot(cell.left() + 10, cell.top() + 8, cellWidth - 20, wave);
        painter.fillRect(plot, QColor(236, 232, 224));
        // Decibels become linear amplitude here, on the same scale as the samples: -20 dBFS would
        // give 0.1.
        const double ceiling = std::pow(10.0, SoundLevel::peakCeilingDBFS / 20);
        const double target = std::pow(10.0, SoundLevel::targetDBFS / 20);
        const double mid = plot.center().y();
        const double half = plot.height() / 2.0;
        painter.setPen(QColor(210, 120, 110));
        painter.drawLine(QPointF(plot.left(), mid - ceiling * half), QPointF(plot.right(), mid - ceiling * half));
        painter.drawLine(QPointF(plot.left(), mid + ceiling * half), QPointF(plot.right(), mid + ceiling * half));
        painter.setPen(QPen(QColor(120, 160, 120), 1, Qt::DashLine));
        painter.drawLine(QPointF(plot.left(), mid - target * half), QPointF(plot.right(), mid - target * half));

        // Min and max of the samples under each pixel column.
        const double seconds = double(sound.samples.size()) / rate;
        // The longest sound fills the 400 pixel plot; one half as long gets 200 columns.
        const int width = int(plot.width() * seconds / longest);
        painter.setPen(QColor(60, 70, 110));
        for (int x = 0; x < width; ++x) {
            // Neighbouring columns share their boundary, so no sample is skipped. With fewer
            // samples than columns both bounds can coincide, and from + 1 still gives the column
            // one sample.
            const std::size_t from = sound.samples.size() * std::size_t(x) / std::size_t(width);
            const std::size_t to = std::max(from + 1, sound.samples.size() * std::size_t(x + 1) / std::size_t(width));
            // Starting at zero ties every stroke to the midline, even where all samples have one
            // sign.
            float lo = 0, hi = 0;
            for (std::size_t i = from; i < to && i < sound.samples.size(); ++i) {
                lo = std::min(lo, sound.samples[i]);
                hi = std::max(hi, sound.samples[i]);
            }
            painter.drawLine(QPointF(plot.left() + x, mid - hi * half), QPointF(plot.left() + x, mid - lo * half));
        }

        painter.setPen(QColor(40, 40, 40));
        const QString caption = QStringLiteral("%1   %2 s   loud %3 dBFS   peak %4 dBFS")
                                    .arg(QFileInfo(sound.file).fileName())
                                    .arg(seconds, 0, 'f', 2)
                                    .arg(sound.loudDBFS.value_or(-99), 0, 'f', 1)
                                    .arg(sound.peakDBFS.value_or(-99), 0, 'f', 1);
        painter.drawText(QRect(cell.left() + 10, plot.bottom() + 6, cellWidth - 20, 30), Qt::AlignLeft | Qt::AlignTop,
                         caption);
    }
    return image;
}

}  // namespace whiskerly::synth
