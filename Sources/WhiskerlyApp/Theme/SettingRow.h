#pragma once

#include <QAbstractButton>
#include <QToolButton>
#include <QWidget>
#include <functional>

class QActionGroup;

namespace whiskerly {

// A setting's title beside its control: on one line when the title, a gap of 12 points and the
// control's ideal width fit, else the title (wrapping) above the control. The title is painted,
// not a widget: the control carries it as its accessible name.
class SettingRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int gap = 12;
    static constexpr int stackedSpacing = 4;

    SettingRow(const QString& title, QWidget* control, QWidget* parent = nullptr);

    QWidget* control() const { return control_; }
    bool fitsOnOneLine(int width) const;
    bool isOneLine() const { return fitsOnOneLine(width()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont titleFont() const;
    int titleIdealWidth() const;
    int wrappedTitleHeight(int width) const;
    void placeControl();

    QString title_;
    QWidget* control_;
};

// An on/off setting: its title at the leading edge and the design kit's switch (ThemeSwitch) at
// the trailing edge.
// Assistive technologies hear a check box named by the title, with its state.
class SwitchRow : public QAbstractButton {
    Q_OBJECT
public:
    SwitchRow(const QString& title, bool on, QWidget* parent = nullptr);

    std::function<void(bool)> onToggled;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    // Where the bare switch (ThemeSwitch) is drawn: the trailing edge.
    QRect switchRect() const;
};

// The current value as plain text with an up-down chevron; clicking opens a menu of the
// choices, the selected one checked. Never truncated: it keeps its ideal width.
class ValueMenu : public QToolButton {
    Q_OBJECT
public:
    explicit ValueMenu(const QString& value, QWidget* parent = nullptr);

    std::function<void(const QVariant&)> onChoose;

    void setValue(const QString& value);
    const QString& value() const { return value_; }
    // A choice in the menu; `selected` marks the current one.
    void addChoice(const QString& text, const QVariant& data, bool selected);
    void clearChoices();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString value_;
    QActionGroup* choices_;
};

}  // namespace whiskerly
