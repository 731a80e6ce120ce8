/*
 * Converts between the sizes callers use and the stop indices a TickSlider uses. A move of the
 * slider goes from index to allowed size, into size_, and out through onSizeChanged. setSize goes
 * the other way, through stopOf to the slider's index.
 */
#include "Settings/CatSizeSlider.h"

#include "Settings/AppPreferences.h"
#include "Settings/TickSlider.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace whiskerly {

// The comparison is exact, so a size that differs from an allowed one only by rounding counts as
// unknown and gives 0. That result is a valid index as long as the list isn't empty, which name
// relies on.
int CatSizeSlider::stopOf(double size) {
    const auto& sizes = AppPreferences::allowedCatSizes;
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i] == size) return static_cast<int>(i);
    return 0;
}

QString CatSizeSlider::name(double size) {
    return QString::fromLatin1(AppPreferences::catSizeNames[static_cast<size_t>(stopOf(size))]);
}

QString CatSizeSlider::caption(const QString& catName) {
    return QStringLiteral("How big ") + (catName.isEmpty() ? QStringLiteral("your cat") : catName) +
           QStringLiteral(" is on your desktop.");
}

CatSizeSlider::CatSizeSlider(double size, QWidget* parent) : QWidget(parent), size_(size) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    slider_ = new TickSlider(static_cast<int>(AppPreferences::allowedCatSizes.size()), 6, QSizeF(26, 20));
    slider_->setAccessibleName(QStringLiteral("Size"));
    slider_->valueText = [this] { return name(size_); };
    // The index is set before onIndexChanged is assigned, so placing the slider at its first stop
    // can't overwrite size_ or reach a caller.
    slider_->setIndex(stopOf(size));
    slider_->onIndexChanged = [this](int index) {
        size_ = AppPreferences::allowedCatSizes[static_cast<size_t>(index)];
        if (onSizeChanged) onSizeChanged(size_);
    };
    layout->addWidget(slider_);
    auto* ends = new QHBoxLayout;
    ends->setContentsMargins(0, 0, 0, 0);
    auto* first = new ThemeLabel(QString::fromLatin1(AppPreferences::catSizeNames.front()), TextStyle::caption,
                                 Theme::textSecondary);
    auto* last = new ThemeLabel(QString::fromLatin1(AppPreferences::catSizeNames.back()), TextStyle::caption,
                                Theme::textSecondary);
    first->setAccessibleName(QString());
    last->setAccessibleName(QString());
    ends->addWidget(first);
    ends->addStretch(1);
    ends->addWidget(last);
    layout->addLayout(ends);
}

void CatSizeSlider::setSize(double size) {
    // Assigned before the index moves, because valueText names whatever size_ holds when it is
    // asked.
    size_ = size;
    slider_->setIndex(stopOf(size));
}

}  // namespace whiskerly
