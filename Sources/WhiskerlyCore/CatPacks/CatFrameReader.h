#pragma once

#include <QByteArray>

#include <optional>

namespace whiskerly {

// The pixel size of one picture.
struct CatFrameInfo {
    int width = 0;
    int height = 0;
    bool operator==(const CatFrameInfo&) const = default;
};

// Reads pictures for the look checks. The core cannot decode images itself; the application
// supplies a reader over its image library. Implementations may be used from any thread.
class CatFrameReader {
public:
    virtual ~CatFrameReader() = default;
    // The size from the picture's header, without decoding pixels; none when unreadable.
    virtual std::optional<CatFrameInfo> info(const QByteArray& bytes) const = 0;
    // True when the first picture in the bytes decodes fully.
    virtual bool decodes(const QByteArray& bytes) const = 0;
};

}  // namespace whiskerly
