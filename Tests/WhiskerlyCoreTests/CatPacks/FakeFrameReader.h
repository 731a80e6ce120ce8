#pragma once

#include "CatPacks/CatFrameReader.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace whiskerly::testing {

// Pictures for look checks without an image library: "PIC <w>x<h>" measures as w by h, and
// a trailing " truncated" measures fine but does not decode.
class FakeFrameReader final : public CatFrameReader {
public:
    static QByteArray picture(int width, int height, bool decodes = true) {
        return QByteArray("PIC ") + QByteArray::number(width) + 'x' + QByteArray::number(height) +
               (decodes ? "" : " truncated");
    }

    std::optional<CatFrameInfo> info(const QByteArray& bytes) const override {
        if (!bytes.startsWith("PIC ")) return std::nullopt;
        const QList<QByteArray> parts = bytes.mid(4).split(' ').first().split('x');
        if (parts.size() != 2) return std::nullopt;
        bool okW = false, okH = false;
        const int w = parts[0].toInt(&okW), h = parts[1].toInt(&okH);
        if (!okW || !okH) return std::nullopt;
        return CatFrameInfo{w, h};
    }
    bool decodes(const QByteArray& bytes) const override {
        ++decodeCalls;
        return info(bytes).has_value() && !bytes.endsWith(" truncated");
    }

    mutable int decodeCalls = 0;
};

}  // namespace whiskerly::testing
