/*
 * Turns a press into one request for a picture and passes the result on. The button disables
 * itself, calls makeFile_ and is enabled again by the callback, which then calls present_.
 */
#include "Activity/ShareWeekButton.h"

#include "Theme/Theme.h"
#include "Theme/ThemeEnvironment.h"

#include <QPointer>

namespace whiskerly {

ShareWeekButton::ShareWeekButton(MakeFile makeFile, Present present, QWidget* parent)
    : PillButton(PillStyle::smallSecondaryPill, QStringLiteral("Share"), parent), makeFile_(std::move(makeFile)),
      present_(std::move(present)) {
    setObjectName(QStringLiteral("home.share"));
    setSymbol(QStringLiteral("arrowshape.turn.up.right.fill"), 12);
    setSelection(false, Theme::textPrimary,
                 ThemeEnvironment::reducesTransparency(this) ? Theme::cardSolid : Theme::cardOverArt);
    setToolTip(QStringLiteral("Share your week as a picture"));
    setAccessibleName(QStringLiteral("Share your week"));
    connect(this, &QPushButton::clicked, this, &ShareWeekButton::share);
}

void ShareWeekButton::share() {
    // share() is public and can be called without a click, so the enabled state is checked here
    // too.
    if (!makeFile_ || !isEnabled()) return;
    setEnabled(false);
    QPointer<ShareWeekButton> self(this);
    // The callback has to come for a failure as well, with no file, or the button stays disabled.
    // It may come after the button is gone, hence the guarded pointer.
    makeFile_([self](const std::optional<QString>& file) {
        if (!self) return;
        self->setEnabled(true);
        if (self->present_) self->present_(file);
    });
}

}  // namespace whiskerly
