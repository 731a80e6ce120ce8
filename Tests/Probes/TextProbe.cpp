// A small text window for the desktop checks of the typing spot: a plain text editor at a
// given place on the screen, focused, so that another program's accessibility probe finds its
// caret and `xdotool type` types into it. Prints "ready" with its window's frame once shown,
// then "caret X Y W H" (global pixels) whenever the caret moves.
//
//   text-probe [--at X,Y] [--size W,H]
#include <QApplication>
#include <QCommandLineParser>
#include <QPlainTextEdit>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The accessibility bridge starts only when the bus says screen readers are on; the checks
    // set that flag themselves, so the probe needs no override.
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption atOption("at", "Top-left corner in pixels.", "x,y", "260,860");
    const QCommandLineOption sizeOption("size", "Size in pixels.", "w,h", "520,160");
    parser.addOptions({atOption, sizeOption});
    parser.process(app);
    const auto pair = [](const QString& text, QPoint fallback) {
        const QStringList parts = text.split(QLatin1Char(','));
        bool okX = false, okY = false;
        const int x = parts.value(0).toInt(&okX), y = parts.value(1).toInt(&okY);
        return okX && okY ? QPoint(x, y) : fallback;
    };
    const QPoint at = pair(parser.value(atOption), QPoint(260, 860));
    const QPoint size = pair(parser.value(sizeOption), QPoint(520, 160));

    QPlainTextEdit editor;
    editor.setWindowTitle(QStringLiteral("text-probe"));
    editor.setPlaceholderText(QStringLiteral("Type here"));
    QFont font = editor.font();
    font.setPointSize(16);
    editor.setFont(font);
    editor.setGeometry(at.x(), at.y(), size.x(), size.y());
    const auto sayCaret = [&editor] {
        const QRect caret = editor.cursorRect();
        const QPoint global = editor.viewport()->mapToGlobal(caret.topLeft());
        std::printf("caret %d %d %d %d\n", global.x(), global.y(), caret.width(), caret.height());
        std::fflush(stdout);
    };
    QObject::connect(&editor, &QPlainTextEdit::cursorPositionChanged, &editor, sayCaret);
    editor.show();
    editor.activateWindow();
    editor.setFocus();
    QTimer::singleShot(300, &editor, [&editor, sayCaret] {
        const QRect frame = editor.frameGeometry();
        std::printf("ready %d %d %d %d\n", frame.x(), frame.y(), frame.width(), frame.height());
        std::fflush(stdout);
        sayCaret();
    });
    return app.exec();
}
