#pragma once

#include <QApplication>
#include <functional>

namespace whiskerly {

// The application object. Its own quit event (the session manager's Die, Qt's quit()) is
// offered to `onQuitEvent` first, which takes it by answering true. Seen here rather than by
// an event filter on the application, which every event of every object would pass through.
class MewtideApplication final : public QApplication {
    Q_OBJECT
public:
    MewtideApplication(int& argc, char** argv);

    std::function<bool()> onQuitEvent;

protected:
    bool event(QEvent* event) override;
};

}  // namespace whiskerly
