#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

namespace whiskerly {

// The application's icon in the desktop's tray. Created hidden; visibility is the caller's rule.
// Main thread only.
class StatusItem : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~StatusItem() override = default;

    virtual void setIcon(const QIcon& icon) = 0;
    virtual void setToolTip(const QString& text) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    // Whether a tray is there to show the item at all.
    virtual bool isTrayAvailable() const = 0;
    // The icon's place on screen (Qt's top-left coordinates); empty when the tray does not say.
    virtual QRect geometry() const = 0;
    // The top-level window that holds the icon, when the tray backend makes one of ours.
    virtual QWidget* iconWindow() const { return nullptr; }

Q_SIGNALS:
    // A click (or the context request) on the icon; `pointer` is where the pointer was.
    void activated(QPoint pointer);
};

}  // namespace whiskerly
