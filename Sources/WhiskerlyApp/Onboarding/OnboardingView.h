#pragma once

#include "Onboarding/OnboardingFlow.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace whiskerly {

class AccessibilityProbe;
class AppClock;
class AppSettingsViewModel;
class CatPackCatalog;
class CatSettingsViewModel;
class PillButton;
class StepDots;
class SystemCheckProbe;
class WelcomeModel;

// The welcome window's content, 600 x 600: one step of the flow at a time with its title,
// introduction and art, the step's body (scrolling when it does not fit) and a footer with the
// progress dots, "Back" and "Continue" (or "Let's go!" on the last step). Each step is built
// when it is shown and dropped when left; the draft keeps what was entered. Main thread only.
class OnboardingView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 600;

    struct Models {
        // May be null: the cat step then names the look "Orange Tabby".
        CatSettingsViewModel* catModel = nullptr;
        WelcomeModel* welcome = nullptr;
        AppSettingsViewModel* appModel = nullptr;
    };
    // Every one may be absent.
    struct Services {
        CatPackCatalog* catalog = nullptr;
        SystemCheckProbe* probe = nullptr;
        AccessibilityProbe* accessibility = nullptr;
        const AppClock* appClock = nullptr;
        // Whether a tray shows the paw icon; none reads as no tray.
        std::function<bool()> trayAvailable;
    };

    OnboardingView(Models models, Services services, OnboardingFlow::Flow flow, std::function<void()> onFinish,
                   QWidget* parent = nullptr);
    ~OnboardingView() override;

    OnboardingStep step() const { return step_; }
    const OnboardingFlow::Flow& flow() const { return flow_; }
    void setStep(OnboardingStep step);
    // Continue, or finish on the last step: what Return does.
    void pressPrimary();
    // "Let's go!": the draft is written, then the window's finish runs.
    void finish();

    PillButton* primaryButton() const { return primary_; }
    // Null on the first step.
    PillButton* backButton() const { return back_; }
    QWidget* stepBody() const { return body_; }
    // "Step 2 of 5".
    QString progressLabel() const;

    // The line under the step's title; the last step names the tray only when there is one.
    static std::optional<QString> intro(OnboardingStep step, bool trayAvailable);
    static QString doneIntro(bool trayAvailable);

    // After each paint: the window measures its show and step changes with it.
    std::function<void()> onPainted;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void build();
    QWidget* titleBlock() const;
    QWidget* header();
    QWidget* body();
    QWidget* footer();
    void paintBackdrop(QPainter& painter);

    Models models_;
    Services services_;
    OnboardingFlow::Flow flow_;
    std::function<void()> onFinish_;
    OnboardingStep step_ = OnboardingStep::welcome;
    QWidget* page_ = nullptr;
    QWidget* body_ = nullptr;
    PillButton* primary_ = nullptr;
    PillButton* back_ = nullptr;
    QImage backdrop_;
    bool backdropLooked_ = false;
    bool finished_ = false;
};

}  // namespace whiskerly
