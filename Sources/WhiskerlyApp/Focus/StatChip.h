#pragma once

#include <QString>
#include <QWidget>

namespace whiskerly {

// A symbol and a short value on a faint accent capsule, on one line.
class StatChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int horizontalInset = 9;
    static constexpr int verticalInset = 4;
    static constexpr int spacing = 5;
    static constexpr double fillOpacity = 0.14;

    StatChip(QString symbol, QString text, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;
    double symbolSide() const;

    QString symbol_;
    QString text_;
};

}  // namespace whiskerly
