/*
 * Opens parentless dialogs that delete themselves on closing, and finds the open ones by scanning
 * the application's top-level widgets. No list is kept, so the object name set in show() is what
 * links the two functions.
 */
#include "Theme/ThemedDialogWindow.h"

#include "Theme/ThemedDialogView.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace whiskerly::ThemedDialogWindow {

ThemedDialogView* show(ThemedDialog dialog) {
    auto* view = new ThemedDialogView(std::move(dialog));
    view->setObjectName(ThemedDialogView::windowName);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setModal(false);
    view->setWindowModality(Qt::NonModal);
    // CustomizeWindowHint drops the default decorations, leaving the title and close button named
    // here.
    view->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Becomes null once the view is destroyed, so a late call of the callback does nothing.
    QPointer<ThemedDialogView> guard(view);
    view->onDismiss = [guard] {
        if (guard) guard->QDialog::close();
    };
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // The constructor already fixed the size, so centring works before showing: a width of 380
        // starts 190 left of the centre.
        view->move(area.center() - QPoint(view->width() / 2, view->height() / 2));
    }
    view->show();
    view->raise();
    view->activateWindow();
    return view;
}

std::vector<ThemedDialogView*> openWindows() {
    std::vector<ThemedDialogView*> open;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<ThemedDialogView*>(top); view && view->isVisible() &&
                                                               view->objectName() == ThemedDialogView::windowName)
            open.push_back(view);
    return open;
}

}  // namespace whiskerly::ThemedDialogWindow
