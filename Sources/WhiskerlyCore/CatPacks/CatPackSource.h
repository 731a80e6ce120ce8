#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace whiskerly {

// A read-only set of named files: how every look is read, whether it lives in a folder, in
// memory or in a pack file. Implementations may be used from any thread.
class CatPackSource {
public:
    virtual ~CatPackSource() = default;

    virtual QString name() const = 0;
    // Every file's name, in ascending order.
    virtual std::vector<QString> fileNames() const = 0;
    // The bytes of one file; none when the name is unsafe, the file is absent or unreadable.
    virtual std::optional<QByteArray> data(const QString& name) const = 0;
};

}  // namespace whiskerly
