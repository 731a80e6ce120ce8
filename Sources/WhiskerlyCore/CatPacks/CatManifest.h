#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <expected>
#include <map>
#include <optional>
#include <vector>

namespace whiskerly {

// Pixel size that every frame of a look has.
struct CanvasPixels {
    int width = 0;
    int height = 0;
    bool operator==(const CanvasPixels&) const = default;
};

// A point of a frame as fractions of its width and height.
struct NormalizedPoint {
    double x = 0;
    double y = 0;
    bool operator==(const NormalizedPoint&) const = default;
};

// A look's "cat.json": its identity, canvas, foot anchor and clips. Keys are the field names.
struct CatManifest {
    struct Clip {
        std::vector<QString> frames;  // play order, without ".png"; repeats allowed
        double fps = 0;
        bool loop = false;
        bool drawnBreathing = false;  // the frames draw breathing; the renderer adds none
        bool operator==(const Clip&) const = default;
    };

    int schemaVersion = 1;
    QString id;
    QString displayName;
    int assetVersion = 1;
    CanvasPixels canvasPixels;
    NormalizedPoint footAnchorNormalized;
    QString anchorOrigin;
    bool supportsMirroring = true;
    std::optional<QString> previewImage;
    std::map<QString, Clip> clips;
    QString fallbackClip;
    std::optional<double> walkStridePixels;
    std::optional<double> walkBodyPixels;

    bool operator==(const CatManifest&) const = default;

    // Used when neither a look nor the placeholder manifest in the resources can be had.
    static const CatManifest& fallbackDevPlaceholder();

    // Every required key and `drawnBreathing` always; absent optional keys are left out.
    QJsonObject toJson() const;
    // Compact JSON text of toJson().
    QByteArray encoded() const;
    // Strict: a missing required key or a wrong type makes the whole document undecodable.
    // The error is a readable description of the first fault found. Does not validate.
    static std::expected<CatManifest, QString> fromJson(const QJsonObject& object);

    const Clip* clip(const QString& name) const;
};

}  // namespace whiskerly
