#pragma once

#include "Platform/StatusItem.h"

#include <QPointer>
#include <memory>

class QSystemTrayIcon;

namespace whiskerly {

// The tray item over QSystemTrayIcon. Qt picks the backend once, when the icon is made: a
// StatusNotifierItem when org.kde.StatusNotifierWatcher reports a host then, else an XEmbed
// icon that docks whenever a tray appears (and again after it comes back). A click or the
// context request is an activation; Qt's StatusNotifierItem drops the x and y the host sends,
// so the pointer stands in for them.
class QtStatusItem final : public StatusItem {
    Q_OBJECT
public:
    explicit QtStatusItem(QObject* parent = nullptr);
    ~QtStatusItem() override;

    void setIcon(const QIcon& icon) override;
    void setToolTip(const QString& text) override;
    void setVisible(bool visible) override;
    bool isVisible() const override;
    bool isTrayAvailable() const override;
    QRect geometry() const override;
    QWidget* iconWindow() const override;

private:
    std::unique_ptr<QSystemTrayIcon> tray_;
    mutable QPointer<QWidget> iconWindow_;
    bool saidNoTray_ = false;
};

}  // namespace whiskerly
