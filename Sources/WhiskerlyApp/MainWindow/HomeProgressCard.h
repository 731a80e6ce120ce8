#pragma once

#include "MainWindow/HomeProgress.h"
#include "Theme/ThemeCard.h"

#include <functional>
#include <vector>

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;

namespace whiskerly {

class CardTitle;
class ProgressRing;
class StreakBadge;

// The home page's "Today's Progress" card: the streak chips beside the title (under it when
// they do not fit), and a ring per item. In a column the rings sit in a grid of two; otherwise
// in one row when it fits, else one row with the text under each ring, else the grid. A click
// on a ring or a chip opens its page through `open`.
class HomeProgressCard : public ThemeCard {
    Q_OBJECT
public:
    enum class Rings { row, stackedRow, grid };

    static inline const QString title = QStringLiteral("Today's Progress");
    static constexpr int spacing = 12;

    HomeProgressCard(bool inColumn, std::function<void(AppPage)> open, QWidget* parent = nullptr);

    // Rebuilds only on a change.
    void setInputs(const HomeProgress::Inputs& inputs);
    void setInColumn(bool inColumn);
    bool inColumn() const { return inColumn_; }

    Rings rings() const { return rings_; }
    bool chipsBesideTitle() const { return chipsBeside_; }
    const std::vector<ProgressRing*>& ringViews() const { return ringViews_; }
    const std::vector<StreakBadge*>& chipViews() const { return chipViews_; }
    // The grid's rows as item counts, for the grid arrangement.
    std::vector<int> gridRows() const;

    // The arrangement of `count` rings of the given widths in `available` points.
    static Rings ringsFor(bool inColumn, int available, int rowWidth, int stackedRowWidth);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void arrange();
    int availableWidth() const;

    bool inColumn_;
    std::function<void(AppPage)> open_;
    HomeProgress::Inputs inputs_;
    std::vector<HomeProgress::Item> items_;
    std::vector<HomeProgress::Chip> chips_;
    QBoxLayout* header_;
    CardTitle* title_;
    QWidget* chipsBox_;
    QHBoxLayout* chipsRow_;
    QWidget* ringsBox_;
    QGridLayout* grid_;
    std::vector<ProgressRing*> ringViews_;
    std::vector<StreakBadge*> chipViews_;
    Rings rings_ = Rings::grid;
    bool chipsBeside_ = true;
    bool arranging_ = false;
};

}  // namespace whiskerly
