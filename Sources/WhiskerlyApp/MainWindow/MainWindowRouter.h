#pragma once

#include "Dashboard/AppPage.h"

#include <QObject>
#include <QString>
#include <optional>

namespace whiskerly {

// Which page the main window shows and which item on it to bring into view. Every write is
// announced, also one that repeats the value. Lives as long as the main window controller.
// Main thread only.
class MainWindowRouter final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    AppPage page() const { return page_; }
    void setPage(AppPage page);
    const std::optional<QString>& spotlight() const { return spotlight_; }
    void setSpotlight(std::optional<QString> spotlight);

Q_SIGNALS:
    void pageChanged(whiskerly::AppPage page);
    void spotlightChanged();

private:
    AppPage page_ = AppPage::home;
    std::optional<QString> spotlight_;
};

}  // namespace whiskerly
