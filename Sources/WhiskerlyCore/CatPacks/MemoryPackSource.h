#pragma once

#include "CatPacks/CatPackSource.h"

#include <QByteArray>
#include <QString>
#include <map>

namespace whiskerly {

// A look whose files are all held in memory, as a pack container unpacks to. Immutable; may
// be read from any thread.
class MemoryPackSource final : public CatPackSource {
public:
    MemoryPackSource(QString name, std::map<QString, QByteArray> files);

    QString name() const override { return name_; }
    std::vector<QString> fileNames() const override;
    // None for an unsafe name, even when the map holds such a key.
    std::optional<QByteArray> data(const QString& name) const override;

    const std::map<QString, QByteArray>& files() const { return files_; }

private:
    QString name_;
    std::map<QString, QByteArray> files_;
};

}  // namespace whiskerly
