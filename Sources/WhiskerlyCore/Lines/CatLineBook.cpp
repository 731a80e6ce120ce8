/*
 * Chooses the next line to say for a kind, preferring written lines handed in through `store` over
 * built-in templates. `take`, `store` and `needsRefill` each drop outdated lines first, so the
 * lines they serve or count fit the present context. Written lines leave in the order they came
 * and are used once; templates are drawn at random and remembered by their unfilled text.
 */
#include "Lines/CatLineBook.h"

#include "Lines/CatLinePools.h"

#include <algorithm>

namespace whiskerly {

CatLineBook::Key CatLineBook::Key::of(const CatLineContext& context) {
    return {context.catName, context.timeOfDay, context.day,
            context.tone,    context.firstName, context.recentPets >= CatLinePools::manyPets};
}

CatLineBook::CatLineBook(std::unique_ptr<RandomSource> randomSource) : randomSource_(std::move(randomSource)) {
    // A null source is replaced here, so `take` can draw without a check.
    if (!randomSource_) randomSource_ = std::make_unique<SystemRandomSource>();
}

void CatLineBook::discardStale(const CatLineKind& kind, const CatLineContext& context) {
    const auto found = cached_.find(kind);
    if (found == cached_.end()) return;
    const Key current = Key::of(context);
    std::erase_if(found->second, [&](const Cached& entry) { return entry.key != current; });
}

QString CatLineBook::take(const CatLineKind& kind, const CatLineContext& context, const QString& fallback) {
    discardStale(kind, context);
    // The line is removed as it is handed out, so the next `needsRefill` in the same context
    // reports room again.
    if (auto& waiting = cached_[kind]; !waiting.empty()) {
        QString line = std::move(waiting.front().line);
        waiting.erase(waiting.begin());
        return line;
    }

    const auto pool = CatLinePools::lines(kind, context);
    auto& recent = recentTemplates_[kind];
    std::vector<QString> candidates;
    std::copy_if(pool.begin(), pool.end(), std::back_inserter(candidates),
                 [&](const QString& line) { return std::find(recent.begin(), recent.end(), line) == recent.end(); });
    // A pool of five lines or fewer can be wholly recent; all of it is then open again, and a
    // repeat is possible.
    if (candidates.empty()) candidates = pool;
    if (candidates.empty()) return fallback;

    const double r = randomSource_->nextDouble();
    const auto count = qsizetype(candidates.size());
    // With 3 candidates, a draw of 0.5 gives 1.5, cut to index 1. The clamp keeps a draw of 1.0 at
    // index 2 instead of past the end.
    const auto index = std::clamp(qsizetype(r * double(count)), qsizetype(0), count - 1);
    const QString picked = candidates[std::size_t(index)];

    // Remembered before filling, so an empty fill still counts as used.
    recent.push_back(picked);
    // Drops the oldest entries from the front: a sixth template pushes out the first.
    if (recent.size() > recentMemory) recent.erase(recent.begin(), recent.end() - qsizetype(recentMemory));

    const QString filled = CatLinePools::fill(picked, context);
    return filled.isEmpty() ? fallback : filled;
}

void CatLineBook::store(const QString& line, const CatLineKind& kind, const CatLineContext& context) {
    discardStale(kind, context);
    auto& waiting = cached_[kind];
    if (waiting.size() < cacheCapacity) waiting.push_back({line, Key::of(context)});
}

bool CatLineBook::needsRefill(const CatLineKind& kind, const CatLineContext& context) {
    discardStale(kind, context);
    const auto found = cached_.find(kind);
    return found == cached_.end() || found->second.size() < cacheCapacity;
}

void CatLineBook::clearAI() { cached_.clear(); }

const std::vector<CatLineBook::Cached>& CatLineBook::cached(const CatLineKind& kind) const {
    // A shared empty list lets the function return a reference for an unknown kind without adding
    // an entry to the map.
    static const std::vector<Cached> none;
    const auto found = cached_.find(kind);
    return found == cached_.end() ? none : found->second;
}

const std::vector<QString>& CatLineBook::recentTemplates(const CatLineKind& kind) const {
    static const std::vector<QString> none;
    const auto found = recentTemplates_.find(kind);
    return found == recentTemplates_.end() ? none : found->second;
}

}  // namespace whiskerly
