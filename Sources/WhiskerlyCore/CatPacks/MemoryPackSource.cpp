/*
 * Serves a look's files from a map held in memory, with the same name check and sort order as
 * FolderPackSource.
 */
#include "CatPacks/MemoryPackSource.h"

#include "CatPacks/PackFileName.h"

#include <algorithm>

namespace whiskerly {

MemoryPackSource::MemoryPackSource(QString name, std::map<QString, QByteArray> files)
    : name_(std::move(name)), files_(std::move(files)) {}

std::vector<QString> MemoryPackSource::fileNames() const {
    std::vector<QString> names;
    names.reserve(files_.size());
    for (const auto& [name, bytes] : files_) names.push_back(name);
    // The map orders keys by UTF-16 units, while precedes compares normalized code points, so the
    // names need sorting again.
    std::sort(names.begin(), names.end(), PackFileName::precedes);
    return names;
}

std::optional<QByteArray> MemoryPackSource::data(const QString& name) const {
    if (!PackFileName::isSafe(name)) return std::nullopt;
    const auto it = files_.find(name);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

}  // namespace whiskerly
