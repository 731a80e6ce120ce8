/*
 * Stores each value before signalling, so a slot that reads the router back sees the new one.
 */
#include "MainWindow/MainWindowRouter.h"

namespace whiskerly {

void MainWindowRouter::setPage(AppPage page) {
    page_ = page;
    Q_EMIT pageChanged(page);
}

void MainWindowRouter::setSpotlight(std::optional<QString> spotlight) {
    spotlight_ = std::move(spotlight);
    Q_EMIT spotlightChanged();
}

}  // namespace whiskerly
