#pragma once

#include "Focus/FocusSession.h"
#include "Platform/Date.h"

#include <vector>

namespace whiskerly {

// Where finished focus runs are kept. Main thread only; never throws at its caller: the
// results only tell whether a change reached the disk.
class FocusHistoryStore {
public:
    virtual ~FocusHistoryStore() = default;

    // Adds the session at the end and persists. False: kept in memory only.
    virtual bool append(const FocusSession& session) = 0;
    // The sessions whose end is at or after `since`, in stored order.
    virtual std::vector<FocusSession> sessions(Date since) const = 0;
    // Removes every session and persists. False: cleared in memory only.
    virtual bool clear() = 0;
    // Removes the sessions that ended more than 30 days before `now`; persists only when
    // something went. False: the removal was not written.
    virtual bool prune(Date now) = 0;
};

}  // namespace whiskerly
