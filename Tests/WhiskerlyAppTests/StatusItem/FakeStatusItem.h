/*
 * Replaces a real tray item in tests: the setters store their arguments in public fields for a
 * test to inspect, while `tray` and `place` are set by the test to choose what the queries answer.
 */
#pragma once

#include "Platform/StatusItem.h"

#include <QStringList>

namespace whiskerly::testing {

// A tray item that keeps what it is given; `activate` is a click on it.
class FakeStatusItem final : public StatusItem {
public:
    QIcon icon;
    QString toolTip;
    bool visible = false;
    bool tray = true;
    QRect place;
    // Counts calls to setIcon, so setting an equal icon again still shows.
    int icons = 0;
    QStringList visibilityCalls;

    void setIcon(const QIcon& i) override {
        icon = i;
        ++icons;
    }
    void setToolTip(const QString& text) override { toolTip = text; }
    void setVisible(bool v) override {
        visible = v;
        visibilityCalls << (v ? QStringLiteral("show") : QStringLiteral("hide"));
    }
    bool isVisible() const override { return visible; }
    bool isTrayAvailable() const override { return tray; }
    QRect geometry() const override { return place; }

    void activate(QPoint pointer = {}) { Q_EMIT activated(pointer); }
};

}  // namespace whiskerly::testing
