#pragma once

#include "Bubbles/BubbleManifest.h"
#include "Bubbles/DrawnBubbleTheme.h"
#include "Theme/Theme.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace whiskerly {

class SerialQueue;
class SystemAppearance;

// The drawn bubble art: found among the resources, validated once, and one decoded theme for
// the current appearance. Without usable art it holds no manifest for the run and every theme
// request gives nothing, so the bubbles fall back to clouds drawn in code. Fields are main
// thread only; reading and decoding happen on the "Whiskerly.bubbleArt" queue.
class BubbleArtLibrary : public QObject {
    Q_OBJECT
public:
    // `roots` are the resource bundle's roots, searched in order; `appearance` (may be null:
    // always light) must outlive the library.
    BubbleArtLibrary(QStringList roots, SystemAppearance* appearance, QObject* parent = nullptr);
    ~BubbleArtLibrary() override;

    // Starts the launch load. `ready` runs once on the main thread: after the current
    // appearance's theme was decoded in the background (whether or not that worked), or at once
    // when there is no usable art. Later appearance changes prewarm the new theme.
    void load(std::function<void()> ready);

    // The cached theme for `mode`, else decoded now on this (main) thread, replacing the cache.
    // Nothing without art or when the theme does not decode (logged; tried again next time).
    std::optional<DrawnBubbleTheme> theme(ThemeAppearanceMode mode);
    // Decodes `mode`'s theme in the background unless it is cached or on its way, then calls
    // `then` on the main thread. Kept only while `mode` is still the current appearance.
    void prewarm(ThemeAppearanceMode mode, std::function<void()> then = {});

    const std::optional<BubbleManifest>& manifest() const { return manifest_; }
    const QString& root() const { return root_; }
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool on) { reduceMotion_ = on; }
    ThemeAppearanceMode currentAppearance() const;

    // The cached theme's name, empty when none (at most one is kept).
    QString cachedThemeName() const;
    bool isWarming(ThemeAppearanceMode mode) const;

    struct Loaded {
        QString root;
        BubbleManifest manifest;
    };
    // Finds, reads and validates the art; logs the outcome. Any thread; touches no field.
    static std::optional<Loaded> loadManifest(const QStringList& roots);
    static QString themeName(ThemeAppearanceMode mode);

private:
    void publish(std::optional<Loaded> loaded, std::function<void()> ready);

    QStringList roots_;
    QPointer<SystemAppearance> appearance_;
    std::unique_ptr<SerialQueue> queue_;
    bool reduceMotion_ = false;
    std::optional<BubbleManifest> manifest_;
    QString root_;
    std::map<QString, DrawnBubbleTheme> themes_;
    QSet<QString> warming_;
    bool observing_ = false;
};

}  // namespace whiskerly
