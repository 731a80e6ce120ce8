#pragma once

#include "Lines/CatLineContext.h"
#include "Lines/CatLineKind.h"
#include "Platform/RandomSource.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace whiskerly {

// The line service's memory: written lines waiting to be said, at most two per kind, each
// usable only while its circumstances hold; and the picker of built-in templates, which steers
// away from the last five it used per kind. Main thread only; nothing is persisted.
class CatLineBook {
public:
    static constexpr std::size_t cacheCapacity = 2;
    static constexpr std::size_t recentMemory = 5;

    // The circumstances a written line depends on. `manyPets` keeps a mock-annoyed pet line
    // away from a first pet, and a first-pet line away from the third.
    struct Key {
        QString catName;
        TimeOfDay timeOfDay = TimeOfDay::morning;
        std::optional<Date> day;
        LineTone tone = LineTone::calm;
        QString firstName;
        bool manyPets = false;

        static Key of(const CatLineContext& context);
        bool operator==(const Key&) const = default;
    };

    struct Cached {
        QString line;
        Key key;
        bool operator==(const Cached&) const = default;
    };

    // The source is used only for template picks.
    explicit CatLineBook(std::unique_ptr<RandomSource> randomSource);

    // A waiting written line, verbatim and without a draw; else a pool template, remembered and
    // then filled; else `fallback`.
    QString take(const CatLineKind& kind, const CatLineContext& context, const QString& fallback);
    // Keeps a written line when fewer than two usable ones wait; otherwise drops it.
    void store(const QString& line, const CatLineKind& kind, const CatLineContext& context);
    bool needsRefill(const CatLineKind& kind, const CatLineContext& context);
    // Forgets every written line; the memory of recent templates stays.
    void clearAI();
    // Drops the written lines of `kind` whose key differs from the context's.
    void discardStale(const CatLineKind& kind, const CatLineContext& context);

    const std::vector<Cached>& cached(const CatLineKind& kind) const;
    const std::vector<QString>& recentTemplates(const CatLineKind& kind) const;

private:
    std::map<CatLineKind, std::vector<Cached>> cached_;
    std::map<CatLineKind, std::vector<QString>> recentTemplates_;
    std::unique_ptr<RandomSource> randomSource_;
};

}  // namespace whiskerly
