/*
 * Offers the application's quit event to an optional hook, which can consume it before Qt's own
 * handling runs.
 */
#include "App/MewtideApplication.h"

#include <QEvent>

namespace whiskerly {

MewtideApplication::MewtideApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool MewtideApplication::event(QEvent* event) {
    if (event->type() == QEvent::Quit && onQuitEvent && onQuitEvent()) return true;
    return QApplication::event(event);
}

}  // namespace whiskerly
