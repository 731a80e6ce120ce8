// feedsign keygen SECRET-KEY-FILE
//   Makes a key pair: the secret key goes into the file (Base64, readable by its owner only),
//   the public key is printed as the Base64 text a build's "SUPublicEDKey" takes.
// feedsign sign SECRET-KEY-FILE VERSION PAGE-URL [OUTPUT]
//   Writes the signed update feed for VERSION and its download page to OUTPUT or stdout.

#include "App/UpdateFeed.h"
#include "Platform/Crypto.h"
#include "Platform/SignedEnvelope.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTextStream>

using namespace whiskerly;

namespace {

int fail(const QString& message) {
    QTextStream(stderr) << "feedsign: " << message << '\n';
    return 1;
}

int usage() {
    return fail(QStringLiteral("usage: feedsign keygen SECRET-KEY-FILE | "
                               "feedsign sign SECRET-KEY-FILE VERSION PAGE-URL [OUTPUT]"));
}

bool writeFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The permissions go on before any byte of a secret is written.
    if (!file.setPermissions(permissions)) return false;
    return file.write(bytes) == bytes.size() && file.commit();
}

int keygen(const QString& path) {
    if (QFile::exists(path)) return fail(QStringLiteral("%1 exists; not replacing a key").arg(path));
    const auto pair = Crypto::generateEd25519KeyPair();
    if (!pair) return fail(QStringLiteral("libsodium could not make a key pair"));
    if (!writeFile(path, Crypto::base64Encode(pair->secretKey) + '\n', QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(QStringLiteral("could not write %1").arg(path));
    QTextStream(stdout) << Crypto::base64Encode(pair->publicKey) << '\n';
    return 0;
}

int sign(const QString& keyPath, const QString& version, const QString& page, const QString& output) {
    QFile keyFile(keyPath);
    if (!keyFile.open(QIODevice::ReadOnly)) return fail(QStringLiteral("could not read %1").arg(keyPath));
    const auto secret = Crypto::base64Decode(keyFile.readAll().trimmed());
    if (!secret || secret->size() != 64) return fail(QStringLiteral("%1 holds no secret key").arg(keyPath));
    if (!UpdateVersions::parse(version)) return fail(QStringLiteral("%1 is no dotted-number version").arg(version));
    QJsonObject payload;
    payload.insert(QStringLiteral("format"), UpdateFeed::supportedFormat);
    payload.insert(QStringLiteral("version"), version);
    payload.insert(QStringLiteral("page"), page);
    const auto envelope = SignedEnvelope::seal(QJsonDocument(payload).toJson(QJsonDocument::Compact), *secret);
    if (!envelope) return fail(QStringLiteral("could not sign"));
    if (output.isEmpty()) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly)) return fail(QStringLiteral("could not write to stdout"));
        out.write(*envelope + '\n');
        return 0;
    }
    if (!writeFile(output, *envelope + '\n', QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                  QFileDevice::ReadOther))
        return fail(QStringLiteral("could not write %1").arg(output));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QStringLiteral("keygen")) return keygen(args[1]);
    if ((args.size() == 4 || args.size() == 5) && args[0] == QStringLiteral("sign"))
        return sign(args[1], args[2], args[3], args.value(4));
    return usage();
}
