// lookmaker keygen --private FILE
//   Makes the catalog's key pair: the private key goes into FILE (created, owner-only; an
//   existing file is refused), the public key is printed as a build's "WKCatCatalogPublicKey".
// lookmaker pack DIR OUT [--id ID] [--name NAME]
//   Packs the look folder DIR into the ".pcat" file OUT, optionally under another id and name,
//   after checking the look with every picture decoded.
// lookmaker catalog --key FILE --channel live|staging --out SITE LOOK...
//   Publishes the looks (folders or ".pcat" files) into SITE: packs/ and previews/ named
//   id-<first 12 hex digits of the SHA-256>, and the signed catalog.json beside them.
// lookmaker custom --key FILE --channel live|staging --name NAME --version N [--id ID] DIR OUT.mycat
//   Makes one user's signed custom cat file from the look folder DIR: the id (minted from the
//   name unless given) and the name go into the packed manifest and the header. The key is
//   the custom-cat key pair's private half (made by keygen, like the catalog's).

#include "CatLooks/CatCatalog.h"
#include "CatLooks/CatCatalogSigner.h"
#include "CatLooks/CatCatalogVerifier.h"
#include "CatLooks/CatLookInstallCheck.h"
#include "CatLooks/CatPackArchive.h"
#include "CatLooks/CustomCatFile.h"
#include "CatLooks/CustomCatID.h"
#include "CatPacks/CatImageDecoder.h"
#include "CatPacks/CatManifestLoader.h"
#include "CatPacks/CatPackValidator.h"
#include "CatPacks/FolderPackSource.h"
#include "CatPacks/MemoryPackSource.h"
#include "Platform/AtomicFile.h"
#include "Platform/Crypto.h"
#include "Platform/Date.h"
#include "Platform/RandomSource.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace whiskerly;

namespace {

// Returns the exit status along with printing, so that a command can report and leave in one
// return statement.
int fail(const QString& message) {
    QTextStream(stderr) << "lookmaker: " << message << '\n';
    return 1;
}

// A wrong command line ends with status 1, the same as a failed command.
int usage() {
    return fail(QStringLiteral("usage: lookmaker keygen --private FILE | lookmaker pack DIR OUT [--id ID] [--name NAME] | "
                               "lookmaker catalog --key FILE --channel live|staging --out SITE LOOK... | "
                               "lookmaker custom --key FILE --channel live|staging --name NAME --version N [--id ID] "
                               "DIR OUT.mycat"));
}

// "--name value" options after the positional arguments; none when an option is unknown.
std::optional<std::map<QString, QString>> options(const QStringList& args, const QStringList& known,
                                                  QStringList& positional) {
    // Options may stand before, between or after the positional arguments. "DIR --id x OUT" gives
    // the positionals DIR and OUT and maps "--id" to x. When an option is repeated, the last value
    // wins.
    std::map<QString, QString> found;
    for (int i = 0; i < args.size(); ++i) {
        if (!args[i].startsWith(QLatin1String("--"))) {
            positional << args[i];
            continue;
        }
        // Each option needs a value, so a known one at the very end of the line is refused like an
        // unknown one.
        if (!known.contains(args[i]) || i + 1 >= args.size()) return std::nullopt;
        found[args[i]] = args[i + 1];
        // Steps over the value, which is therefore taken as it is, even if it begins with two
        // dashes.
        ++i;
    }
    return found;
}

// Prints the public key only after the secret half is on disk, so a printed key has a stored
// partner.
int keygen(const QString& path) {
    const auto pair = Crypto::generateEd25519KeyPair();
    if (!pair) return fail(QStringLiteral("libsodium could not make a key pair"));
    // Created here, owner-only from the first byte; an existing file is never replaced.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // O_EXCL makes the open fail when the path exists, with no gap between test and creation.
    // errno is read here before another system call can change it.
    if (fd < 0) return fail(QStringLiteral("cannot create %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    const QByteArray text = Crypto::base64Encode(pair->secretKey) + '\n';
    // A short write counts as failure, and fsync must succeed too, so that success means the key
    // has been pushed to the disk.
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        // Without this the partial file would stay, and the exclusive open would refuse the next
        // attempt at the same path.
        QFile::remove(path);
        return fail(QStringLiteral("could not write %1").arg(path));
    }
    QTextStream(stdout) << Crypto::base64Encode(pair->publicKey) << '\n';
    return 0;
}

// A look's files from a folder or a ".pcat" file, with its manifest renamed when asked.
struct Look {
    // The manifest as the validator returned it; the "cat.json" entry in the files holds the
    // encoded form that was validated.
    CatManifest manifest;
    std::map<QString, QByteArray> files;
};

// Loads all files into memory, applies the new id and name there, and validates the result, so
// what is checked is what gets packed. The source folder or file is not changed. Errors come back
// as text beginning with the path, ready for fail().
std::expected<Look, QString> readLook(const QString& path, const std::optional<QString>& id,
                                      const std::optional<QString>& name) {
    std::map<QString, QByteArray> files;
    if (QFileInfo(path).isDir()) {
        const FolderPackSource folder(path);
        // The file names become the map's keys, so folders and packs look alike to the code below.
        for (const QString& file : folder.fileNames())
            if (const auto bytes = folder.data(file)) files[file] = *bytes;
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return std::unexpected(QStringLiteral("cannot read ") + path);
        const auto unpacked = CatPackArchive::unpack(file.readAll());
        if (!unpacked) return std::unexpected(path + QStringLiteral(" is not a pack"));
        for (const QString& f : unpacked->fileNames()) files[f] = *unpacked->data(f);
    }
    const auto manifestBytes = files.find(QStringLiteral("cat.json"));
    // The manifest is looked up before validation because the id and name have to be replaced in
    // it first.
    if (manifestBytes == files.end()) return std::unexpected(path + QStringLiteral(" has no cat.json"));
    auto manifest = CatManifestLoader::decode(manifestBytes->second);
    if (!manifest) return std::unexpected(path + QStringLiteral(": ") + manifest.error());
    if (id) manifest->id = *id;
    if (name) manifest->displayName = *name;
    // The manifest is encoded again even when nothing was renamed, so the packed "cat.json" may
    // differ byte for byte from the source. It must be replaced before validation, or the
    // validator would see the old id.
    files[QStringLiteral("cat.json")] = manifest->encoded();
    const CatImageDecoder decoder;
    // The expected id is the manifest's own, after any renaming, so a look folder may have a
    // different name from its id.
    const auto valid = CatPackValidator::validate(MemoryPackSource(manifest->id, files), manifest->id,
                                                  CatPackValidator::FrameCheck::fullDecode, decoder);
    if (!valid) return std::unexpected(path + QStringLiteral(": ") + toString(valid.error()));
    return Look{*valid, std::move(files)};
}

// Packs from memory, which is how a new id or name reaches the output.
QByteArray packed(const Look& look) { return *CatPackArchive::pack(MemoryPackSource(look.manifest.id, look.files)); }

bool writeFile(const QString& path, const QByteArray& bytes) {
    // Makes missing parent folders first, so a new site needs no preparation. Only the result of
    // the write decides what is returned.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return AtomicFile::write(path, bytes).has_value();
}

int pack(const QStringList& args) {
    QStringList positional;
    const auto opts = options(args, {QStringLiteral("--id"), QStringLiteral("--name")}, positional);
    if (!opts || positional.size() != 2) return usage();
    // An option left out stays nullopt, which tells readLook to keep the value from the manifest.
    const auto id = opts->count("--id") ? std::optional(opts->at("--id")) : std::nullopt;
    const auto name = opts->count("--name") ? std::optional(opts->at("--name")) : std::nullopt;
    const auto look = readLook(positional[0], id, name);
    if (!look) return fail(look.error());
    if (!writeFile(positional[1], packed(*look))) return fail(QStringLiteral("could not write ") + positional[1]);
    return 0;
}

// Reads the Base64 text that keygen writes; trimming removes its final newline. An Ed25519 secret
// key in libsodium's form is 64 bytes, so a 32-byte public key given by mistake is refused. An
// unreadable file and wrong contents both give nullopt.
std::optional<QByteArray> secretKey(const QString& path) {
    QFile keyFile(path);
    if (!keyFile.open(QIODevice::ReadOnly)) return std::nullopt;
    auto secret = Crypto::base64Decode(keyFile.readAll().trimmed());
    if (!secret || secret->size() != 64) return std::nullopt;
    return secret;
}

// Checks the cheap things first, which are the options, id, output name and key, and only then
// reads and decodes the look. Nothing is written until the signed file is complete in memory.
int custom(const QStringList& args) {
    QStringList positional;
    const auto opts = options(args,
                              {QStringLiteral("--key"), QStringLiteral("--channel"), QStringLiteral("--name"),
                               QStringLiteral("--version"), QStringLiteral("--id")},
                              positional);
    if (!opts || !opts->count("--key") || !opts->count("--channel") || !opts->count("--name") ||
        !opts->count("--version") || positional.size() != 2)
        return usage();
    const auto channel = channelFromString(opts->at("--channel"));
    if (!channel) return fail(QStringLiteral("the channel is live or staging"));
    bool numeric = false;
    // Text that is not a whole number, such as "1.5", clears the flag; 0 and negative numbers
    // parse but fall below the lower bound.
    const qint64 version = opts->at("--version").toLongLong(&numeric);
    if (!numeric || version < 1 || version > CustomCatHeader::maxVersion)
        return fail(QStringLiteral("the version is a whole number from 1 to 9999"));
    // Trimmed before use, so a name of blanks counts as empty and the id, manifest and header all
    // work from the same text.
    const QString name = opts->at("--name").trimmed();
    if (name.isEmpty()) return fail(QStringLiteral("the name is empty"));
    SystemRandomSource random;
    const QString id = opts->count("--id") ? opts->at("--id") : CustomCatID::mint(name, random);
    // Applies to given and minted ids alike, before the id goes into the manifest.
    if (!CustomCatID::isValid(id)) return fail(id + QStringLiteral(" is not a custom look id"));
    if (!CustomCatFile::isCustomCatFile(positional[1]))
        return fail(positional[1] + QStringLiteral(" does not end in .") + CustomCatFile::fileExtension);
    const auto secret = secretKey(opts->at("--key"));
    if (!secret) return fail(opts->at("--key") + QStringLiteral(" holds no private key"));

    // The same id and name go to readLook and into the header below, which keeps the packed
    // manifest and the signed header in agreement.
    const auto look = readLook(positional[0], id, name);
    if (!look) return fail(look.error());
    // Packed once and kept: the size limit, the digest and size in the header, and the file's
    // contents must all refer to these same bytes.
    const QByteArray pack = packed(*look);
    if (pack.size() > CustomCatFile::maxPackBytes) return fail(QStringLiteral("the look is over 128 MiB packed"));
    const CustomCatHeader header{CustomCatHeader::currentFormat, id, version, name, *channel, Crypto::sha256Hex(pack),
                                 pack.size(), Date::fromQDateTime(QDateTime::currentDateTimeUtc())};
    const auto file = CustomCatFile::make(header, pack, *secret);
    if (!file) return fail(QStringLiteral("the header could not be signed: ") + toString(file.error()));
    if (!writeFile(positional[1], *file)) return fail(QStringLiteral("could not write ") + positional[1]);
    // Prints the id because a minted one is not known to the caller beforehand, followed by the
    // size of the whole file rather than of the pack alone.
    QTextStream(stdout) << id << ' ' << file->size() << '\n';
    return 0;
}

// Here the positional arguments are the looks themselves, and their order on the command line
// becomes the order in the catalog.
int catalog(const QStringList& args) {
    QStringList looks;
    const auto opts = options(args, {QStringLiteral("--key"), QStringLiteral("--channel"), QStringLiteral("--out")}, looks);
    if (!opts || !opts->count("--key") || !opts->count("--channel") || !opts->count("--out") || looks.isEmpty())
        return usage();
    const auto channel = channelFromString(opts->at("--channel"));
    if (!channel) return fail(QStringLiteral("the channel is live or staging"));
    const auto secret = secretKey(opts->at("--key"));
    if (!secret) return fail(opts->at("--key") + QStringLiteral(" holds no private key"));

    const QString site = opts->at("--out");
    CatCatalog result{CatCatalog::currentFormat, Date::fromQDateTime(QDateTime::currentDateTimeUtc()), *channel, {}};
    // Raised before use, so the first look gets 1, the second 2, and so on.
    std::int64_t order = 0;
    for (const QString& path : looks) {
        // Looks are published under their own ids and names. One bad look ends the run, but files
        // already written for earlier looks stay in the site.
        const auto look = readLook(path, std::nullopt, std::nullopt);
        if (!look) return fail(look.error());
        const QByteArray pack = packed(*look);
        const auto preview = CatLookInstallCheck::previewBytes(look->manifest, MemoryPackSource(look->manifest.id, look->files));
        if (!preview) return fail(path + QStringLiteral(" has no preview picture"));
        // The digests serve twice: whole in the entry, and shortened in the file name. A pack with
        // the id "tabby" and a digest starting 0123456789ab becomes "tabby-0123456789ab.pcat", so
        // changed contents get a new name and do not overwrite the file that an earlier catalog
        // points to.
        const QString packDigest = Crypto::sha256Hex(pack);
        const QString previewDigest = Crypto::sha256Hex(*preview);
        const QString id = look->manifest.id;
        CatCatalog::Look entry{id, look->manifest.displayName, ++order,
                               {id + "-" + previewDigest.left(12) + ".png", previewDigest},
                               {id + "-" + packDigest.left(12) + ".pcat", pack.size(), packDigest}};
        // Pictures and packs go out before the catalog that names them, so a reader of the new
        // catalog does not find entries whose files are still to be written.
        if (!writeFile(site + "/packs/" + entry.pack.file, pack) ||
            !writeFile(site + "/previews/" + entry.preview.file, *preview))
            return fail(QStringLiteral("could not write into ") + site);
        result.looks.push_back(entry);
        QTextStream(stdout) << entry.pack.file << ' ' << entry.pack.bytes << '\n';
    }
    // The application would refuse what does not pass here.
    if (const auto checked = CatCatalogVerifier::check(result.looks); !checked)
        return fail(QStringLiteral("the catalog would be refused: ") + toString(checked.error()));
    // Signing and writing the catalog come last. If a step before this fails, a catalog already in
    // the site is left as it was.
    const auto envelope = CatCatalogSigner::sign(result, *secret);
    if (!envelope || !writeFile(site + "/catalog.json", *envelope))
        return fail(QStringLiteral("could not write ") + site + "/catalog.json");
    return 0;
}

}  // namespace

// Picks the command by its first word and passes on the arguments after it. Only keygen is matched
// in full here, with "--private" in a fixed place; the other commands check their own arguments
// through options().
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QStringLiteral("keygen") && args[1] == QStringLiteral("--private"))
        return keygen(args[2]);
    if (!args.isEmpty() && args[0] == QStringLiteral("pack")) return pack(args.mid(1));
    if (!args.isEmpty() && args[0] == QStringLiteral("catalog")) return catalog(args.mid(1));
    if (!args.isEmpty() && args[0] == QStringLiteral("custom")) return custom(args.mid(1));
    return usage();
}
