/*
 * Shows the welcome draft's cat at its chosen size above a caption that names its look. A change
 * of the draft runs applyDraft(), which hands fresh properties to the preview view, rewrites the
 * caption and steers the size animation. The animation's ticks write side_, and place() turns
 * side_ into the view's geometry, so side_ is what is drawn now while the animation's end value is
 * the target.
 */
#include "Onboarding/WelcomeCatPreview.h"

#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/CatPreviewScale.h"
#include "CatPacks/CatPreviewView.h"
#include "Onboarding/WelcomeLook.h"
#include "Onboarding/WelcomeModel.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/CatSettingsViewModel.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeText.h"

#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace whiskerly {

WelcomeCatPreview::WelcomeCatPreview(WelcomeModel& welcome, AppSettingsViewModel& appModel,
                                     CatSettingsViewModel* catModel, CatPackCatalog* catalog, QWidget* parent)
    : QWidget(parent), welcome_(welcome), appModel_(appModel), catModel_(catModel), catalog_(catalog),
      side_(welcome.draft().size) {
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    area_ = new QWidget;
    area_->setFixedSize(width, static_cast<int>(std::ceil(CatPreviewScale::areaHeight)));
    cat_ = new CatPreviewView(area_);
    column->addWidget(area_);
    caption_ = new ThemeLabel(QString(), TextStyle::caption, Theme::textSecondary);
    caption_->setWordWrap(true);
    caption_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    caption_->setFixedWidth(width);
    // Keeps the caption's room reserved, so a shorter text doesn't pull the layout together.
    caption_->setMinimumHeight(captionRoom);
    column->addWidget(caption_);

    resize_ = new QVariantAnimation(this);
    resize_->setDuration(resizeMs);
    resize_->setEasingCurve(QEasingCurve::OutCubic);
    connect(resize_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        side_ = value.toDouble();
        place();
    });

    // The signal reports later changes only, so the first state is applied by hand, once the view,
    // caption and animation it touches exist.
    connect(&welcome_, &WelcomeModel::draftChanged, this, &WelcomeCatPreview::applyDraft);
    applyDraft();
}

// The view is a child of area_ and still alive here; QWidget's own destructor deletes the children
// afterwards.
WelcomeCatPreview::~WelcomeCatPreview() { cat_->stop(); }

QString WelcomeCatPreview::captionText(const QString& lookName) {
    return QStringLiteral("Your buddy starts as ") + WelcomeLook::withArticle(lookName) +
           QStringLiteral(". More looks are waiting in My Cat once you're set up.");
}

void WelcomeCatPreview::applyDraft() {
    const WelcomeDraft& draft = welcome_.draft();
    CatPreviewView::Properties properties;
    if (catalog_) properties.pack = catalog_->pack(draft.selectedCatID);
    properties.animating = false;
    properties.size = 320;
    properties.catDisplayName = draft.catName;
    properties.showsShadow = draft.catShadow;
    // Either reduce-motion setting, the app's or the system's, is enough to turn the puff off.
    properties.puffOnSwitch = !appModel_.reduceMotion() && !appModel_.systemReduceMotion();
    properties.puffSound = catModel_ && catModel_->puffSound();
    properties.appearStyle = AppearStyle::puff;
    cat_->apply(properties);
    const QString lookName =
        WelcomeLook::name(catModel_, draft.selectedCatID).value_or(WelcomeLook::fallbackName);
    setLabelText(caption_, captionText(lookName));

    // Compares with the target and not with side_, so renaming the cat halfway through a resize
    // from 100 to 140 doesn't restart it. The end value is invalid until the first call, which
    // therefore always gets through.
    if (draft.size != resize_->endValue().toDouble() || !resize_->endValue().isValid()) {
        resize_->stop();
        if (isVisible()) {
            // Starts from the side shown now, so a new size chosen in mid-resize carries on
            // without a jump.
            resize_->setStartValue(side_);
            resize_->setEndValue(draft.size);
            resize_->start();
        } else {
            // While hidden, as during construction, the size is taken at once; the end value is
            // still recorded for the next comparison.
            resize_->setEndValue(draft.size);
            side_ = draft.size;
        }
    }
    place();
}

void WelcomeCatPreview::place() {
    // With the area 200 wide, a side of 120 gives x = 40 and puts the top 120 above the area's
    // bottom edge.
    const int side = static_cast<int>(std::lround(side_));
    // Bottom centre: the cat grows upwards from where it stands.
    cat_->setGeometry((area_->width() - side) / 2, area_->height() - side, side, side);
}

}  // namespace whiskerly
