// The voice-commands tip and window on the desktop, for bench/voice-orb.sh: a themed window
// holding the tip pill where the home page puts it, over an empty commands folder in
// $XDG_DATA_HOME. The glow is taken as played, so only the orb moves.
//
//   voice-pill [--dismissed] [--window]
//
// --dismissed: the tip was hidden with its cross. --window: the voice-commands window is shown
// at 1 s, closed with its close button at 2 s and shown again at 3 s; both shows are logged as
// "Voice commands window shown in N ms (first|again)". Closing the tip's window leaves the
// program running, so a closed window can be measured.
#include "Intents/SiriPhrasesSheet.h"
#include "Intents/SiriTipPill.h"
#include "Intents/VoiceCommandsModel.h"
#include "Intents/VoiceCommandsWindow.h"
#include "Intents/VoiceOrb.h"
#include "Platform/UserDefaults.h"
#include "Platform/X11OverlayWindowing.h"
#include "Theme/ThemeBackground.h"
#include "Theme/ThemeText.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLoggingCategory>
#include <QTimer>
#include <QVBoxLayout>

using namespace whiskerly;

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QLoggingCategory::setFilterRules(QStringLiteral("Whiskerly.performance.info=true"));
    QCommandLineParser parser;
    const QCommandLineOption dismissed(QStringLiteral("dismissed"), QStringLiteral("The tip was hidden."));
    const QCommandLineOption window(QStringLiteral("window"), QStringLiteral("Show, close and show the window."));
    parser.addOptions({dismissed, window});
    parser.addHelpOption();
    parser.process(application);

    auto bundle = ResourceBundle::locate();
    VoiceCommandsModel model(VoiceCommandsModel::Environment::standard(
        bundle ? std::optional<ResourceBundle>(*bundle) : std::nullopt));
    InMemoryUserDefaults defaults;
    defaults.set(SiriTipPill::pulsedKey, true);
    if (parser.isSet(dismissed)) defaults.set(SiriTipPill::dismissedKey, true);

    ThemeBackground page;
    page.setObjectName(QStringLiteral("qa.voicePill"));
    page.setWindowTitle(QStringLiteral("Voice pill"));
    page.resize(640, 240);
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(4);
    layout->addWidget(
        new ThemeLabel(QStringLiteral("Good morning"), TextStyles::font(TextStyle::largeTitle, QFont::Bold), Theme::textPrimary));
    auto* pill = new SiriTipPill(model, defaults);
    // As on the home page: the orb's frames go to the window straight where the layer can.
    const std::unique_ptr<X11OverlayWindowing> windowing = X11OverlayWindowing::fromQt();
    if (windowing)
        pill->orb()->setFramePresenter([orb = pill->orb(), layer = windowing.get()](const QImage& pixels,
                                                                                   const QRect& area, QPoint at) {
            return layer->presentPixels(orb->window()->internalWinId(), pixels, area, at);
        });
    layout->addWidget(pill);
    layout->addStretch(1);
    page.show();

    VoiceCommandsWindow windows(model);
    if (parser.isSet(window)) {
        QTimer::singleShot(1000, &windows, [&windows] { windows.show(); });
        QTimer::singleShot(2000, &windows, [&windows] {
            if (windows.window()) windows.window()->close();
        });
        QTimer::singleShot(3000, &windows, [&windows] { windows.show(); });
    }
    return application.exec();
}
