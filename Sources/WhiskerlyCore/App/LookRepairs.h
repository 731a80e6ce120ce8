#pragma once

#include <QString>
#include <set>

namespace whiskerly {

// The downloaded looks repaired during one launch, each at most once: a look that verifies but
// still cannot draw would otherwise be removed and fetched again without end.
class LookRepairs {
public:
    // True the first time an id asks in this launch, false ever after.
    bool claim(const QString& id) { return repaired_.insert(id).second; }
    bool wasRepaired(const QString& id) const { return repaired_.contains(id); }

private:
    std::set<QString> repaired_;
};

}  // namespace whiskerly
