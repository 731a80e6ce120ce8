#pragma once

#include <QWidget>
#include <vector>

class QBoxLayout;

namespace whiskerly {

// Lays its children side by side (aligned at their tops) when the page content width is at
// least the breakpoint, else one above the other (aligned at their leading edges). The switch
// moves the same child widgets, so their state survives. Tells its children which arrangement
// holds through `adaptiveStackIsWide`. A width that is not a number counts as narrow.
class AdaptiveStack : public QWidget {
    Q_OBJECT
public:
    AdaptiveStack(double breakpoint, int spacing, QWidget* parent = nullptr);

    // Side by side, children with a stretch share the width in proportion to it.
    void addWidget(QWidget* child, int stretch = 0);
    // A child that takes the full width: an equal share side by side, the whole width stacked.
    void addFillingWidget(QWidget* child);
    bool isWide() const { return wide_; }
    static bool wideFor(double pageWidth, double breakpoint) { return pageWidth >= breakpoint; }

protected:
    bool event(QEvent* event) override;

private:
    void arrange();

    double breakpoint_;
    QBoxLayout* layout_;
    bool wide_ = true;
    std::vector<QWidget*> filling_;
};

// Content shown only while the enclosing adaptive stack is wide; otherwise hidden, taking no
// space and no spacing.
class WideOnly : public QWidget {
    Q_OBJECT
public:
    explicit WideOnly(QWidget* content, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void follow();
    bool hiddenByStack_ = false;
};

}  // namespace whiskerly
