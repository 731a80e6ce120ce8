/*
 * Builds a card with the required rows of the computer check, giving title and status on one line
 * and the detail below. Everything happens in the constructor and the probe isn't kept, so changed
 * facts show only in a newly made step.
 */
#include "Onboarding/WelcomeCheckStep.h"

#include "Diagnostics/SystemCheckProbe.h"
#include "Reminders/AccessibilityTexts.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeText.h"

#include <QVBoxLayout>

namespace whiskerly {

WelcomeCheckStep::WelcomeCheckStep(SystemCheckProbe* probe, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* card = new ThemeCard(16);
    layout->addWidget(card);
    // Stands in for the check list until that view is part of the application.
    if (!probe) {
        card->contentLayout()->addWidget(new CardCaption(QStringLiteral("The check isn't available right now.")));
        // The probe is dereferenced below, so without one the card ends with this caption.
        return;
    }
    const auto rows = SystemCheck::rows(probe->facts(), SystemCheck::Context::welcome, AccessPermission::path());
    for (const SystemCheck::Row& row : rows) {
        // Optional rows are left out here.
        if (!row.required) continue;
        card->contentLayout()->addWidget(
            new ThemeLabel(row.title + QStringLiteral(": ") + SystemCheck::toString(row.status), TextStyle::body,
                           Theme::textPrimary));
        card->contentLayout()->addWidget(new CardCaption(row.detail));
    }
}

}  // namespace whiskerly
