#pragma once

#include <QSortFilterProxyModel>

namespace whiskerly {

// What the file panel for a custom cat lets the user pick: folders always, so they can be
// opened, and files only with a custom cat extension in any letter case. Set on the panel as
// its proxy model over its file system model.
class CustomCatFileFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // A folder that can be read as one, else the name decides (also for an item that vanished).
    static bool shouldEnable(const QString& path);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

}  // namespace whiskerly
