/*
 * Fills a fixed-width view with a heading and a two-column grid, one cell for each catalog entry.
 * All of it happens once in the constructor: because the width is fixed, texts are measured and
 * cut there and need no work on a later resize.
 */
#include "Settings/CatBreedsInfoView.h"

#include "CatPacks/CatBreed.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeDivider.h"
#include "Theme/ThemeText.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace whiskerly {

CatBreedsInfoView::CatBreedsInfoView(const std::vector<CatCatalogEntry>& cats, QWidget* parent) : QWidget(parent) {
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);
    column->addWidget(new ThemeLabel(QStringLiteral("Meet the cats"), TextStyle::headline, Theme::textPrimary));
    auto* intro = new ThemeLabel(QStringLiteral("Each look is inspired by a real breed or coat."), TextStyle::callout,
                                 Theme::textSecondary);
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addWidget(new ThemeDivider);
    grid_ = new QGridLayout;
    grid_->setHorizontalSpacing(10);
    grid_->setVerticalSpacing(8);
    grid_->setColumnStretch(0, 1);
    grid_->setColumnStretch(1, 1);
    // What the side margins (2 * 18) and the column gap (10) leave for each column: (400 - 46) / 2
    // = 177.
    const double cellWidth = (width - 36 - 10) / 2.0;
    for (size_t i = 0; i < cats.size(); ++i) {
        auto* cell = new QWidget;
        auto* lines = new QVBoxLayout(cell);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(0);
        const QString title = CatBreed::title(cats[i].id, cats[i].displayName);
        // An unknown breed becomes an empty second line, and the accessible name below then leaves
        // out the comma.
        const QString breed = CatBreed::label(cats[i].id).value_or(QString());
        const QFont titleFont = TextStyles::font(TextStyle::callout, QFont::Medium);
        auto* titleLabel = new ThemeLabel(QFontMetrics(titleFont).elidedText(title, Qt::ElideRight,
                                                                             static_cast<int>(cellWidth)),
                                          titleFont, Theme::textPrimary);
        lines->addWidget(titleLabel);
        // Each pass scales from the full caption size, not from the last result, so the steps do
        // not compound: 95 %, then 90 %, measured again before each further step.
        QFont breedFont = TextStyles::font(TextStyle::caption);
        // Shrinks to 85 % before it is cut.
        for (double scale = 1.0; scale >= 0.85 && QFontMetrics(breedFont).horizontalAdvance(breed) > cellWidth;
             scale -= 0.05)
            breedFont.setPointSizeF(TextStyles::font(TextStyle::caption).pointSizeF() * (scale - 0.05));
        lines->addWidget(new ThemeLabel(QFontMetrics(breedFont).elidedText(breed, Qt::ElideRight,
                                                                           static_cast<int>(cellWidth)),
                                        breedFont, Theme::textSecondary));
        cell->setAccessibleName(breed.isEmpty() ? title : title + QStringLiteral(", ") + breed);
        // Fills row by row: the fifth cat (i = 4) goes to row 2, column 0.
        grid_->addWidget(cell, static_cast<int>(i / 2), static_cast<int>(i % 2), Qt::AlignLeft | Qt::AlignTop);
    }
    // Joining the column gives the cells their parent; until then the grid belongs to no widget.
    column->addLayout(grid_);
}

}  // namespace whiskerly
