#pragma once

#include "Platform/InputIdleTime.h"
#include "Platform/X11Support.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>
#include <optional>
#include <vector>

struct xcb_screensaver_query_info_reply_t;

namespace whiskerly {

// The X11 screen-saver extension's time since the last user input. Its own connection to the
// display ($DISPLAY unless named), opened on the first sample. While the program wakes often
// (the cat is drawn), the answer is read on a later wake-up within `answerWithin`: waiting for
// it would put the main thread to sleep and wake it once more. When no wake-up came in time,
// the loop is quiet: as each answer is given the next one is asked for, and the following
// sample takes it without waiting, a reading at most `aheadKeptFor` old (the time since input
// it gives is then short of the true one by that reading's age at most); without it, a sample
// waits for its answer. Every `rideRetryEvery` samples one tries a ride again. Samples asked
// for while one is out share its answer.
class X11InputIdleTime final : public InputIdleTime {
    Q_OBJECT
public:
    static constexpr int answerWithin = 300;  // milliseconds
    static constexpr int rideRetryEvery = 8;
    // Past the presence poll's longest gap (2 s and its half-second leeway).
    static constexpr int defaultAheadKeptFor = 3000;  // milliseconds

    explicit X11InputIdleTime(QByteArray displayName = {}, QObject* parent = nullptr,
                              int aheadKeptFor = defaultAheadKeptFor);
    // Samples still out are dropped unanswered.
    ~X11InputIdleTime() override;

    void sample(std::function<void(std::optional<double>)> done) override;

private:
    bool connectOnce();
    // Sends one query; its sequence number.
    unsigned int ask();
    void takeAnswerIfIn();
    void answer();
    // Gives `answer_` to every waiting sample, asking ahead in a quiet loop.
    void deliver();
    bool answerAhead();
    void dropAhead();

    QByteArray displayName_;
    xcb_connection_t* connection_ = nullptr;
    unsigned int root_ = 0;
    bool tried_ = false;
    bool usable_ = false;
    std::optional<unsigned int> asked_;  // the request whose answer is out
    X11Reply<xcb_screensaver_query_info_reply_t> answer_;  // its reply, once in
    bool answered_ = false;
    bool ridesWakeUps_ = true;
    std::optional<unsigned int> ahead_;  // the request asked as the last answer was given
    QElapsedTimer aheadAsked_;
    int aheadKeptFor_;
    int waitedSinceRide_ = 0;
    std::vector<std::function<void(std::optional<double>)>> waiting_;
    QMetaObject::Connection riding_;
    QTimer deliver_;
};

}  // namespace whiskerly
