/*
 * Puts a whole Focus page on top of the controller fixture, so that a test can press its buttons
 * and read its labels. buildPage wires the controller, the settings model and the Do Not Disturb
 * controller into one page and must run before anything that reads the page. settle and setFocus
 * then run the event loop, so that a change has reached the page by the time a test looks at it.
 */
#pragma once

#include "AppTestSupport.h"
#include "Focus/DoNotDisturbController.h"
#include "Focus/FakeDoNotDisturb.h"
#include "Focus/FocusHarness.h"
#include "Focus/FocusPageView.h"
#include "Focus/FocusSettingsModel.h"
#include "Platform/FakeShortcutsTool.h"
#include "Theme/AppClock.h"
#include "Theme/PillButton.h"
#include "Theme/ThemeEnvironment.h"

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

namespace whiskerly::testing {

// The Focus page over the focus controller's fixture, a Do Not Disturb controller on the fake
// commands tool and the settings model, at a page width of 1000 in a shown window.
class FocusPageFixture : public FocusFixture {
public:  // the case tables' steps reach in
    QTemporaryDir runtime;
    std::shared_ptr<FakeShortcutsTool::State> tool;
    std::unique_ptr<DoNotDisturbController> dnd;
    std::unique_ptr<FocusSettingsModel> settings;
    AppClock appClock;
    std::unique_ptr<QWidget> window;
    // Owned by the window as its child, so it dangles once the window is reset.
    FocusPageView* page = nullptr;
    // Set it before buildPage, which copies the pointer into the page's services.
    TimeEvents* timeEvents = nullptr;

    // The page holds plain pointers to the model and the controller, and the model was built on
    // the controller, so the users go before what they use.
    void TearDown() override {
        window.reset();
        settings.reset();
        dnd.reset();
    }

    FocusPageView& buildPage(double pageWidth = 1000, QImage art = {}) {
        // A controller that already exists is kept, so a page can be built again over the same
        // store and phase.
        if (!focus) build();
        dnd = fakeDoNotDisturb(runtime.path(), tool);
        settings = std::make_unique<FocusSettingsModel>(store(), *dnd);
        appClock.setFormat(ClockFormat::twentyFourHour);
        window = std::make_unique<QWidget>();
        window->resize(int(pageWidth) + 40, 1400);
        ThemeEnvironment::set(window.get(), ThemeEnvironment::pageContentWidth, pageWidth);
        ThemeEnvironment::set(window.get(), ThemeEnvironment::reduceMotion, true);
        FocusPageView::Services services;
        services.focus = focus.get();
        services.settings = settings.get();
        services.dnd = dnd.get();
        services.clock = &wall;
        services.calendar = &calendar;
        services.appClock = &appClock;
        services.store = &store();
        services.art = std::move(art);
        services.timeEvents = timeEvents;
        page = new FocusPageView(std::move(services), window.get());
        page->setGeometry(20, 0, int(pageWidth), 1400);
        window->show();
        settle();
        return *page;
    }

    // The store's notices and the commands tool's answers have come round.
    void settle() {
        // Null before buildPage; then there is only the event loop to run.
        if (dnd) {
            bool done = false;
            dnd->refresh([&](bool) { done = true; });
            EXPECT_TRUE(waitUntil([&] { return done; }));
        }
        spin(20);
    }

    // The result is validated before it is stored; a test that needs values out of range uses
    // setPreferences.
    void setFocus(const std::function<void(FocusSettings&)>& change) {
        setPreferences([&](AppPreferences& p) {
            change(p.focus);
            p.focus = p.focus.validated();
        });
        spin(20);
    }

    QStringList controlTitles() const {
        QStringList titles;
        for (PillButton* button : page->controlButtons()) titles << button->text();
        return titles;
    }
    PillButton* control(const QString& title) const {
        for (PillButton* button : page->controlButtons())
            if (button->text() == title) return button;
        // No such button: a click chained to the result would then go through a null pointer.
        return nullptr;
    }
};

}  // namespace whiskerly::testing
