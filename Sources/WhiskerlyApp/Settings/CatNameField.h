#pragma once

#include "Theme/FieldBox.h"

#include <QString>

class QLineEdit;

namespace whiskerly {

class SymbolButton;
class ThemeLabel;

// The cat's name in a field box: a pencil, the borderless field, the "n/30" counter and a clear
// button. mirror() shows a name and whether it follows the look; what an edit or a clear does is
// the owner's, through field() and clearButton().
class CatNameField final : public FieldBox {
    Q_OBJECT
public:
    explicit CatNameField(QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    ThemeLabel* counter() const { return counter_; }
    SymbolButton* clearButton() const { return clear_; }

    // The name and its count against the longest; while it follows the look the box is dimmed
    // and faded, the field disabled, the counter and the clear button hidden.
    void mirror(const QString& name, bool following);

    // Whole characters (grapheme clusters), as the counter counts them.
    static int characterCount(const QString& text);
    static QString counterText(int count);
    static QString counterAccessibleText(int count);

private:
    QLineEdit* field_;
    ThemeLabel* counter_;
    SymbolButton* clear_;
};

}  // namespace whiskerly
