/*
 * Builds the menu rows at the bottom of the status panel once, in the constructor, and ties each
 * to an action of the view model. A click passes through the wrapper from model_.closing, then
 * through a closure that looks the action up at that moment and does nothing if the model is gone
 * or the action is empty. Which optional rows exist is settled at construction, so canShareWeek
 * and onCheckForUpdates must be set before the menu is made.
 */
#include "StatusItem/StatusPanelMenu.h"

#include "StatusItem/StatusPanelViewModel.h"
#include "Theme/MenuRow.h"
#include "Theme/PawsMark.h"
#include "Theme/ThemeDivider.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace whiskerly {

namespace {

QWidget* paddedDivider(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(new ThemeDivider(holder));
    return holder;
}

}  // namespace

StatusPanelMenu::StatusPanelMenu(StatusPanelViewModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QPointer<StatusPanelViewModel> m(&model);
    // The closures read the model's actions when they run, so later wiring counts.
    auto call = [m](std::function<void()> StatusPanelViewModel::* member) {
        return [m, member] {
            if (m && (m.data()->*member)) (m.data()->*member)();
        };
    };

    layout->addWidget(paddedDivider(this));
    MenuRow* open = addRow(layout, QStringLiteral("Open Mewtide"), QString(), call(&StatusPanelViewModel::onOpenApp));
    open->setIconPainter([](QPainter& painter, const QRectF& box, const QColor& color) {
        // The mark measures 19.55 by 16.1 after scaling. In a 24 by 24 box centred on (12, 12) its
        // top left corner lands at (2.225, 3.95), which centres it.
        const double scale = 1.15;
        const QSizeF mark(17 * scale, 14 * scale);
        PawsMarkDrawing::mark(painter, scale, box.center() - QPointF(mark.width() / 2, mark.height() / 2), color);
    });
    if (model.canShareWeek)
        addRow(layout, QStringLiteral("Share Your Week…"), QStringLiteral("arrowshape.turn.up.right.fill"),
               call(&StatusPanelViewModel::onShareWeek));
    layout->addWidget(paddedDivider(this));
    addRow(layout, QStringLiteral("Settings…"), QStringLiteral("gearshape"), call(&StatusPanelViewModel::onOpenSettings))
        ->setShortcutKey(QStringLiteral(","));
    if (model.onCheckForUpdates)
        addRow(layout, QStringLiteral("Check for Updates…"), QStringLiteral("arrow.triangle.2.circlepath"),
               call(&StatusPanelViewModel::onCheckForUpdates));
    addRow(layout, QStringLiteral("Quit"), QStringLiteral("power"), call(&StatusPanelViewModel::onQuit))
        ->setShortcutKey(QStringLiteral("q"));
}

// The row is a child of the menu, so Qt deletes it; rows_ merely refers to it, in display order.
// The result lets callers chain a shortcut key.
MenuRow* StatusPanelMenu::addRow(QVBoxLayout* layout, const QString& title, const QString& symbol,
                                 std::function<void()> action) {
    auto* row = new MenuRow(title, symbol, Theme::textSecondary, this);
    row->setAccessibleName(title);
    row->action = model_.closing(std::move(action));
    layout->addWidget(row);
    rows_.push_back(row);
    return row;
}

// Compares whole titles, including the single ellipsis character, and gives nullptr when none
// matches.
MenuRow* StatusPanelMenu::row(const QString& title) const {
    for (MenuRow* r : rows_)
        if (r->text() == title) return r;
    return nullptr;
}

}  // namespace whiskerly
