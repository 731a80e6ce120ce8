#pragma once

#include <QWidget>
#include <functional>
#include <vector>

class QVBoxLayout;

namespace whiskerly {

class MenuRow;
class StatusPanelViewModel;

// The panel's bottom menu: Open Mewtide, Share Your Week… (only with a share maker), Settings…
// (Ctrl+,), Check for Updates… (only when configured) and Quit (Ctrl+Q), between dividers.
// Every row closes the panel before it acts.
class StatusPanelMenu final : public QWidget {
    Q_OBJECT
public:
    explicit StatusPanelMenu(StatusPanelViewModel& model, QWidget* parent = nullptr);

    const std::vector<MenuRow*>& rows() const { return rows_; }
    MenuRow* row(const QString& title) const;

private:
    MenuRow* addRow(QVBoxLayout* layout, const QString& title, const QString& symbol,
                    std::function<void()> action);

    StatusPanelViewModel& model_;
    std::vector<MenuRow*> rows_;
};

}  // namespace whiskerly
