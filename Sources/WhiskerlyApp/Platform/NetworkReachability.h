#pragma once

#include <QObject>
#include <functional>

namespace whiskerly {

// Whether the machine can reach the network. Honest about what it knows: a backend that
// reports nothing counts as online, so a missing backend never blocks a download.
class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;
    virtual bool isOnline() const = 0;
    // Main thread; called with the new value when it changes.
    std::function<void(bool)> onChange;
};

// QNetworkInformation's reachability: "disconnected" is offline, every other state (and no
// backend at all) online.
class QtNetworkReachability final : public QObject, public NetworkReachability {
    Q_OBJECT
public:
    explicit QtNetworkReachability(QObject* parent = nullptr);
    bool isOnline() const override { return online_; }

private:
    bool online_ = true;
};

}  // namespace whiskerly
