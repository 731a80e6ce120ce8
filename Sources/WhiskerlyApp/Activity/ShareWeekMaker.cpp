/*
 * Produces the share picture in two stages, split by thread. prepare() gathers what belongs to the
 * main thread into a Prepared value; make() moves that value to the queue, which loads the scene,
 * draws, encodes and writes. The answer returns through a queued call on context_, which hands the
 * drawn picture to share_ just before reporting the file.
 */
#include "Activity/ShareWeekMaker.h"

#include "Activity/ShareWeek.h"
#include "Activity/SocialShare.h"
#include "Platform/SerialQueue.h"
#include "Theme/ArtLibrary.h"
#include "Theme/BrandFont.h"

#include <QDateTime>
#include <QPointer>

#include <malloc.h>

namespace whiskerly {

ShareWeekMaker::ShareWeekMaker(ShareWeek& share, SerialQueue& queue, Sources sources)
    : share_(share), queue_(queue), sources_(std::move(sources)) {
    // The search folders are looked up here and carried in the closure, so the call on the queue
    // works from its own copy.
    if (!sources_.scene)
        sources_.scene = [folders = ArtLibrary::searchFolders()](HomeScene scene) {
            return ArtLibrary::shareImage(scene, folders);
        };
    if (!sources_.calendar) sources_.calendar = [] { return Calendar::current(); };
    if (!sources_.now) sources_.now = [] { return Date::fromQDateTime(QDateTime::currentDateTimeUtc()); };
}

ShareWeekMaker::~ShareWeekMaker() = default;

// The order matters: ready() is asked before addShare(), so a press with nothing to share uses up
// no pick. A failure after that, such as no content or no folder, leaves the count raised. With 4
// shares so far, the next content is asked for with pick 5.
std::optional<ShareWeekMaker::Prepared> ShareWeekMaker::prepare() {
    if (!sources_.content || (sources_.ready && !sources_.ready())) return std::nullopt;
    // The time and calendar are read once, so the scene and the file name agree even if the hour
    // or day changes meanwhile.
    const Date now = sources_.now();
    const Calendar calendar = sources_.calendar();
    const HomeScene scene = HomeScenes::at(now, calendar);
    std::optional<QImage> cat = sources_.cat ? sources_.cat() : std::nullopt;
    const int pick = share_.addShare();
    const std::optional<ShareCard::Content> content = sources_.content(pick);
    if (!content) return std::nullopt;
    share_.setPostText(SocialShare::postText(*content));
    Prepared prepared;
    prepared.view.content = *content;
    prepared.scene = scene;
    prepared.view.cat = cat.value_or(QImage());
    prepared.view.dark = sources_.dark && sources_.dark();
    prepared.view.symbols = ShareCardRenderer::symbols(prepared.view.dark);
    (void)BrandFont::registered();  // the font database is filled here, not on the queue
    prepared.name = ShareCard::fileName(now, calendar);
    const std::optional<QString> folder = share_.folder().path();
    if (!folder) return std::nullopt;
    prepared.folder = *folder;
    return prepared;
}

// A failed preparation is also answered through the event loop, so done does not run inside this
// call.
void ShareWeekMaker::make(Done done) {
    std::optional<Prepared> prepared = prepare();
    QPointer<QObject> context(&context_);
    // The drawn picture goes along, so the window shows it without reading the file back.
    auto reply = [this, context, done](std::optional<QString> file, QImage drawn = {}) {
        if (!context) return;
        // Posting to context_ brings the call to its thread and drops it if context_ is destroyed
        // first. handOver() comes before done because the picture is kept just for the current
        // turn, in which done is expected to present it.
        QMetaObject::invokeMethod(context, [this, done, file, drawn] {
            if (file && !drawn.isNull()) share_.handOver(*file, drawn);
            if (done) done(file);
        }, Qt::QueuedConnection);
    };
    if (!prepared) {
        reply(std::nullopt);
        return;
    }
    // The job owns its prepared data and a copy of the scene function, so it reads no members of
    // the maker while drawing.
    queue_.async([prepared = std::move(*prepared), scene = sources_.scene, reply]() mutable {
        prepared.view.scene = scene(prepared.scene);
        QImage card = ShareCardRenderer::render(prepared.view);
        const std::optional<QByteArray> png = ShareCardRenderer::pngData(card);
        // A failed encoding skips the write and is reported like a failed write, with no file; the
        // drawn card is then ignored by the reply.
        std::optional<QString> file = png ? ShareCardRenderer::writeFile(*png, prepared.folder, prepared.name) : std::nullopt;
        reply(std::move(file), std::move(card));
        // The card's few megabytes were this thread's: hand them back rather than keep its arena.
        malloc_trim(0);
    }, [reply] { reply(std::nullopt); });
}

}  // namespace whiskerly
