/*
 * Builds and paints a step-by-step setup guide. build() is the hub: the constructor and setStep()
 * call it, and it drops the previous page and assembles a new one from pieces whose content
 * depends on step_. The footer's buttons lead back through setStep() or pressPrimary(), which
 * walks along flow_ until no step follows and then calls finish() to apply the draft and run the
 * callback. What the user enters is kept in the welcome model's draft, so a page can be deleted
 * without losing it. The view itself paints only what lies behind the page: the theme background
 * and, on the welcome step, a cached picture under a veil.
 */
#include "Onboarding/OnboardingView.h"

#include "Diagnostics/SystemCheck.h"
#include "Diagnostics/SystemCheckList.h"
#include "Onboarding/WelcomeCatPreview.h"
#include "Onboarding/WelcomeDisplayCard.h"
#include "Onboarding/WelcomeDockStep.h"
#include "Onboarding/WelcomeDoneStep.h"
#include "Onboarding/WelcomeLook.h"
#include "Onboarding/WelcomeModel.h"
#include "Onboarding/WelcomeNameCard.h"
#include "Onboarding/WelcomeRemindersCard.h"
#include "Onboarding/WelcomeSizeCard.h"
#include "Platform/AccessibilityProbe.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/CatSettingsViewModel.h"
#include "Theme/ArtLibrary.h"
#include "Theme/ArtSlot.h"
#include "Theme/OverlayScrollers.h"
#include "Theme/PillButton.h"
#include "Theme/SettingsSection.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeBackground.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeText.h"

#include <QAccessible>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace whiskerly {

// The row of progress dots: one per step, the current one in the accent. One element for
// assistive technologies, named "Step 2 of 5".
class StepDots final : public QWidget {
public:
    StepDots(int count, int current, QWidget* parent = nullptr) : QWidget(parent), count_(count), current_(current) {
        // Dots are 7 wide with gaps of 6 between them, so five dots take 5 * 7 + 4 * 6 = 59. The
        // max() calls keep the size from going negative for a count of 0.
        setFixedSize(std::max(count, 1) * 7 + std::max(count - 1, 0) * 6, 7);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor other = Theme::textSecondary.resolve(this);
        // Scales the alpha the colour already has, so a translucent theme colour stays
        // proportionally fainter.
        other.setAlphaF(other.alphaF() * 0.3f);
        for (int i = 0; i < count_; ++i) {
            painter.setBrush(i == current_ ? Theme::accent.resolve(this) : other);
            // The pitch of 13 is a dot plus its gap and must match the width set in the
            // constructor: the fifth dot starts at 52 and ends at 59.
            painter.drawEllipse(QRectF(i * 13, 0, 7, 7));
        }
    }

private:
    int count_;
    int current_;
};

namespace {

constexpr int welcomeStepSpacing = 16;

// A body that fits is shown as it is; a taller one scrolls, with thin bars over it.
QScrollArea* fitOrScroll(QWidget* body) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // Lets the holder follow the viewport's width, so word-wrapped text reflows instead of being
    // cut off; the horizontal bar is switched off.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 6, 0);
    layout->addWidget(body);
    // Takes up the spare height, so a short body stays at the top at its natural size instead of
    // being stretched.
    layout->addStretch(1);
    // setWidget() takes ownership of the holder and turns its autoFillBackground on, so the flag
    // has to be cleared after this call, not before.
    area->setWidget(holder);
    // The window's backdrop shows through: the scroll area would fill its content.
    holder->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    OverlayScrollers::apply(area);
    return area;
}

// A picture the art library lacks leaves its room empty rather than showing a placeholder card.
QWidget* welcomeArt(const char* name, double width, double height, ThemeAppearanceMode mode) {
    const QString art = QString::fromLatin1(name);
    // Looks the picture up for the given appearance first; the empty widget keeps the same size,
    // so the layout does not shift when there is no picture.
    if (ArtLibrary::image(ArtLibrary::stillFile(art, mode)).isNull()) {
        auto* room = new QWidget;
        room->setFixedSize(QSizeF(width, height).toSize());
        return room;
    }
    return new ArtSlot(art, QImage(), QSizeF(width, height));
}

}  // namespace

OnboardingView::OnboardingView(Models models, Services services, OnboardingFlow::Flow flow,
                               std::function<void()> onFinish, QWidget* parent)
    : QWidget(parent), models_(models), services_(std::move(services)), flow_(std::move(flow)),
      onFinish_(std::move(onFinish)) {
    setFixedSize(side, side);
    ArtLibrary::holdWhileVisible(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The first page is always the welcome step, the default of step_, whatever flow_ starts with.
    build();
}

OnboardingView::~OnboardingView() = default;

std::optional<QString> OnboardingView::intro(OnboardingStep step, bool trayAvailable) {
    switch (step) {
    case OnboardingStep::welcome:
        return QStringLiteral("A little cat lives at the bottom of your screen and nudges you to stand, stretch, and "
                              "drink water while you work. You can change everything later in Settings.");
    case OnboardingStep::checkMac: return SystemCheck::requirementsLine;
    case OnboardingStep::cat: return QStringLiteral("Name your buddy and pick its size.");
    case OnboardingStep::reminders:
        return QStringLiteral("Pick what you'd like to be reminded about, how often, and when you work.");
    case OnboardingStep::displayAndSize: return QStringLiteral("Choose the screen your buddy walks on.");
    // No line for this step: titleBlock() then adds the title alone.
    case OnboardingStep::dock: return std::nullopt;
    case OnboardingStep::done: return doneIntro(trayAvailable);
    }
    return std::nullopt;
}

QString OnboardingView::doneIntro(bool trayAvailable) {
    if (trayAvailable)
        return QStringLiteral("Your buddy also lives in the tray. Click the paw icon there for reminders, focus and "
                              "settings. Have a cozy day!");
    return QStringLiteral("Right-click your buddy for focus, size and more, or start Mewtide again for its window. Have "
                          "a cozy day!");
}

QString OnboardingView::progressLabel() const {
    const auto at = std::ranges::find(flow_, step_);
    // A step that is not in flow_ counts as the first. For the third step of a flow of five, the
    // index 2 gives "Step 3 of 5".
    const int position = at == flow_.end() ? 1 : int(at - flow_.begin()) + 1;
    return QStringLiteral("Step %1 of %2").arg(position).arg(flow_.size());
}

void OnboardingView::setStep(OnboardingStep step) {
    // Pressing on to the step already shown must not rebuild it, since build() throws away the
    // page's widgets and their state.
    if (step == step_) return;
    step_ = step;
    build();
}

void OnboardingView::pressPrimary() {
    if (const auto next = OnboardingFlow::next(step_, flow_))
        setStep(*next);
    else
        finish();
}

void OnboardingView::finish() {
    // One-shot: the flag is set before the draft is applied and the callback runs, so a second
    // press or a re-entrant call does nothing. It is never reset, so another run needs a new view.
    if (finished_) return;
    finished_ = true;
    const QString selected =
        models_.catModel && models_.catModel->selectedCatID() ? *models_.catModel->selectedCatID() : QString();
    // The draft is applied before onFinish_, because the callback may hide the window and start
    // the teardown of this view and its model.
    if (models_.welcome) models_.welcome->apply(WelcomeLook::name(models_.catModel, selected));
    if (onFinish_) onFinish_();
}

void OnboardingView::build() {
    // The old step goes at once: its widgets watch the models and would follow them otherwise.
    delete page_;
    // These pointed into the page just deleted. footer() sets back_ only if there is a previous
    // step, and body_ stays null for a step without a body, so they must be cleared here.
    back_ = nullptr;
    primary_ = nullptr;
    body_ = nullptr;
    page_ = new QWidget;
    auto* stack = new QVBoxLayout(page_);
    stack->setContentsMargins(28, 36, 28, 22);
    stack->setSpacing(welcomeStepSpacing);

    if (step_ == OnboardingStep::welcome) {
        // At the top, where the backdrop's veil is thickest and the picture leaves the sky
        // clear; lower down the text would run over the cat's face.
        QWidget* title = titleBlock();
        // Readable over the backdrop.
        auto* glow = new QGraphicsDropShadowEffect(title);
        QColor top = Theme::backgroundTop.resolve(this);
        top.setAlphaF(0.9f);
        glow->setColor(top);
        glow->setBlurRadius(16);
        // With no offset the blurred shadow spreads evenly on all sides, which makes it a halo in
        // the background colour.
        glow->setOffset(0, 0);
        title->setGraphicsEffect(glow);
        stack->addWidget(title);
    } else if (step_ == OnboardingStep::cat) {
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        auto* column = new QVBoxLayout;
        column->setSpacing(12);
        column->addWidget(titleBlock());
        auto* name = new SettingsSection(QStringLiteral("Name"));
        // The callback reads the draft each time it is called, not once at build time, so the name
        // follows a cat picked later on the same page.
        name->contentLayout()->addWidget(new WelcomeNameCard(*models_.welcome, [this] {
            return WelcomeLook::name(models_.catModel, models_.welcome->draft().selectedCatID);
        }));
        column->addWidget(name);
        // The text column gets all the spare width; the preview beside it keeps its own and sits
        // at the bottom of the row.
        row->addLayout(column, 1);
        row->addWidget(header(), 0, Qt::AlignBottom);
        stack->addLayout(row);
    } else {
        if (QWidget* art = header()) stack->addWidget(art, 0, Qt::AlignHCenter);
        stack->addWidget(titleBlock());
    }

    if (QWidget* content = body()) {
        body_ = content;
        // The stretch factor gives the body all the height left over, which keeps the footer at
        // the bottom edge; without a body the plain stretch below does the same. body_ refers to
        // the content, not to the scroll area around it.
        stack->addWidget(fitOrScroll(content), 1);
    } else {
        stack->addStretch(1);
    }
    stack->addWidget(footer());
    // The page was created without a parent; adding it to the layout makes this view its owner.
    layout()->addWidget(page_);
    // What paintEvent() draws depends on step_, so the whole view is repainted, for example to
    // remove the backdrop on leaving the welcome step.
    update();
}

QWidget* OnboardingView::titleBlock() const {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* title = new ThemeLabel(whiskerly::title(step_), TextStyles::rounded(26, QFont::Bold), Theme::textPrimary);
    title->setWordWrap(true);
    title->setAccessibleName(whiskerly::title(step_));
    column->addWidget(title);
    // Asked anew for each page, so the last step reflects the tray as it is then. The first test
    // guards against calling an empty std::function, which would throw.
    const bool tray = services_.trayAvailable && services_.trayAvailable();
    if (const auto line = intro(step_, tray)) {
        auto* text = new ThemeLabel(*line, TextStyle::body, Theme::textSecondary);
        text->setWordWrap(true);
        column->addWidget(text);
    }
    return block;
}

QWidget* OnboardingView::header() {
    const ThemeAppearanceMode mode = Theme::appearance(this);
    switch (step_) {
    case OnboardingStep::checkMac: return welcomeArt("suggestion-cat", 96, 96, mode);
    case OnboardingStep::cat:
        return new WelcomeCatPreview(*models_.welcome, *models_.appModel, models_.catModel, services_.catalog);
    case OnboardingStep::reminders: {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(18);
        for (const char* name : {"reminder-stand", "reminder-stretch", "reminder-water"})
            layout->addWidget(welcomeArt(name, 110, 96, mode));
        return row;
    }
    case OnboardingStep::displayAndSize: return welcomeArt("encourage-cat", 170, 134, mode);
    case OnboardingStep::dock: return welcomeArt("suggestion-cat", 130, 130, mode);
    case OnboardingStep::done: return welcomeArt("popover-cat", 120, 90, mode);
    case OnboardingStep::welcome: break;
    }
    // The welcome step has no art of its own here, as its picture is the backdrop painted behind
    // the page.
    return nullptr;
}

QWidget* OnboardingView::body() {
    // Both references are bound before the switch and build() calls this for every step, so
    // welcome and appModel must be non-null from construction on, even for the welcome step, which
    // has no body.
    WelcomeModel& welcome = *models_.welcome;
    AppSettingsViewModel& app = *models_.appModel;
    switch (step_) {
    case OnboardingStep::welcome: return nullptr;
    case OnboardingStep::checkMac: return new SystemCheckList(services_.probe, SystemCheck::Context::welcome);
    case OnboardingStep::cat: return new WelcomeSizeCard(welcome);
    case OnboardingStep::reminders: return new WelcomeRemindersCard(welcome, services_.appClock);
    case OnboardingStep::displayAndSize: return new WelcomeDisplayCard(welcome, app);
    case OnboardingStep::dock: {
        auto* dock = new WelcomeDockStep(welcome, app);
        // While the step shows it follows the trust as it changes; no polling.
        if (AccessibilityProbe* probe = services_.accessibility) {
            // Sets the current state first, as the signal reports only later changes.
            app.setAccessibilityTrusted(probe->isTrusted());
            // The dock widget is the connection's context, so the connection ends when build()
            // deletes the page. The lambda holds a reference to the app model itself, which must
            // outlive that widget.
            connect(probe, &AccessibilityProbe::trustChanged, dock,
                    [&app](bool trusted) { app.setAccessibilityTrusted(trusted); });
        }
        return dock;
    }
    case OnboardingStep::done: return new WelcomeDoneStep(app);
    }
    return nullptr;
}

QWidget* OnboardingView::footer() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const auto at = std::ranges::find(flow_, step_);
    // Falls back to the first dot for a step outside the flow, in agreement with progressLabel().
    auto* dots = new StepDots(int(flow_.size()), at == flow_.end() ? 0 : int(at - flow_.begin()));
    dots->setAccessibleName(progressLabel());
    row->addWidget(dots);
    row->addStretch(1);
    if (const auto previous = OnboardingFlow::previous(step_, flow_)) {
        back_ = new PillButton(PillStyle::secondaryPill, QStringLiteral("Back"));
        // Copied by value into the lambda, since the optional is gone by the time the button is
        // clicked.
        const OnboardingStep target = *previous;
        connect(back_, &QAbstractButton::clicked, this, [this, target] { setStep(target); });
        row->addWidget(back_);
    }
    // The same test decides in pressPrimary() between moving on and finishing, so the button's
    // text matches what it does.
    const bool last = !OnboardingFlow::next(step_, flow_);
    primary_ = new PillButton(PillStyle::pill, last ? QStringLiteral("Let's go!") : QStringLiteral("Continue"));
    connect(primary_, &QAbstractButton::clicked, this, &OnboardingView::pressPrimary);
    row->addWidget(primary_);
    return bar;
}

void OnboardingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The background goes first, as the backdrop may be missing and its veil is partly
    // transparent.
    ThemeBackground::paint(painter, rect(), this);
    if (step_ == OnboardingStep::welcome) paintBackdrop(painter);
}

void OnboardingView::paintBackdrop(QPainter& painter) {
    if (!backdropLooked_) {
        // Looked up once and remembered even if the result is null, so a missing picture is not
        // searched for on every paint. event() clears the flag when the theme changes.
        backdrop_ = ArtLibrary::image(ArtLibrary::stillFile(QStringLiteral("home-hero"), Theme::appearance(this)));
        backdropLooked_ = true;
    }
    // No picture: the theme background alone.
    if (backdrop_.isNull()) return;
    const QSizeF picture = backdrop_.deviceIndependentSize();
    // Avoids dividing by zero for a degenerate picture.
    const double height = picture.height() > 1 ? picture.height() : 1;
    // Scales the picture to the view's full height and keeps its proportions: 1200 x 800 becomes
    // 900 x 600.
    const double width = picture.width() * side / height;
    painter.save();
    painter.setClipRect(rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Shifted left by 4% of its width, with the overhang clipped: a width of 900 runs from -36 to
    // 864. To reach the right edge the scaled picture must be at least 625 wide, as 0.96 * 625 =
    // 600.
    painter.drawImage(QRectF(-0.04 * width, 0, width, side), backdrop_);
    QLinearGradient veil(0, 0, 0, side);
    const QColor top = Theme::backgroundTop.resolve(this);
    const auto stop = [&](double at, double alpha) {
        QColor c = top;
        // The stop's alpha multiplies the theme colour's own, so the veil never gets more opaque
        // than that colour.
        c.setAlphaF(static_cast<float>(c.alphaF() * alpha));
        veil.setColorAt(at, c);
    };
    // Over a height of 600 the veil thins from the top down to 252, leaves the picture clear from
    // there to 480, and thickens again to 0.7 at the bottom edge, behind the footer.
    stop(0, 0.78);
    stop(0.22, 0.45);
    stop(0.42, 0);
    stop(0.8, 0);
    stop(1, 0.7);
    painter.fillRect(rect(), veil);
    painter.restore();
}

bool OnboardingView::event(QEvent* event) {
    // The base class runs paintEvent() inside this call, so onPainted below fires only once the
    // view has been drawn.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Paint && onPainted) onPainted();
    if (event->type() == ThemeEnvironment::changedEventType()) {
        // A change of appearance picks the other variant of the backdrop.
        backdropLooked_ = false;
        // The new picture is loaded by the next paintBackdrop(), so on other steps the lookup
        // waits until the welcome step is shown again.
        update();
    }
    return handled;
}

}  // namespace whiskerly
