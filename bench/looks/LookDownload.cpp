// look-download [--pack FILE] [--data FOLDER]
// look-download --add-custom FILE... [--data FOLDER]
//   Serves a signed catalog and one look's pack from a loopback server on its own thread, then
//   runs a forced catalog check and a visible download through the look services, while a 1 ms
//   timer on the main thread records its longest gap. Without --pack the look is the built-in
//   siamese packed as "night-siamese" and padded to about 10 MB (an ancillary chunk in each
//   frame that decoders skip). With --data the look is installed into FOLDER/Whiskerly/Cats/live
//   and the catalog cached there, signed with a key made for this run and printed.
//   With --add-custom the custom cat files are added one after the other through the custom
//   cats store (into FOLDER/Whiskerly/CustomCats/live with --data), checked against the
//   build's "WKCustomCatPublicKey", and each add's time and longest main-thread gap is printed.

#include "CatLooks/CatCatalogService.h"
#include "CatLooks/CatCatalogSigner.h"
#include "CatLooks/CatLookDownloader.h"
#include "CatLooks/CatLookServices.h"
#include "CatLooks/CatPackArchive.h"
#include "CatLooks/CustomCats.h"
#include "CatLooks/InstalledLooks.h"
#include "CatPacks/CatImageDecoder.h"
#include "CatPacks/CatManifestLoader.h"
#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/FolderPackSource.h"
#include "Platform/Clock.h"
#include "Platform/Crypto.h"
#include "Platform/ResourceBundle.h"
#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <atomic>

using namespace whiskerly;

namespace {

// Answers GET requests from a fixed table of paths on its own thread.
class ServerThread final : public QThread {
public:
    // The table is filled before the thread starts and only read afterwards, so it needs no lock.
    explicit ServerThread(std::map<QByteArray, QByteArray> files) : files_(std::move(files)) {}
    // 0 until run() is listening; main() waits for another value before it builds the catalog
    // address.
    quint16 port() const { return port_.load(); }

protected:
    // The server is made here, not in the constructor, so that it and its sockets belong to this
    // thread. Their work then stays off the main thread, whose gaps are being measured.
    void run() override {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        // One signal can stand for several waiting connections, so the loop takes them until none
        // is left.
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray head = socket->readAll();
                    // The second word of the request line is the path: "GET /c/catalog.json
                    // HTTP/1.1" gives "/c/catalog.json". A request without one gives an empty
                    // path, which is not in the table and gets the 404.
                    const QByteArray path = head.split(' ').value(1);
                    const auto file = files_.find(path);
                    if (file == files_.end()) {
                        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    } else {
                        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(file->second.size()) +
                                      "\r\nConnection: close\r\n\r\n");
                        socket->write(file->second);
                    }
                    // Closes only once the bytes still queued are written, so a pack of several
                    // megabytes goes out whole. Each connection serves one request.
                    socket->disconnectFromHost();
                });
            }
        });
        // Stored after listen(), so a port other than 0 means that clients can already connect;
        // they queue until exec() runs the event loop.
        port_ = server.serverPort();
        exec();
    }

private:
    std::map<QByteArray, QByteArray> files_;
    // Atomic because this thread writes it while the main thread polls it.
    std::atomic<quint16> port_{0};
};

// The PNG chunk checksum (CRC-32 of ISO 3309).
quint32 crc32Of(const QByteArray& bytes) {
    // The register starts as all ones and is inverted at the end, as PNG demands. Subtracting the
    // low bit from 0 makes a mask of all ones or all zeros, so the polynomial is applied only when
    // a 1 is shifted out. The four bytes "IEND" give 0xAE426082, the checksum that closes a PNG.
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// `png` with an ancillary, private chunk of `bytes` zeros before its end.
QByteArray padded(const QByteArray& png, int bytes) {
    // A chunk starts with its four-byte length, so the end chunk begins four bytes before its
    // name. When the name is missing this is -1 - 4 = -5, below the eight bytes of the PNG
    // signature, and the image is returned unchanged.
    const qsizetype end = png.lastIndexOf("IEND") - 4;
    if (end < 8) return png;
    QByteArray chunk(4, '\0');
    // The length counts the data alone, while the checksum below covers the name and the data.
    // With 61,000 zeros the image grows by 4 + 4 + 61,000 + 4 = 61,012 bytes.
    qToBigEndian<quint32>(quint32(bytes), chunk.data());
    // The case of the letters carries meaning in PNG: a small first letter marks the chunk as
    // ancillary, so decoders may skip it, and a small second one as private. The third must be a
    // capital.
    QByteArray body = QByteArray("wkPd") + QByteArray(bytes, '\0');
    QByteArray crcBytes(4, '\0');
    qToBigEndian<quint32>(crc32Of(body), crcBytes.data());
    return png.left(end) + chunk + body + crcBytes + png.mid(end);
}

// Takes the first bundled root that has the look and returns nothing when there is no bundle or no
// such root.
std::optional<QByteArray> siamesePack(int padding) {
    const auto bundle = ResourceBundle::locate();
    if (!bundle) return std::nullopt;
    for (const QString& root : CatPackCatalog::bundledRoots(*bundle)) {
        const FolderPackSource folder(root + QStringLiteral("/siamese"));
        std::map<QString, QByteArray> files;
        for (const QString& name : folder.fileNames()) {
            const QByteArray bytes = *folder.data(name);
            files[name] = name.endsWith(QLatin1String(".png")) && padding > 0 ? padded(bytes, padding) : bytes;
        }
        if (!files.count(QStringLiteral("cat.json"))) continue;
        auto manifest = *CatManifestLoader::decode(files[QStringLiteral("cat.json")]);
        manifest.id = QStringLiteral("night-siamese");
        manifest.displayName = QStringLiteral("Night Siamese");
        // The manifest is encoded again after the change, so the id inside the pack agrees with
        // the one given to the pack source.
        files[QStringLiteral("cat.json")] = manifest.encoded();
        return *CatPackArchive::pack(MemoryPackSource(manifest.id, files));
    }
    return std::nullopt;
}

int fail(const QString& message) {
    QTextStream(stderr) << "look-download: " << message << '\n';
    return 1;
}

// The main thread's longest gap between two 1 ms ticks while `begin`'s work runs to `done`.
struct GapMeter {
    QElapsedTimer sinceTick;
    qint64 longestNs = 0;
    QTimer ticker;

    GapMeter() {
        // Asks for millisecond accuracy, since lateness of the timer itself would be counted as a
        // gap.
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [this] {
            longestNs = std::max(longestNs, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
    }
    // Whole milliseconds and the longest gap in milliseconds.
    std::pair<double, double> measure(const std::function<void()>& begin, const std::function<bool()>& done) {
        // The meter is used for several measurements in a row, so the longest gap of the last one
        // is cleared.
        longestNs = 0;
        QElapsedTimer whole;
        QEventLoop loop;
        QTimer poll;
        // Asking done() on a timer also catches work that ends inside begin(), when a quit() would
        // come before exec() and be lost. After 60 seconds the loop gives up, and the caller sees
        // from its own flag that no answer came. The whole time can run about one poll over.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (done() || whole.elapsed() > 60'000) loop.quit();
        });
        ticker.start(1);
        // Started before begin(), so work done directly in that call counts as well: if it blocks
        // for 8 ms, the first tick comes after that and records at least 8 ms.
        sinceTick.start();
        whole.start();
        begin();
        poll.start(1);
        loop.exec();
        ticker.stop();
        return {double(whole.nsecsElapsed()) / 1e6, double(longestNs) / 1e6};
    }
};

int addCustom(const QStringList& files, const QString& data) {
    const auto key = CatLookConfig::customCatPublicKey();
    if (!key) return fail(QStringLiteral("WKCustomCatPublicKey holds no key"));
    QTemporaryDir scratch;
    SystemClock clock;
    // The services get pointers to the clock and the decoder, so both are declared before them and
    // destroyed after them.
    const CatImageDecoder decoder;
    CatLookServices::Parts parts;
    parts.root = data.isEmpty() ? scratch.filePath(QStringLiteral("Cats/live")) : data + QStringLiteral("/Whiskerly/Cats/live");
    parts.customRoot = data.isEmpty() ? scratch.filePath(QStringLiteral("CustomCats/live"))
                                      : data + QStringLiteral("/Whiskerly/CustomCats/live");
    // Only the channel matters here: nothing is fetched.
    parts.config = CatLookConfig{QUrl(QStringLiteral("https://127.0.0.1:9/catalog.json")), QByteArray(32, '\0'),
                                 CatCatalog::Channel::live};
    parts.customCatPublicKey = key;
    parts.reader = &decoder;
    parts.clock = &clock;
    // Drops what it is given, so delayed work handed to it never runs during a measurement.
    parts.schedule = [](double, std::function<void()>) {};
    CatLookServices services(std::move(parts));
    GapMeter meter;
    QTextStream out(stdout);
    int failures = 0;
    for (const QString& file : files) {
        // Two layers: the optional is empty until the store answers, and the expected inside holds
        // the text of a success or the error. Each file is waited for before the next is added.
        std::optional<std::expected<QString, CustomCatAddError>> result;
        const auto [ms, gap] = meter.measure(
            [&] {
                services.customCats().add(file, {}, [&](const std::expected<QString, CustomCatAddError>& r) { result = r; });
            },
            [&] { return result.has_value(); });
        const QString outcome = !result ? QStringLiteral("no answer") : *result ? **result : toString(result->error());
        failures += !result || !*result;
        out << QStringLiteral("%1: %2 in %3 ms, longest main-thread gap %4 ms\n")
                   .arg(file, outcome)
                   .arg(ms, 0, 'f', 1)
                   .arg(gap, 0, 'f', 2);
    }
    out << "custom cats: " << services.customCats().root() << '\n';
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("Whiskerly.*.info=false"));
    const QStringList args = app.arguments();
    // Position 0 is the program and -1 means absent, so only a position above 0 counts. An option
    // in last place has no value after it; value() then gives an empty string, as if the option
    // were missing.
    const QString packFile = args.indexOf("--pack") > 0 ? args.value(args.indexOf("--pack") + 1) : QString();
    const QString data = args.indexOf("--data") > 0 ? args.value(args.indexOf("--data") + 1) : QString();
    if (const qsizetype at = args.indexOf("--add-custom"); at > 0) {
        QStringList files;
        // Files run up to the next option: "--add-custom a b --data out" adds a and b and leaves
        // "out" to --data. This mode returns before --pack is used.
        for (qsizetype i = at + 1; i < args.size() && !args[i].startsWith(QLatin1String("--")); ++i) files << args[i];
        if (files.isEmpty()) return fail(QStringLiteral("--add-custom needs files"));
        return addCustom(files, data);
    }

    std::optional<QByteArray> pack;
    if (!packFile.isEmpty()) {
        QFile file(packFile);
        if (file.open(QIODevice::ReadOnly)) pack = file.readAll();
    } else {
        // 110 frames with about 60 KiB each added: a pack of about 10 MB.
        pack = siamesePack(61'000);
    }
    if (!pack || pack->isEmpty()) return fail(QStringLiteral("no pack to serve"));
    // The pack is opened here as well, because the catalog entry needs its id, name and first idle
    // frame.
    const auto unpacked = CatPackArchive::unpack(*pack);
    if (!unpacked) return fail(QStringLiteral("the pack does not open"));
    const auto manifest = CatManifestLoader::decode(*unpacked->data(QStringLiteral("cat.json")));
    if (!manifest) return fail(QStringLiteral("the pack has no manifest"));

    const auto keys = *Crypto::generateEd25519KeyPair();
    const QString id = manifest->id;
    const QString digest = Crypto::sha256Hex(*pack);
    const QByteArray preview = unpacked->data(manifest->clips.at(QStringLiteral("idle")).frames.front() + ".png").value_or("");
    // The file names carry the first 12 digits of the content's digest. The preview is only
    // listed: it is not in the server's table, so a request for it gets a 404.
    const CatCatalog::Look look{id, manifest->displayName, 1,
                                {id + "-" + Crypto::sha256Hex(preview).left(12) + ".png", Crypto::sha256Hex(preview)},
                                {id + "-" + digest.left(12) + ".pcat", pack->size(), digest}};
    const CatCatalog catalog{1, Date::fromQDateTime(QDateTime::currentDateTimeUtc()), CatCatalog::Channel::live, {look}};
    ServerThread server({{"/c/catalog.json", *CatCatalogSigner::sign(catalog, keys.secretKey)},
                         {"/c/packs/" + look.pack.file.toLatin1(), *pack}});
    // The system picks the port once the thread runs, and the address in the configuration below
    // needs it.
    server.start();
    while (server.port() == 0) QThread::msleep(1);

    QTemporaryDir scratch;
    const QString root = data.isEmpty() ? scratch.filePath(QStringLiteral("Cats/live"))
                                        : data + QStringLiteral("/Whiskerly/Cats/live");
    InMemoryUserDefaults defaults;
    SystemClock clock;
    const CatImageDecoder decoder;
    CatLookServices::Parts parts;
    parts.root = root;
    parts.config = CatLookConfig{QUrl(QStringLiteral("http://127.0.0.1:%1/c/catalog.json").arg(server.port())),
                                 keys.publicKey, CatCatalog::Channel::live};
    parts.defaults = &defaults;
    parts.reader = &decoder;
    parts.clock = &clock;
    parts.schedule = [](double, std::function<void()>) {};
    CatLookServices services(std::move(parts));
    bool installed = false;
    // The callback is the sign that the download below has finished, so the services are started
    // before anything is requested.
    services.start([&](const QString&) { installed = true; });

    GapMeter meter;
    auto measure = [&](const std::function<void()>& begin, const std::function<bool()>& done) {
        return meter.measure(begin, done);
    };

    bool checked = false;
    // Connected before the refresh begins, so its end cannot be missed. The signal tells only that
    // the check ended; whether a catalog was accepted is tested after the measurement.
    QObject::connect(services.catalog(), &CatCatalogService::refreshEnded, [&] { checked = true; });
    const auto [checkMs, checkGap] = measure([&] { services.catalog()->refresh(CatalogRefresh::force); },
                                             [&] { return checked; });
    if (!services.catalog()->catalog()) return fail(QStringLiteral("the catalog was not accepted"));
    const auto [downloadMs, downloadGap] = measure([&] { services.downloader()->download(look, DownloadMode::visible); },
                                                   [&] { return installed; });
    // quit() ends the loop in run(), and wait() lets the thread finish before its object is
    // destroyed. The result is checked after this, so a failed install also leaves with the thread
    // stopped.
    server.quit();
    server.wait();
    if (!installed) return fail(QStringLiteral("the look was not installed"));

    QTextStream out(stdout);
    out << "pack bytes: " << pack->size() << '\n'
        << QStringLiteral("catalog check: %1 ms, longest main-thread gap %2 ms\n").arg(checkMs, 0, 'f', 1).arg(checkGap, 0, 'f', 2)
        << QStringLiteral("download to onInstalled: %1 ms, longest main-thread gap %2 ms\n")
               .arg(downloadMs, 0, 'f', 1)
               .arg(downloadGap, 0, 'f', 2);
    // The key pair exists only for this run, so the printed key is needed to check the signature
    // of the cached catalog later.
    if (!data.isEmpty()) out << "installed into: " << root << "\npublic key: " << Crypto::base64Encode(keys.publicKey) << '\n';
    return 0;
}
