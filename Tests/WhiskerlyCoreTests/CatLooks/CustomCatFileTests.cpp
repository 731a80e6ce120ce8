/*
 * Checks how signed custom cat files are made, read and refused, and how custom cat ids and file
 * names are recognised. A file is four magic bytes, a version byte, a 4-byte big-endian header
 * length, a JSON header, a 64-byte signature and the pack. The signature covers the header alone,
 * and the header carries the pack's size and digest, which ties the pack to it. The fixture can
 * sign any header bytes, so tests can get past the signature and reach the checks behind it. The
 * id tests pair minting with validation: a minted id must also pass isValid.
 */
#include "CatLooks/CustomCatFile.h"

#include "CatLooks/CustomCatID.h"
#include "Platform/Crypto.h"
#include "Platform/IsoDate.h"
#include "Platform/RandomSource.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace whiskerly;
using Channel = CatCatalog::Channel;

namespace {

// Most significant byte first; each char conversion keeps only the low 8 bits. For 16,385 the
// bytes are 00 00 40 01.
QByteArray lengthBytes(quint32 n) {
    return QByteArray() + char(n >> 24) + char(n >> 16) + char(n >> 8) + char(n);
}

// The layout by hand, so that headers `make` would never write can be signed too.
QByteArray assemble(const QByteArray& header, const QByteArray& signature, const QByteArray& pack) {
    // The explicit 5 takes in the version byte after the four magic bytes. With the 4-byte length
    // that makes 9, the position where the header starts.
    return QByteArray("NZWK\x01", 5) + lengthBytes(quint32(header.size())) + header + signature + pack;
}

// QJsonObject keeps its keys sorted, so equal objects give the same bytes. That matters because
// the signature is over bytes, not over JSON values.
QByteArray compact(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

}  // namespace

// googletest builds a new fixture for each test, so the keys differ from test to test and no
// signature can be compared with a stored one.
struct CustomCatFileTest : ::testing::Test {
    Crypto::Ed25519KeyPair keys = *Crypto::generateEd25519KeyPair();
    // A second valid pair, for files that are properly signed but by a key the reader does not
    // expect.
    Crypto::Ed25519KeyPair otherKeys = *Crypto::generateEd25519KeyPair();
    // Not a real container: these tests compare the pack's size and digest, and read hands the
    // bytes back unopened.
    QByteArray pack = QByteArray("a pack container stands in here", 31);

    // Digest and size are taken from the pack above, so this header is valid for it. The date has
    // no fraction of a second, which lets it survive being written and read.
    CustomCatHeader header(Channel channel = Channel::live) const {
        return {1,        QStringLiteral("custom-tiger-stripe-0a1b2c"), 3, QStringLiteral("Tiger Stripe"), channel,
                Crypto::sha256Hex(pack), pack.size(), *IsoDate::read("2026-12-01T10:00:00Z")};
    }
    // The body is not signed. A test can therefore pass a changed pack under a valid signature,
    // and only the header's size and digest can reveal it.
    QByteArray signedWith(const QByteArray& headerBytes, const QByteArray& secret, const QByteArray& body) const {
        return assemble(headerBytes, *Crypto::signEd25519(headerBytes, secret), body);
    }
    QByteArray signedHeader(const QJsonObject& object) const { return signedWith(compact(object), keys.secretKey, pack); }
};

// The checks run from the front of the file: magic, version, header length, then room for the
// signature. Version 2 with nothing after it is unsupportedVersion rather than malformed, so the
// version is judged before the length is needed. The literals with zero bytes in them give their
// size, since a plain C string would end at the first zero.
TEST_F(CustomCatFileTest, TheLayoutIsCheckedBeforeAnythingIsDecoded) {
    struct Case {
        const char* rule;
        QByteArray file;
        CustomCatFileError error;
    };
    // With 63 bytes after it the signature is cut short and the layout fails. With 64 the layout
    // is complete, and the signature is refused before anyone notices that "{" is not JSON.
    const QByteArray oneByteHeader = QByteArray("NZWK\x01", 5) + lengthBytes(1) + "{";
    const Case cases[] = {
        {"an empty file has no magic", QByteArray(), CustomCatFileError::notACustomCat},
        {"one byte has no magic", QByteArray("N"), CustomCatFileError::notACustomCat},
        {"three bytes have no magic", QByteArray("NZW"), CustomCatFileError::notACustomCat},
        {"another magic", QByteArray("PK\x03\x04\x01\x00\x00\x00\x10", 9), CustomCatFileError::notACustomCat},
        {"the magic alone", QByteArray("NZWK"), CustomCatFileError::malformed},
        {"version 2 with nothing after it", QByteArray("NZWK\x02", 5), CustomCatFileError::unsupportedVersion},
        {"version 0 before a length", QByteArray("NZWK\x00\x00\x00\x00\x05", 9), CustomCatFileError::unsupportedVersion},
        {"a length cut short", QByteArray("NZWK\x01\x00\x00\x00", 8), CustomCatFileError::malformed},
        {"a header length of 0", QByteArray("NZWK\x01", 5) + lengthBytes(0) + QByteArray(64, 's'),
         CustomCatFileError::malformed},
        {"a header length of 16,385", QByteArray("NZWK\x01", 5) + lengthBytes(16'385) + QByteArray(16'385 + 64, ' '),
         CustomCatFileError::malformed},
        {"a header length past the end", QByteArray("NZWK\x01", 5) + lengthBytes(0xFFFFFFFF) + "{}",
         CustomCatFileError::malformed},
        {"a signature one byte short", oneByteHeader + QByteArray(63, 's'), CustomCatFileError::malformed},
        {"a whole signature over a header that is not JSON", oneByteHeader + QByteArray(64, 's'),
         CustomCatFileError::badSignature},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The key is the right one throughout, so it has no part in these refusals.
        const auto read = CustomCatFile::read(c.file, keys.publicKey, Channel::live);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error(), c.error);
    }
}

// Without the size check this file would fail at its signature, which is all zeros, and give
// badSignature. Getting malformed shows that the size was looked at first.
TEST_F(CustomCatFileTest, AFileOverTheCeilingIsRefusedFromItsSize) {
    QByteArray file(CustomCatFile::maxFileBytes + 1, '\0');
    // Replaces nine bytes with nine, so the file stays one byte over the ceiling while its start
    // is a valid layout with a 2-byte header.
    file.replace(0, 9, QByteArray("NZWK\x01", 5) + lengthBytes(2));
    const auto read = CustomCatFile::read(file, keys.publicKey, Channel::live);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), CustomCatFileError::malformed);
}

TEST_F(CustomCatFileTest, MakeAndReadGiveTheHeaderAndThePackBack) {
    // The fraction is given to make, but the result is compared with the plain header, whose time
    // is a whole second.
    CustomCatHeader withFraction = header();
    withFraction.createdAt = withFraction.createdAt + 0.75;
    const auto file = CustomCatFile::make(withFraction, pack, keys.secretKey);
    ASSERT_TRUE(file.has_value());
    const auto read = CustomCatFile::read(*file, keys.publicKey, Channel::live);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->header, header()) << "the fraction of a second is dropped before signing";
    EXPECT_EQ(read->pack, pack);
    // The header is signed as written: sorted keys, compact.
    EXPECT_TRUE(file->mid(9).startsWith("{\"channel\":\"live\",\"createdAt\":\"2026-12-01T10:00:00Z\",\"displayName\""));
}

TEST_F(CustomCatFileTest, MakeRefusesAHeaderOverTheCeilingAndABadKey) {
    CustomCatHeader big = header();
    // The name alone is 16,384 bytes in JSON, so the quotes, keys and other fields around it push
    // the header over the limit.
    big.displayName = QString(16'384, 'x');
    const auto tooBig = CustomCatFile::make(big, pack, keys.secretKey);
    ASSERT_FALSE(tooBig.has_value());
    EXPECT_EQ(tooBig.error(), CustomCatFileError::malformed);
    // A key of the wrong length gives an error and no file. It shares malformed with the header
    // that is too big.
    const auto badKey = CustomCatFile::make(header(), pack, keys.secretKey.left(31));
    ASSERT_FALSE(badKey.has_value());
    EXPECT_EQ(badKey.error(), CustomCatFileError::malformed);
}

TEST_F(CustomCatFileTest, AHeaderOfExactly16384BytesIsAccepted) {
    QJsonObject object = header().toJson();
    // Inserted empty first, so that the measured size already includes the key, the quotes and the
    // comma. read does not know this key and accepts the header all the same.
    object.insert("note", QString());
    const qsizetype base = compact(object).size();
    // Each 'n' adds exactly one byte of JSON. If the base were 300 bytes, 16,084 of them would
    // reach 16,384.
    object.insert("note", QString(16'384 - base, 'n'));
    const QByteArray json = compact(object);
    ASSERT_EQ(json.size(), 16'384);
    const auto read = CustomCatFile::read(signedWith(json, keys.secretKey, pack), keys.publicKey, Channel::live);
    ASSERT_TRUE(read.has_value()) << toString(read.error()).toStdString();
    EXPECT_EQ(read->header, header());
}

// With a good signature the header fields are checked first, then the channel, then the pack: an
// invalid id in a staging header gives malformed, not wrongChannel. With a bad signature the
// channel is still read if the header allows it, and naming the other channel gives wrongChannel.
// Otherwise the answer is badSignature. So wrongChannel does not mean that the signature was good.
TEST_F(CustomCatFileTest, SignatureChannelAndPackDecideTheRefusal) {
    const QJsonObject live = header().toJson();
    const QJsonObject staging = header(Channel::staging).toJson();
    QJsonObject stagingBadID = staging;
    // The capital T makes the id invalid, while the channel stays staging. The header then has two
    // faults, and the result shows which is found first.
    stagingBadID.insert("lookID", "custom-Tiger-0a1b2c");
    QByteArray changedPack = pack;
    // Same length as the original, so the size agrees and only the digest can tell.
    changedPack[3] = 'X';

    struct Case {
        const char* rule;
        QByteArray file;
        QByteArray publicKey;
        std::optional<CustomCatFileError> error;  // none: read
    };
    const Case cases[] = {
        {"well signed for this channel", signedHeader(live), keys.publicKey, std::nullopt},
        {"well signed, nothing after the signature: the pack is short",
         signedWith(compact(live), keys.secretKey, QByteArray()), keys.publicKey, CustomCatFileError::damagedPack},
        {"well signed for the other channel", signedHeader(staging), keys.publicKey, CustomCatFileError::wrongChannel},
        {"well signed for the other channel with an invalid id", signedHeader(stagingBadID), keys.publicKey,
         CustomCatFileError::malformed},
        {"another key, header naming the other channel", signedWith(compact(staging), otherKeys.secretKey, pack),
         keys.publicKey, CustomCatFileError::wrongChannel},
        {"another key, header naming this channel", signedWith(compact(live), otherKeys.secretKey, pack),
         keys.publicKey, CustomCatFileError::badSignature},
        {"another key, header not JSON", signedWith("not json", otherKeys.secretKey, pack), keys.publicKey,
         CustomCatFileError::badSignature},
        {"a 31-byte public key", signedHeader(live), keys.publicKey.left(31), CustomCatFileError::badSignature},
        {"a 31-byte public key, header naming the other channel", signedHeader(staging), keys.publicKey.left(31),
         CustomCatFileError::wrongChannel},
        {"a changed header byte breaks the signature",
         [&] {
             QByteArray file = signedHeader(live);
             // The header stays valid JSON of the same length and still names the live channel, so
             // nothing but the signature can fail.
             file[file.indexOf("Tiger Stripe")] = 't';
             return file;
         }(),
         keys.publicKey, CustomCatFileError::badSignature},
        {"a pack one byte short", signedWith(compact(live), keys.secretKey, pack.chopped(1)), keys.publicKey,
         CustomCatFileError::damagedPack},
        {"a pack one byte long", signedWith(compact(live), keys.secretKey, pack + "x"), keys.publicKey,
         CustomCatFileError::damagedPack},
        {"a pack with one byte changed", signedWith(compact(live), keys.secretKey, changedPack), keys.publicKey,
         CustomCatFileError::damagedPack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto read = CustomCatFile::read(c.file, c.publicKey, Channel::live);
        if (!c.error) {
            // A reader gets the pack only together with a header that has passed all the checks.
            ASSERT_TRUE(read.has_value()) << toString(read.error()).toStdString();
            EXPECT_EQ(read->header, header());
            EXPECT_EQ(read->pack, pack);
        } else {
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(read.error(), *c.error);
        }
    }
}

// Each case starts from a valid header, alters or removes one key and signs the result with the
// right key. The signature therefore holds, and the altered field alone causes the refusal. The
// upper-case digest is the correct one apart from its letters, so the comparison is not lenient
// about case.
TEST_F(CustomCatFileTest, EachBrokenHeaderFieldIsMalformed) {
    struct Case {
        const char* rule;
        const char* key;
        QJsonValue value;  // undefined: the key is left out
    };
    const Case cases[] = {
        {"upper-case digest", "packSHA256", Crypto::sha256Hex(QByteArray("a pack container stands in here")).toUpper()},
        {"short digest", "packSHA256", QString(63, 'a')},
        {"version 0", "version", 0},
        {"version 10,000", "version", 10'000},
        {"version not whole", "version", 1.5},
        {"packBytes 0", "packBytes", 0},
        {"packBytes over 128 MiB", "packBytes", qint64(CustomCatFile::maxPackBytes) + 1},
        {"a name of three spaces", "displayName", "   "},
        {"a name of a line break", "displayName", "\n"},
        {"format 2", "formatVersion", 2},
        {"an invalid id", "lookID", "tiger-0a1b2c"},
        {"an id with five digits", "lookID", "custom-tiger-0a1b2"},
        {"an unknown channel", "channel", "beta"},
        {"a date with a fraction", "createdAt", "2026-12-01T10:00:00.5Z"},
        {"a date without a zone", "createdAt", "2026-12-01T10:00:00"},
        {"a name that is a number", "displayName", 7},
        {"missing formatVersion", "formatVersion", QJsonValue(QJsonValue::Undefined)},
        {"missing lookID", "lookID", QJsonValue(QJsonValue::Undefined)},
        {"missing version", "version", QJsonValue(QJsonValue::Undefined)},
        {"missing displayName", "displayName", QJsonValue(QJsonValue::Undefined)},
        {"missing channel", "channel", QJsonValue(QJsonValue::Undefined)},
        {"missing packSHA256", "packSHA256", QJsonValue(QJsonValue::Undefined)},
        {"missing packBytes", "packBytes", QJsonValue(QJsonValue::Undefined)},
        {"missing createdAt", "createdAt", QJsonValue(QJsonValue::Undefined)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        QJsonObject object = header().toJson();
        // An undefined value marks a key to be removed. It differs from JSON null, which would
        // leave the key in place.
        if (c.value.isUndefined())
            object.remove(c.key);
        else
            object.insert(c.key, c.value);
        // The pack stays at 31 bytes even when packBytes claims 0 or more than the maximum. The
        // answer is malformed and not damagedPack, so the field's range is checked before it is
        // compared with the pack.
        const auto read = CustomCatFile::read(signedHeader(object), keys.publicKey, Channel::live);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error(), CustomCatFileError::malformed);
    }
}

// Letter case is ignored, and only the text after the last dot of the file name counts. A second
// extension after it, a matching folder name, a name without a dot or a trailing space are all
// refused. Only the path is given, so the file need not exist.
TEST(CustomCatFileNames, OnlyTheLastExtensionCounts) {
    struct Case {
        const char* path;
        bool accepted;
    };
    const Case cases[] = {
        {"/home/u/Tiger.mycat", true},        {"Tiger.MyCat", true},         {"tiger.nzcat", true},
        {"tiger.NUZZLET-CAT", true},          {"/a.b/tiger.v2.mycat", true}, {"tiger.mycat.zip", false},
        {"tiger", false},                     {"mycat", false},              {"/home/u/.mycat/tiger", false},
        {"tiger.cat", false},                 {"tiger.mycat ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CustomCatFile::isCustomCatFile(QString::fromUtf8(c.path)), c.accepted);
    }
}

// An id is "custom-", then lower-case letters and digits in words joined by single hyphens, then a
// hyphen and six lower-case hex digits. At least one word is needed, so custom-0a1b2c is refused.
// The case ending in a line break matters because a pattern closed with $ can match just before
// one.
TEST(CustomCatIDs, ValidIDs) {
    struct Case {
        const char* id;
        bool valid;
    };
    // 7 characters of prefix, 50 of name and 7 of suffix, the longest id allowed.
    const QString longest = QStringLiteral("custom-") + QString(50, 'a') + QStringLiteral("-0a1b2c");  // 64
    const Case cases[] = {
        {"custom-tiger-stripe-0a1b2c", true},
        {"custom-cat-000000", true},
        {"custom-9lives-ffffff", true},
        {"custom-Tiger-0a1b2c", false},
        {"custom-tiger-0A1B2C", false},
        {"Custom-tiger-0a1b2c", false},
        {"custom-tiger--stripe-0a1b2c", false},
        {"custom--tiger-0a1b2c", false},
        {"custom-tiger--0a1b2c", false},
        {"custom-tiger-0a1b2", false},
        {"custom-tiger-0a1b2c3", false},
        {"custom-tiger-0a1b2g", false},
        {"custom-0a1b2c", false},
        {"custom-tiger_stripe-0a1b2c", false},
        {"custom-tiger-0a1b2c\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(CustomCatID::isValid(QString::fromUtf8(c.id)), c.valid);
    }
    EXPECT_TRUE(CustomCatID::isValid(longest));
    // One more letter makes 65 characters, which is over the limit although the form is right.
    EXPECT_FALSE(CustomCatID::isValid(QStringLiteral("custom-") + QString(51, 'a') + QStringLiteral("-0a1b2c")));
}

namespace {
// Returns the same number on each call, so the hex suffix of a minted id can be worked out in
// advance.
struct FixedRandom final : RandomSource {
    double value;
    explicit FixedRandom(double v) : value(v) {}
    double nextDouble() override { return value; }
};
}  // namespace

// The random value is a fraction of 2 to the power 32, and the low 24 bits of the scaled number
// become the suffix: 0x12ABCDEF loses its top byte and gives abcdef. In the name, each run of
// characters other than ASCII letters and digits turns into one hyphen, with none left at the
// ends. If nothing remains, the word is "cat". Dividing by a power of two is exact in a double, so
// no bits are lost on the way.
TEST(CustomCatIDs, MintedIDsFollowTheName) {
    struct Case {
        const char* rule;
        QString name;
        double random;
        const char* id;
    };
    const Case cases[] = {
        {"words joined by one hyphen", QStringLiteral("Tiger. Stripe!"), 0.0, "custom-tiger-stripe-000000"},
        {"the highest value gives six f", QStringLiteral("Tiger"), 4294967295.0 / 4294967296.0, "custom-tiger-ffffff"},
        {"only the low 24 bits", QStringLiteral("Tiger"), double(0x12ABCDEF) / 4294967296.0, "custom-tiger-abcdef"},
        {"punctuation only", QStringLiteral("?!. -"), 0.0, "custom-cat-000000"},
        {"an empty name", QString(), 0.0, "custom-cat-000000"},
        {"another script", QStringLiteral("ねこ"), 0.0, "custom-cat-000000"},
        {"an accented letter splits the word", QStringLiteral("Caf\u00e9 Noir"), 0.0, "custom-caf-noir-000000"},
        {"an accent inside a word", QStringLiteral("Z\u00f6e"), 0.0, "custom-z-e-000000"},
        {"digits stay", QStringLiteral("R2 D2"), 0.0, "custom-r2-d2-000000"},
        {"the cut leaves no hyphen at the end", QString(39, 'a') + QStringLiteral(" b"), 0.0,
         "custom-aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa-000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        FixedRandom random(c.random);
        const QString id = CustomCatID::mint(c.name, random);
        EXPECT_EQ(id.toStdString(), c.id);
        // Minting and validating must agree; otherwise a new id could be refused when it is read
        // back.
        EXPECT_TRUE(CustomCatID::isValid(id));
    }
    FixedRandom random(0.5);
    const QString longest = CustomCatID::mint(QString(80, 'q'), random);
    // 7 for the prefix, 40 for the shortened name and 7 for the suffix. The cut at 40 also
    // explains the case of 39 letters, a space and a "b": it would end in a hyphen, which is
    // dropped.
    EXPECT_EQ(longest.size(), 54);
    EXPECT_TRUE(CustomCatID::isValid(longest));
}
