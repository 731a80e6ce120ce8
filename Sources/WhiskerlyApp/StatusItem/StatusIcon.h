#pragma once

#include "StatusItem/StatusIconState.h"

#include <QColor>
#include <QIcon>
#include <QIconEngine>
#include <QList>
#include <QSize>

class QPainter;

namespace whiskerly {

// How the tray icon is drawn: its state, the desktop's appearance and the pulse's highlight.
struct StatusIconLook {
    StatusIconState state;
    // A tray has no template colour: the paws follow the desktop, dark when it is unknown.
    bool dark = true;
    bool highlighted = false;
    bool operator==(const StatusIconLook&) const = default;
};

namespace StatusIcon {

// The paw's design box and the ring's, in points.
inline constexpr QSizeF pawSize{22, 18};
inline constexpr QSizeF ringSize{34, 22};
// The pixel sizes a StatusNotifierItem host is offered.
inline const QList<QSize> offeredSizes{QSize(22, 22), QSize(44, 44)};

// White at 0.9 on a dark desktop, black at 0.85 on a light one.
QColor labelColor(bool dark);
// The accent while focusing; green during a break.
QColor ringColor(bool dark, bool isBreak);
// Draws the icon into `slot` as vectors at the painter's resolution: the paw fills the slot's
// height where its width allows, the ring the slot's width; both centred.
void paint(QPainter& painter, const QRectF& slot, const StatusIconLook& look);
// An icon whose every size and pixel ratio is drawn afresh.
QIcon icon(const StatusIconLook& look);

}  // namespace StatusIcon

// The icon engine behind StatusIcon::icon(); never scales a bitmap.
class StatusIconEngine final : public QIconEngine {
public:
    explicit StatusIconEngine(StatusIconLook look) : look_(look) {}

    const StatusIconLook& look() const { return look_; }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override { return QStringLiteral("whiskerly.status"); }

private:
    StatusIconLook look_;
};

}  // namespace whiskerly
