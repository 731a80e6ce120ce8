/*
 * Holds the stills as data and builds the names of their files. AppArtWriter walks the list in
 * this order, which also fixes the order of the results, looks each clip up by its name and stops
 * when a clip gives no poses.
 */
#include "AppArtTable.h"

namespace whiskerly::AppArtTable {

// The four numbers after the mark are the cat's box as parts of the picture: home-hero gets left
// 0.03 * 1800 = 54 and width 0.28 * 1800 = 504, so the box ends at 558, inside the 600. An entry
// that stops there keeps frames at 0 and gives two files, light and dark. One that goes on with
// "16, 5" adds 16 frame files, 18 in all.
QVector<AppArt> stills() {
    // Sizes are the largest place each picture is shown, in pixels at 2x. The cat boxes leave
    // room for the props and marks; the hero keeps its cat in the left 600 pixels, where the
    // welcome window has no text.
    return {
        {QStringLiteral("home-hero"), {1800, 1200}, QStringLiteral("sit"), 0, ArtProp::cushion, ArtMark::stars,
         0.03, 0.2, 0.28, 0.62},
        {QStringLiteral("popover-cat"), {240, 180}, QStringLiteral("happy"), 10, ArtProp::cushion, ArtMark::sparkles,
         0.14, 0.06, 0.72, 0.8},
        {QStringLiteral("empty-state"), {240, 180}, QStringLiteral("sleep"), 0, ArtProp::rug, ArtMark::sleep,
         0.12, 0.16, 0.7, 0.7},
        {QStringLiteral("suggestion-cat"), {260, 260}, QStringLiteral("sit"), 20, ArtProp::cushion, ArtMark::bubble,
         0.06, 0.16, 0.66, 0.76},
        {QStringLiteral("encourage-cat"), {340, 268}, QStringLiteral("happy"), 12, ArtProp::cushion, ArtMark::hearts,
         0.12, 0.06, 0.66, 0.82},
        {QStringLiteral("reminder-stand"), {320, 280}, QStringLiteral("idle"), 0, ArtProp::desk, ArtMark::sun,
         0.08, 0.14, 0.72, 0.74},
        {QStringLiteral("reminder-stretch"), {320, 280}, QStringLiteral("stretch"), 6, ArtProp::mat, ArtMark::sparkles,
         0.06, 0.22, 0.88, 0.64},
        {QStringLiteral("reminder-water"), {320, 280}, QStringLiteral("drink"), 1, ArtProp::rug, ArtMark::drop,
         0.08, 0.2, 0.82, 0.66},
        {QStringLiteral("focus-sleep"), {440, 374}, QStringLiteral("sleep"), 0, ArtProp::bed, ArtMark::sleep,
         0.1, 0.22, 0.74, 0.62, 16, 5},
        {QStringLiteral("focus-awake"), {480, 344}, QStringLiteral("wake"), 0, ArtProp::bed, ArtMark::sparkles,
         0.12, 0.06, 0.72, 0.8, 19, 5},
        {QStringLiteral("activity-cat"), {240, 168}, QStringLiteral("idle"), 0, ArtProp::rug, ArtMark::bars,
         0.04, 0.1, 0.66, 0.8, 12, 3},
        {QStringLiteral("settings-cat"), {400, 340}, QStringLiteral("groom"), 0, ArtProp::cushion, ArtMark::yarn,
         0.06, 0.08, 0.7, 0.8, 12, 3},
        {QStringLiteral("schedule-cat"), {400, 380}, QStringLiteral("sit"), 0, ArtProp::cushion, ArtMark::clock,
         0.3, 0.1, 0.64, 0.8, 12, 3},
        {QStringLiteral("about-cat"), {400, 360}, QStringLiteral("happy"), 0, ArtProp::cushion, ArtMark::hearts,
         0.14, 0.08, 0.72, 0.8, 12, 4},
    };
}

QString stillFile(const AppArt& art, bool dark) {
    return art.name + (dark ? QStringLiteral("_dark@2x.png") : QStringLiteral("_light@2x.png"));
}

// The index is padded to two digits, so 5 becomes "05" and the files sort by name in frame order.
// From 100 on the number takes three digits and is not cut, which would end that sorting.
QString frameFile(const AppArt& art, int index) {
    return QStringLiteral("%1_%2@2x.png").arg(art.name).arg(index, 2, 10, QLatin1Char('0'));
}

}  // namespace whiskerly::AppArtTable
