/*
 * Holds the built-in coats as plain colour data. Each look starts from base, which supplies shared
 * pinks, and then sets or replaces what makes it different. A colour left unset stays an invalid
 * QColor, which CatLook reads as none or as a fallback to another colour, so leaving a line out is
 * also a setting.
 */
#include "CatLook.h"

namespace whiskerly {

namespace {

// Fur, outline and iris are not filled in here, so a new look has to set all three itself.
CatLook base(const QString& id, const QString& name) {
    CatLook look;
    look.id = id;
    look.displayName = name;
    look.innerEar = QColor(244, 170, 178);
    look.nose = QColor(233, 132, 140);
    look.blush = QColor(255, 120, 140);
    return look;
}

}  // namespace

QVector<CatLook> CatLook::builtIn() {
    using P = CatLook::Part;
    QVector<CatLook> looks;

    CatLook orange = base(QStringLiteral("orange-tabby"), QStringLiteral("Orange Tabby"));
    orange.fur = QColor(243, 164, 82);
    orange.outline = QColor(110, 60, 30);
    orange.belly = QColor(253, 231, 200);
    orange.stripes = QColor(221, 121, 48);
    orange.tailTip = QColor(221, 121, 48);
    orange.iris = QColor(150, 196, 80);
    looks.append(orange);

    CatLook black = base(QStringLiteral("black-heart"), QStringLiteral("Black Heart"));
    black.fur = QColor(58, 54, 64);
    black.outline = QColor(22, 18, 26);
    // The outline is almost as dark as the fur, so closed eyes and whiskers drawn in it would be
    // lost. This is the one look that sets a light detail colour.
    black.detail = QColor(196, 188, 204);
    black.belly = QColor(246, 240, 236);
    // The heart is painted in the belly colour, so it depends on belly differing from the fur.
    black.heart = true;
    black.socks = QColor(246, 240, 236);
    black.innerEar = QColor(196, 130, 146);
    black.nose = QColor(120, 90, 100);
    black.iris = QColor(246, 196, 70);
    looks.append(black);

    // The shortest look: with no belly set the underside matches the fur, and the ear, nose and
    // blush pinks stay those of base.
    CatLook white = base(QStringLiteral("white"), QStringLiteral("White"));
    white.fur = QColor(252, 250, 246);
    white.outline = QColor(120, 108, 104);
    white.iris = QColor(110, 176, 230);
    looks.append(white);

    CatLook patches = base(QStringLiteral("white-black-patches"), QStringLiteral("Patches"));
    patches.fur = QColor(252, 250, 246);
    patches.outline = QColor(46, 40, 46);
    patches.tail = QColor(52, 48, 56);
    // Colours one ear alone; earFur is unset, so the other ear falls back to the white fur.
    patches.nearEarFur = QColor(52, 48, 56);
    patches.iris = QColor(130, 190, 90);
    // Both torso blobs have a negative y and so sit on the back, a fifth and about four fifths of
    // the way along. The leg patch names the far hind leg, and the near one stays white.
    patches.patches = {
        {P::torso, QColor(52, 48, 56), 0.2, -0.75, 0.55, 1.3},
        {P::torso, QColor(52, 48, 56), 0.78, -0.9, 0.3, 0.8},
        {P::head, QColor(52, 48, 56), -42, 52, 62, 62},
        {P::farHind, QColor(52, 48, 56), 0.1, 0, 0.6, 2.5},
    };
    looks.append(patches);

    CatLook blue = base(QStringLiteral("blue-velvet"), QStringLiteral("Blue Velvet"));
    blue.fur = QColor(148, 158, 176);
    blue.outline = QColor(58, 64, 82);
    blue.belly = QColor(172, 181, 197);
    blue.innerEar = QColor(214, 160, 170);
    blue.nose = QColor(126, 120, 140);
    blue.iris = QColor(236, 160, 60);
    looks.append(blue);

    CatLook brown = base(QStringLiteral("brown-tabby"), QStringLiteral("Brown Tabby"));
    brown.fur = QColor(166, 132, 98);
    brown.outline = QColor(70, 48, 32);
    brown.belly = QColor(232, 214, 188);
    brown.stripes = QColor(92, 66, 46);
    brown.tailTip = QColor(92, 66, 46);
    brown.iris = QColor(160, 200, 90);
    looks.append(brown);

    CatLook calico = base(QStringLiteral("calico"), QStringLiteral("Calico"));
    calico.fur = QColor(253, 250, 244);
    calico.outline = QColor(92, 60, 44);
    calico.tail = QColor(240, 152, 70);
    calico.nearEarFur = QColor(240, 152, 70);
    // Applies to the far ear here, since nearEarFur overrides it for the near one: one ear is
    // dark, the other orange.
    calico.earFur = QColor(60, 52, 56);
    calico.iris = QColor(226, 170, 60);
    // The head gets orange at longitude -48 and dark at 44, one blob on either side of the face.
    // The dark tail patch lies over a tail that is orange throughout.
    calico.patches = {
        {P::torso, QColor(240, 152, 70), 0.05, -0.7, 0.5, 1.2},
        {P::torso, QColor(60, 52, 56), 0.55, -0.85, 0.42, 0.9},
        {P::head, QColor(240, 152, 70), -48, 48, 70, 60},
        {P::head, QColor(60, 52, 56), 44, 52, 56, 54},
        {P::tail, QColor(60, 52, 56), 0.55, 0, 0.25, 3},
        {P::nearHind, QColor(240, 152, 70), 0.05, 0, 0.5, 3},
    };
    looks.append(calico);

    CatLook siamese = base(QStringLiteral("siamese"), QStringLiteral("Siamese"));
    siamese.fur = QColor(244, 232, 214);
    siamese.outline = QColor(82, 60, 50);
    // This one colour covers face, ears, feet and tail, so socks, tail and earFur stay unset.
    siamese.points = QColor(96, 70, 58);
    siamese.innerEar = QColor(160, 110, 110);
    siamese.nose = QColor(110, 80, 76);
    siamese.iris = QColor(100, 170, 235);
    looks.append(siamese);

    return looks;
}

}  // namespace whiskerly
