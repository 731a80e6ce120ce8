#pragma once

class QString;
class QWidget;

namespace whiskerly {

// What assistive technologies hear of the design kit's widgets beyond Qt's defaults: headings,
// decorative pictures that are left out, and controls whose value reads in words.
namespace ThemeAccessibility {

enum class Kind {
    heading,     // a page, card or section title
    decorative,  // a picture with nothing to say
    valueText,   // a control whose value is the text given by setValueText
};

// Marks `widget`. Qt makes a widget's accessible interface at its first change (a text, a
// name), so mark it right after creating it, before anything else is set.
void mark(QWidget* widget, Kind kind);
// The words a valueText widget's value reads as.
void setValueText(QWidget* widget, const QString& text);

}  // namespace ThemeAccessibility

}  // namespace whiskerly
