/*
 * Reads a bubble manifest from JSON into plain structs and writes it back under the same keys.
 * `decode` checks size, syntax and the top-level type, then `fromJson` hands each theme to helpers
 * for its clips, rects and point. The helpers return either a value or a message, and the first
 * fault travels straight up and ends the decoding. What is checked here is presence and type; the
 * numbers are passed on as they were read.
 */
#include "Bubbles/BubbleManifest.h"

#include "Platform/Json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace whiskerly {

namespace {

// `path` is the full dotted path from the top of the file. An error other than a missing key is
// worded as a wrong type.
QString describeBubbleJsonFault(JsonError error, const QString& path) {
    return error == JsonError::missingKey ? QStringLiteral("missing key \"%1\"").arg(path)
                                          : QStringLiteral("wrong type for \"%1\"").arg(path);
}

// `prefix` must be empty or end in a dot, as it is joined directly to `key`: "themes.day.show."
// and "fps" give "themes.day.show.fps" in the message.
template <typename T>
std::expected<T, QString> requiredBubbleKey(const QJsonObject& object, const QString& key, const QString& prefix) {
    auto decoded = Json::required<T>(object, key);
    if (!decoded) return std::unexpected(describeBubbleJsonFault(decoded.error(), prefix + key));
    return std::move(*decoded);
}

// Fields are read in a fixed order, so a rect lacking both `y` and `height` reports only `y`.
std::expected<BubbleRect, QString> decodeBubbleRect(const QJsonObject& parent, const QString& key, const QString& prefix) {
    auto object = requiredBubbleKey<QJsonObject>(parent, key, prefix);
    if (!object) return std::unexpected(object.error());
    // The inner prefix carries the parent's path down, so a fault in a nested field names its
    // whole location.
    const QString inner = prefix + key + QLatin1Char('.');
    auto x = requiredBubbleKey<double>(*object, QStringLiteral("x"), inner);
    if (!x) return std::unexpected(x.error());
    auto y = requiredBubbleKey<double>(*object, QStringLiteral("y"), inner);
    if (!y) return std::unexpected(y.error());
    auto width = requiredBubbleKey<double>(*object, QStringLiteral("width"), inner);
    if (!width) return std::unexpected(width.error());
    auto height = requiredBubbleKey<double>(*object, QStringLiteral("height"), inner);
    if (!height) return std::unexpected(height.error());
    return BubbleRect{*x, *y, *width, *height};
}

std::expected<BubblePoint, QString> decodeBubblePoint(const QJsonObject& parent, const QString& key, const QString& prefix) {
    auto object = requiredBubbleKey<QJsonObject>(parent, key, prefix);
    if (!object) return std::unexpected(object.error());
    const QString inner = prefix + key + QLatin1Char('.');
    auto x = requiredBubbleKey<double>(*object, QStringLiteral("x"), inner);
    if (!x) return std::unexpected(x.error());
    auto y = requiredBubbleKey<double>(*object, QStringLiteral("y"), inner);
    if (!y) return std::unexpected(y.error());
    return BubblePoint{*x, *y};
}

std::expected<BubbleClip, QString> decodeBubbleClip(const QJsonObject& parent, const QString& key, const QString& prefix) {
    auto object = requiredBubbleKey<QJsonObject>(parent, key, prefix);
    if (!object) return std::unexpected(object.error());
    const QString inner = prefix + key + QLatin1Char('.');
    auto frames = requiredBubbleKey<QJsonArray>(*object, QStringLiteral("frames"), inner);
    if (!frames) return std::unexpected(frames.error());
    BubbleClip clip;
    clip.frames.reserve(frames->size());
    // One element that is not a string refuses the clip. The message names the `frames` array, not
    // the element's index. An empty array passes and gives a clip without frames.
    for (const QJsonValue& frame : *frames) {
        if (!frame.isString())
            return std::unexpected(describeBubbleJsonFault(JsonError::wrongType, inner + QStringLiteral("frames")));
        clip.frames.push_back(frame.toString());
    }
    auto fps = requiredBubbleKey<double>(*object, QStringLiteral("fps"), inner);
    if (!fps) return std::unexpected(fps.error());
    // Zero or a negative rate is stored as it is; `duration` copes with both.
    clip.fps = *fps;
    return clip;
}

// The theme's name becomes part of each path, so a fault tells which theme it belongs to.
std::expected<BubbleTheme, QString> decodeBubbleTheme(const QJsonValue& value, const QString& name) {
    const QString path = QStringLiteral("themes.") + name;
    if (!value.isObject()) return std::unexpected(describeBubbleJsonFault(JsonError::wrongType, path));
    const QJsonObject object = value.toObject();
    const QString prefix = path + QLatin1Char('.');
    BubbleTheme theme;
    // Pairs each key with the field it fills, so the loop can treat the six clips alike. The
    // pointers aim into the local `theme`; on a fault the half-filled theme is discarded and the
    // caller sees only the message.
    const std::pair<const char*, BubbleClip*> clips[] = {{"show", &theme.show},         {"idle", &theme.idle},
                                                         {"dismiss", &theme.dismiss},   {"tailIn", &theme.tailIn},
                                                         {"tailIdle", &theme.tailIdle}, {"tailOut", &theme.tailOut}};
    for (const auto& [key, clip] : clips) {
        auto decoded = decodeBubbleClip(object, QLatin1String(key), prefix);
        if (!decoded) return std::unexpected(decoded.error());
        *clip = std::move(*decoded);
    }
    auto normal = requiredBubbleKey<QString>(object, QStringLiteral("buttonNormal"), prefix);
    if (!normal) return std::unexpected(normal.error());
    auto pressed = requiredBubbleKey<QString>(object, QStringLiteral("buttonPressed"), prefix);
    if (!pressed) return std::unexpected(pressed.error());
    // Same pairing for the rects. The keys must match those `toJson` writes, or an encoded
    // manifest could not be read back.
    const std::pair<const char*, BubbleRect*> rects[] = {
        {"textRect", &theme.textRect}, {"buttonRect", &theme.buttonRect}, {"tailRect", &theme.tailRect}};
    for (const auto& [key, rect] : rects) {
        auto decoded = decodeBubbleRect(object, QLatin1String(key), prefix);
        if (!decoded) return std::unexpected(decoded.error());
        *rect = *decoded;
    }
    auto tip = decodeBubblePoint(object, QStringLiteral("tailTip"), prefix);
    if (!tip) return std::unexpected(tip.error());
    auto start = requiredBubbleKey<double>(object, QStringLiteral("tailInStart"), prefix);
    if (!start) return std::unexpected(start.error());
    // The remaining values are copied only once all of them have been decoded.
    theme.buttonNormal = *normal;
    theme.buttonPressed = *pressed;
    theme.tailTip = *tip;
    theme.tailInStart = *start;
    return theme;
}

// The counterpart of `decodeBubbleRect`: the four keys must stay the same in both.
QJsonObject bubbleRectJson(const BubbleRect& r) {
    return {{QStringLiteral("x"), r.x}, {QStringLiteral("y"), r.y}, {QStringLiteral("width"), r.width},
            {QStringLiteral("height"), r.height}};
}

// The counterpart of `decodeBubbleClip`; the frames keep their order.
QJsonObject bubbleClipJson(const BubbleClip& clip) {
    QJsonArray frames;
    for (const QString& frame : clip.frames) frames.append(frame);
    return {{QStringLiteral("frames"), frames}, {QStringLiteral("fps"), clip.fps}};
}

}  // namespace

// In seconds: 12 frames at 8 fps last 1.5. The test on `fps` avoids dividing by zero and keeps a
// negative rate from giving a negative duration.
double BubbleClip::duration() const { return fps > 0 ? double(frames.size()) / fps : 0; }

// The pointers refer to this theme's own members, so the result must not outlive the theme. The
// labels double as the JSON keys in `toJson` and have to match those `decodeBubbleTheme` reads.
std::vector<std::pair<QString, const BubbleClip*>> BubbleTheme::labelledClips() const {
    return {{QStringLiteral("show"), &show},       {QStringLiteral("idle"), &idle},
            {QStringLiteral("dismiss"), &dismiss}, {QStringLiteral("tailIn"), &tailIn},
            {QStringLiteral("tailIdle"), &tailIdle}, {QStringLiteral("tailOut"), &tailOut}};
}

QJsonObject BubbleManifest::toJson() const {
    QJsonObject themesObject;
    for (const auto& [name, theme] : themes) {
        QJsonObject t;
        // Clips are written through their labels, so a clip added to `labelledClips` is encoded
        // without a change here, but decoding needs its own entry.
        for (const auto& [label, clip] : theme.labelledClips()) t.insert(label, bubbleClipJson(*clip));
        t.insert(QStringLiteral("buttonNormal"), theme.buttonNormal);
        t.insert(QStringLiteral("buttonPressed"), theme.buttonPressed);
        t.insert(QStringLiteral("textRect"), bubbleRectJson(theme.textRect));
        t.insert(QStringLiteral("buttonRect"), bubbleRectJson(theme.buttonRect));
        t.insert(QStringLiteral("tailRect"), bubbleRectJson(theme.tailRect));
        t.insert(QStringLiteral("tailTip"), QJsonObject{{QStringLiteral("x"), theme.tailTip.x}, {QStringLiteral("y"), theme.tailTip.y}});
        t.insert(QStringLiteral("tailInStart"), theme.tailInStart);
        themesObject.insert(name, t);
    }
    return {{QStringLiteral("schemaVersion"), schemaVersion},
            {QStringLiteral("canvasWidth"), canvasWidth},
            {QStringLiteral("canvasHeight"), canvasHeight},
            {QStringLiteral("themes"), themesObject}};
}

// Indented for readability. `decode` limits the size of the bytes it is given, and the indentation
// counts towards that.
QByteArray BubbleManifest::encoded() const { return QJsonDocument(toJson()).toJson(QJsonDocument::Indented); }

// Expects an already parsed object and applies no size limit; that belongs to `decode`.
std::expected<BubbleManifest, QString> BubbleManifest::fromJson(const QJsonObject& object) {
    // Top-level keys have no parent, so messages name them bare, such as "canvasWidth".
    const QString top;
    auto schema = requiredBubbleKey<qint64>(object, QStringLiteral("schemaVersion"), top);
    if (!schema) return std::unexpected(schema.error());
    auto width = requiredBubbleKey<qint64>(object, QStringLiteral("canvasWidth"), top);
    if (!width) return std::unexpected(width.error());
    auto height = requiredBubbleKey<qint64>(object, QStringLiteral("canvasHeight"), top);
    if (!height) return std::unexpected(height.error());
    auto themesObject = requiredBubbleKey<QJsonObject>(object, QStringLiteral("themes"), top);
    if (!themesObject) return std::unexpected(themesObject.error());
    BubbleManifest manifest;
    manifest.schemaVersion = *schema;
    manifest.canvasWidth = *width;
    manifest.canvasHeight = *height;
    // One faulty theme refuses the whole manifest, even when the others are sound. An empty
    // `themes` object is accepted and gives a manifest without themes.
    for (auto it = themesObject->constBegin(); it != themesObject->constEnd(); ++it) {
        auto theme = decodeBubbleTheme(it.value(), it.key());
        if (!theme) return std::unexpected(theme.error());
        manifest.themes.emplace(it.key(), std::move(*theme));
    }
    return manifest;
}

std::expected<BubbleManifest, QString> BubbleManifest::decode(const QByteArray& bytes) {
    // Checked before parsing, so oversized input costs no parsing work. Exactly `maxFileBytes`
    // still passes.
    if (bytes.size() > maxFileBytes) return std::unexpected(QStringLiteral("larger than %1 bytes").arg(maxFileBytes));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Keeps the parser's own description and byte offset in the message, so the spot in the file
    // can be found.
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(QStringLiteral("not JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset));
    // A top-level array is valid JSON and gets past the parser, but has no keys to read.
    if (!document.isObject()) return std::unexpected(QStringLiteral("not a JSON object"));
    return fromJson(document.object());
}

}  // namespace whiskerly
