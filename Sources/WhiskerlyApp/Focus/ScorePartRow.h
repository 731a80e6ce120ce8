#pragma once

#include "Focus/FocusScore.h"
#include "Theme/Theme.h"

#include <QWidget>

namespace whiskerly {

class ThemeLabel;
class TintedBar;

// One of the score's two parts: its title and "2 of 4" on a line (or stacked when narrow),
// then a bar of the part done. Read as one element: "Focus sessions: 2 of 4".
class ScorePartRow : public QWidget {
    Q_OBJECT
public:
    ScorePartRow(QString title, FocusScore::Part part, ThemeColor tint, QWidget* parent = nullptr);

    void setPart(FocusScore::Part part);
    QString countText() const;
    TintedBar* bar() const { return bar_; }
    ThemeLabel* count() const { return count_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    QString title_;
    FocusScore::Part part_;
    ThemeLabel* titleLabel_;
    ThemeLabel* count_;
    TintedBar* bar_;
    bool stacked_ = false;
};

}  // namespace whiskerly
