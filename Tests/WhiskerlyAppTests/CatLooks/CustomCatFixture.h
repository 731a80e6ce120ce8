/*
 * Builds signed custom cat files in memory, from pack contents through digest and header to
 * signature. Each maker has its own key pair, so a file from one maker does not verify with the
 * key of another.
 */
#pragma once

#include "CatLooks/CustomCatFile.h"
#include "Platform/Crypto.h"
#include "Platform/IsoDate.h"

#include "../../WhiskerlyCoreTests/CatLooks/LookFixture.h"

#include <QString>

namespace whiskerly::testing {

// Signed custom cat files made at run time with a fresh key pair.
struct CustomCatMaker {
    Crypto::Ed25519KeyPair keys = *Crypto::generateEd25519KeyPair();

    static LookFixture look(const QString& id) {
        LookFixture fixture(id);
        fixture.manifest.displayName = QStringLiteral("Tiger Stripe");
        return fixture;
    }

    // The header id is passed apart from the pack's own id so that a test can make the two
    // disagree. The result of make() is dereferenced unchecked, so the input must be something it
    // accepts.
    QByteArray file(const LookFixture& fixture, const QString& headerID, qint64 version,
                    CatCatalog::Channel channel = CatCatalog::Channel::live) const {
        const QByteArray pack = fixture.pack();
        const CustomCatHeader header{1,       headerID, version, QStringLiteral("Tiger Stripe"), channel,
                                     Crypto::sha256Hex(pack), pack.size(), *IsoDate::read("2026-12-01T10:00:00Z")};
        return *CustomCatFile::make(header, pack, keys.secretKey);
    }
    QByteArray file(const QString& id, qint64 version, CatCatalog::Channel channel = CatCatalog::Channel::live) const {
        LookFixture fixture = look(id);
        // Each version draws a little differently, so its pack differs too.
        fixture.files["idle_001.png"] = FakeFrameReader::picture(64, 64) + " v" + QByteArray::number(version);
        return file(fixture, id, version, channel);
    }
};

}  // namespace whiskerly::testing
