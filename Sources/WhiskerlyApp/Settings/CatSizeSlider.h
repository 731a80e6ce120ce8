#pragma once

#include <QWidget>
#include <functional>

namespace whiskerly {

class TickSlider;

// The desktop cat's size as one stop per allowed size, the smallest and largest names under the
// two ends. It writes through onSizeChanged at every stop it reaches; storing is the caller's.
class CatSizeSlider : public QWidget {
    Q_OBJECT
public:
    explicit CatSizeSlider(double size, QWidget* parent = nullptr);

    std::function<void(double)> onSizeChanged;
    void setSize(double size);
    double size() const { return size_; }
    TickSlider* slider() const { return slider_; }

    // The allowed size's name; any other value is named like the first size.
    static QString name(double size);
    // The position of the first allowed size equal to `size`, else 0.
    static int stopOf(double size);
    // The caption beside the slider: "How big <name> is on your desktop.", the name as given,
    // "your cat" when empty.
    static QString caption(const QString& catName);

private:
    double size_;
    TickSlider* slider_;
};

}  // namespace whiskerly
