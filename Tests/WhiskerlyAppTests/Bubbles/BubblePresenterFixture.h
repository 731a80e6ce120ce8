/*
 * Gives the presenter tests a common setting: one hand-driven clock feeds the stage, the gate and
 * the presenters' own delays, so time moves for them together. Tests take a bundle of services
 * from here and build presenters on it. Drawn art is optional, and a test that wants it must load
 * it before asking for the services, because the bundle copies the factory pointer as it stands at
 * that moment.
 */
#pragma once

#include "AppTestSupport.h"
#include "Bubbles/BubbleArtFixture.h"
#include "Bubbles/BubbleArtLibrary.h"
#include "Bubbles/BubbleGate.h"
#include "Bubbles/BubbleStage.h"
#include "Bubbles/CatHead.h"
#include "Bubbles/DrawnBubbleFactory.h"
#include "Bubbles/FakeBubbleDelay.h"
#include "Bubbles/SpeechBubbleController.h"
#include "Platform/AccessibilityAnnouncer.h"
#include "Platform/FakeAppearanceLayers.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace whiskerly::testing {

// Keeps what the presenters announce instead of telling assistive technologies.
class RecordingAnnouncer final : public AccessibilityAnnouncer {
public:
    struct Said {
        QString label;
        QString text;
    };
    void announce(QWidget*, const QString& label, const QString& text) override { said.push_back({label, text}); }
    // An announcement without a label is stored with an empty one, so both forms land in the same
    // list in the order they were made.
    void announce(const QString& text) override { said.push_back({{}, text}); }
    std::vector<Said> said;
};

// A stage and gate on a fake clock, a stand-in cat window, and (on request) drawn bubble art in
// a temporary folder; `log` collects what the callbacks did, in order.
class BubblePresenterFixture : public ::testing::Test {
protected:
    BubblePresenterFixture() {
        anchor.setGeometry(400, 300, 120, 120);
        anchor.show();
    }

    BubblePresenterServices services() {
        BubblePresenterServices s;
        s.stage = &stage;
        s.gate = &gate;
        // Null until useDrawnArt has run.
        s.drawn = factory.get();
        s.announcer = &announcer;
        s.appearance = &appearance;
        s.panels.head = &head;
        s.delay = clock.delay();
        return s;
    }

    // Loads the fixture's art; the presenters made afterwards draw bubbles from it.
    void useDrawnArt() {
        BubbleArtFolder::write(QDir(art.path()).filePath(QStringLiteral("Bubbles")));
        library = std::make_unique<BubbleArtLibrary>(QStringList{art.path()}, &appearance);
        bool ready = false;
        library->load([&] { ready = true; });
        ASSERT_TRUE(waitUntil([&] { return ready; }));
        // A failed ASSERT returns from this function only, leaving the factory null; the calling
        // test carries on unless it checks.
        ASSERT_TRUE(library->manifest().has_value());
        BubblePanelEnvironment panels;
        panels.head = &head;
        factory = std::make_unique<DrawnBubbleFactory>(*library, &appearance, panels);
    }

    // The text is copied into the callback, but the log is reached through the fixture, so the
    // callback must not run after the fixture is gone.
    std::function<void()> note(std::string what) {
        return [this, what] { log.push_back(what); };
    }

    template <typename T>
    static std::vector<T*> buttonsIn(QWidget* root) {
        std::vector<T*> found;
        if (!root) return found;
        for (T* button : root->findChildren<T*>()) found.push_back(button);
        return found;
    }
    // Gives the first button whose text matches exactly, or null when there is none or the root is
    // null.
    static QAbstractButton* buttonTitled(QWidget* root, const QString& title) {
        for (QAbstractButton* button : buttonsIn<QAbstractButton>(root))
            if (button->text() == title) return button;
        return nullptr;
    }

    // Must stay above the stage and the gate: members are built in order of declaration, and both
    // take their delay from this clock.
    FakeBubbleDelay clock;
    BubbleStage stage{clock.delay()};
    BubbleGate gate{clock.delay()};
    FakeSystemAppearance appearance;
    RecordingAnnouncer announcer;
    CatHead head;
    QWidget anchor;
    QTemporaryDir art;
    std::unique_ptr<BubbleArtLibrary> library;
    // Declared after the library it is built on, so it is destroyed first.
    std::unique_ptr<DrawnBubbleFactory> factory;
    std::vector<std::string> log;
};

}  // namespace whiskerly::testing
