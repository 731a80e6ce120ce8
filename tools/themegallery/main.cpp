// Shows every design-kit component light and dark. With --out DIR it saves the panes and the
// dialogs as PNGs once the reveal has finished and the spotlight flash is showing, then quits.
// With --screen FILE it saves the whole screen instead (for checks under a compositor).
#include "GalleryPane.h"

#include "Theme/AppDialogs.h"
#include "Theme/PawsMark.h"
#include "Theme/ThemeAppearance.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemedDialogView.h"
#include "Theme/ThemedDialogWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QHBoxLayout>
#include <QScreen>
#include <QTimer>
#include <cstdio>

using namespace whiskerly;

// Everything is built and shown first; saving, if asked for, happens in a timer callback once the
// event loop has run long enough for animations. The exit code reports whether every picture was
// written.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("themegallery"));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Save PNGs into <dir> and quit."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("screen"), QStringLiteral("Save the whole screen to <file> and quit."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("reduce-motion"), QStringLiteral("Act as if Reduce Motion were on.")});
    parser.addOption({QStringLiteral("reduce-transparency"), QStringLiteral("Act as if Reduce Transparency were on.")});
    parser.addOption({QStringLiteral("no-dialogs"), QStringLiteral("Show only the panes.")});
    parser.process(app);

    ThemeAppearance appearance(nullptr, nullptr);
    // Light is the base for the whole application; the dark pane and the second dialog override it
    // on their own widgets.
    appearance.apply(AppAppearance::light);
    // The motion and transparency settings come before any widget exists, so none starts out under
    // other values.
    ThemeEnvironment::setForApplication(ThemeEnvironment::reduceMotion, parser.isSet(QStringLiteral("reduce-motion")));
    ThemeEnvironment::setForApplication(ThemeEnvironment::reduceTransparency,
                                        parser.isSet(QStringLiteral("reduce-transparency")));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Mewtide design kit"));
    auto* panes = new QHBoxLayout(&window);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    auto* light = new gallery::GalleryPane(false, QStringLiteral("gallery.sounds"));
    auto* dark = new gallery::GalleryPane(true, QStringLiteral("gallery.sounds"));
    panes->addWidget(light);
    panes->addWidget(dark);
    window.resize(1400, 1000);
    window.move(0, 0);
    window.show();

    std::vector<ThemedDialogView*> dialogs;
    if (!parser.isSet(QStringLiteral("no-dialogs"))) {
        // Stands in for opening a link: it prints the address and reports success, so trying the
        // dialog launches nothing.
        const auto noOpener = [](const QUrl& url) {
            std::printf("would open %s\n", url.toString(QUrl::FullyEncoded).toUtf8().constData());
            return true;
        };
        ThemedDialogView* broken = ThemedDialogWindow::show(AppDialogs::stillBroken(QStringLiteral("help@mewtide.example"),
                                                                                    [] {}, noOpener));
        ThemedDialogView* removal = ThemedDialogWindow::show(AppDialogs::removeCustomCat(QStringLiteral("Boots"), QStringLiteral("Orange Tabby"), [] {}));
        ThemeEnvironment::set(removal, ThemeEnvironment::appearance, ThemeEnvironment::dark);
        broken->move(60, 120);
        removal->move(480, 120);
        // Without dialogs the vector stays empty and the saving loop below does nothing. Its order
        // sets the file names: dialog-1 is the first entry, dialog-2 the second.
        dialogs = {broken, removal};
    }

    const QString out = parser.value(QStringLiteral("out"));
    const QString screenFile = parser.value(QStringLiteral("screen"));
    // An option that was not given yields an empty string, so with neither path no timer starts
    // and the gallery stays open. The callback holds references to locals of main, which is sound
    // because main is still inside exec() when it runs.
    if (!out.isEmpty() || !screenFile.isEmpty()) {
        // 1.6 s: the rings and bars have grown in and the second flash is fully shown.
        QTimer::singleShot(1600, &app, [&] {
            bool ok = true;
            if (!out.isEmpty()) {
                QDir().mkpath(out);
                const QDir dir(out);
                // The &= operator evaluates its right side even after a failure, so one picture
                // that cannot be written does not stop the rest.
                ok &= light->grab().save(dir.filePath(QStringLiteral("gallery-light.png")));
                ok &= dark->grab().save(dir.filePath(QStringLiteral("gallery-dark.png")));
                // The paw mark large, to check the tilts.
                QWidget marks;
                // This widget is never shown; grab() renders it anyway. It has no layout, so the
                // paw mark is placed and sized by hand.
                marks.resize(160, 130);
                ThemeEnvironment::set(&marks, ThemeEnvironment::appearance, ThemeEnvironment::light);
                auto* paws = new PawsMark(8, &marks);
                paws->move(12, 10);
                paws->resize(paws->sizeHint());
                ok &= marks.grab().save(dir.filePath(QStringLiteral("paws-x8.png")));
                for (size_t i = 0; i < dialogs.size(); ++i)
                    ok &= dialogs[i]->grab().save(dir.filePath(QStringLiteral("dialog-%1.png").arg(i + 1)));
            }
            // If the platform refuses the capture, the pixmap is null, save() returns false and
            // the run ends with exit code 1.
            if (!screenFile.isEmpty()) ok &= QGuiApplication::primaryScreen()->grabWindow(0).save(screenFile);
            std::printf("%s\n", ok ? "saved" : "could not save every picture");
            QApplication::exit(ok ? 0 : 1);
        });
    }
    return QApplication::exec();
}
