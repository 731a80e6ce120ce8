// Times requests to the running Mewtide from call to reply, through the generated proxy on the
// session bus: each workload N calls, one at a time, printed as median and 95th percentile.
//
//   intents-client [CALLS (200)]
//
// Workloads: HowsMyDay; HideCat and ShowCat alternating (the cat starts out); LogBreak of
// "water", refused when water reminders are off. Exit status 1 when a call failed on the bus or
// an answer was not the one expected.

#include "App/SingleInstance.h"
#include "Intents/IntentsService.h"
#include "intents_actions_interface.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Workload {
    const char* name;
    // The call; `done` and `text` are its answer. False when the bus failed it.
    std::function<bool(int index, bool& done, QString& text)> call;
    // Whether answer number `index` is the expected one.
    std::function<bool(int index, bool done, const QString& text)> expected;
};

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto rank = std::size_t(std::max(0.0, std::ceil(share * double(values.size())) - 1));
    return values.at(std::min(rank, values.size() - 1));
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int calls = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;
    OrgMewtideMewtideActionsInterface proxy(whiskerly::SingleInstance::serviceName,
                                            whiskerly::IntentsService::objectPath, QDBusConnection::sessionBus());
    proxy.setTimeout(10000);
    const auto reply = [](const QDBusReply<bool>& answer, bool& done) {
        if (!answer.isValid()) {
            std::fprintf(stderr, "bus error: %s\n", qPrintable(answer.error().message()));
            return false;
        }
        done = answer.value();
        return true;
    };
    const std::vector<Workload> workloads{
        {"HowsMyDay", [&](int, bool& done, QString& text) { return reply(proxy.HowsMyDay(text), done); },
         [](int, bool done, const QString& text) { return done && text.contains(QStringLiteral("focus session")); }},
        {"HideCat/ShowCat",
         [&](int i, bool& done, QString& text) {
             return reply(i % 2 == 0 ? proxy.HideCat(text) : proxy.ShowCat(text), done);
         },
         [](int, bool done, const QString&) { return done; }},
        {"LogBreak refused",
         [&](int, bool& done, QString& text) { return reply(proxy.LogBreak(QStringLiteral("water"), text), done); },
         [](int, bool done, const QString& text) {
             return !done && text == QStringLiteral("Water reminders are off in Mewtide.");
         }},
    };
    int status = 0;
    for (const Workload& workload : workloads) {
        std::vector<double> ms;
        int unexpected = 0;
        for (int i = 0; i < calls; ++i) {
            bool done = false;
            QString text;
            QElapsedTimer timer;
            timer.start();
            const bool answered = workload.call(i, done, text);
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (!answered) return 1;
            if (!workload.expected(i, done, text)) {
                if (unexpected++ == 0)
                    std::fprintf(stderr, "%s: unexpected answer %d \"%s\"\n", workload.name, done, qPrintable(text));
            }
        }
        if (unexpected) status = 1;
        std::printf("%-17s median %6.2f ms  p95 %6.2f ms  max %6.2f ms  (%d calls, %d unexpected)\n", workload.name,
                    percentile(ms, 0.5), percentile(ms, 0.95), *std::max_element(ms.begin(), ms.end()), calls,
                    unexpected);
    }
    return status;
}
