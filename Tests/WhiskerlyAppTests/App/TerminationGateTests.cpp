/*
 * Drives a termination gate through its three hooks and checks the order in which it calls them:
 * the question whether to quit, the shutdown work, then the end of the loop. A recorder adds one
 * word per hook call to a list and keeps the callback handed over with each question, so a test
 * can give the reply itself, late or more than once. The cases cover an immediate answer, a
 * delayed one, a reply from inside the question and a quit event sent to the application.
 */
#include "App/TerminationGate.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <vector>

using namespace whiskerly;

namespace {

struct GateRecorder {
    std::vector<std::string> steps;
    std::vector<std::function<void()>> held;
    TerminateReply reply = TerminateReply::now;

    // The hooks capture the recorder's address, so it must not be copied or moved once attached.
    void attach(TerminationGate& gate) {
        gate.shouldTerminate = [this](std::function<void()> terminate) {
            steps.push_back("should");
            held.push_back(std::move(terminate));
            return reply;
        };
        gate.willTerminate = [this] { steps.push_back("will"); };
        gate.exitLoop = [this] { steps.push_back("exit"); };
    }
};

TEST(TerminationGate, AnAnswerOfNowRunsTheShutdownOnceThenEndsTheLoop) {
    TerminationGate gate;
    GateRecorder recorder;
    recorder.attach(gate);
    gate.requestTermination(QStringLiteral("signal 15"));
    EXPECT_EQ(recorder.steps, (std::vector<std::string>{"should", "will", "exit"}));
    EXPECT_TRUE(gate.hasTerminated());

    gate.requestTermination(QStringLiteral("signal 2"));
    // This callback belongs to a question already answered with now. The count stays at 3, so
    // neither it nor the second request reaches a hook.
    recorder.held.front()();
    EXPECT_EQ(recorder.steps.size(), 3u) << "nothing after the end";
}

TEST(TerminationGate, ALaterAnswerWaitsForItsReplyAndASecondRequestIsAskedAgain) {
    TerminationGate gate;
    GateRecorder recorder;
    recorder.reply = TerminateReply::later;
    recorder.attach(gate);
    gate.requestTermination(QStringLiteral("signal 15"));
    EXPECT_EQ(recorder.steps, std::vector<std::string>{"should"});
    EXPECT_FALSE(gate.hasTerminated());

    // The delegate decides a second request; here it still holds the quit.
    gate.requestTermination(QStringLiteral("signal 1"));
    EXPECT_EQ(recorder.steps, (std::vector<std::string>{"should", "should"}));

    // Three replies for two questions: the first one ends the program, and the other two, one of
    // them a repeat, add nothing. The list grows from 2 entries to 4.
    recorder.held.front()();
    recorder.held.back()();
    recorder.held.front()();
    EXPECT_EQ(recorder.steps, (std::vector<std::string>{"should", "should", "will", "exit"}));
}

TEST(TerminationGate, AReplyGivenWhileAnsweringEndsTheProgramOnce) {
    TerminationGate gate;
    GateRecorder recorder;
    recorder.attach(gate);
    // Replaces the hook set by attach, which cannot reply before it returns. The shutdown then
    // runs inside the question, and the answer of later that follows must not start it again.
    gate.shouldTerminate = [&](std::function<void()> terminate) {
        recorder.steps.push_back("should");
        terminate();  // a cat whose panel is out but transparent
        return TerminateReply::later;
    };
    gate.requestTermination(QStringLiteral("the end of the session"));
    EXPECT_EQ(recorder.steps, (std::vector<std::string>{"should", "will", "exit"}));
}

TEST(TerminationGate, TheApplicationsQuitEventBecomesARequest) {
    // The session manager's Die arrives as the Qt application's quit event.
    TerminationGate gate;
    GateRecorder recorder;
    recorder.reply = TerminateReply::later;
    recorder.attach(gate);
    gate.watchApplication();
    QEvent quit(QEvent::Quit);
    // sendEvent delivers before it returns, so the hook's entry can be checked at once without
    // turning the event loop.
    EXPECT_TRUE(QCoreApplication::sendEvent(QCoreApplication::instance(), &quit));
    EXPECT_EQ(recorder.steps, std::vector<std::string>{"should"}) << "held like any other request";
    recorder.held.front()();
    EXPECT_EQ(recorder.steps, (std::vector<std::string>{"should", "will", "exit"}));
}

}  // namespace
