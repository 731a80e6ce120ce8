#pragma once

#include <QWidget>

namespace whiskerly {

class SystemCheckProbe;

// The check step's body: the computer check in the welcome's wording, in a scroll view.
class WelcomeCheckStep final : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeCheckStep(SystemCheckProbe* probe, QWidget* parent = nullptr);
};

}  // namespace whiskerly
