#pragma once

#include "Platform/InputIdleTime.h"

#include <QByteArray>

struct xcb_connection_t;

namespace whiskerly {

// The X11 screen-saver extension's time since the last user input. Its own connection to the
// display ($DISPLAY unless named), opened on the first sample.
class X11InputIdleTime final : public InputIdleTime {
    Q_OBJECT
public:
    explicit X11InputIdleTime(QByteArray displayName = {}, QObject* parent = nullptr);
    ~X11InputIdleTime() override;

    void sample(std::function<void(std::optional<double>)> done) override;

private:
    bool connectOnce();

    QByteArray displayName_;
    xcb_connection_t* connection_ = nullptr;
    unsigned int root_ = 0;
    bool tried_ = false;
    bool usable_ = false;
};

}  // namespace whiskerly
