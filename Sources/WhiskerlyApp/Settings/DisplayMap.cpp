/*
 * Turns the connected screens into child device buttons and keeps them in step with the screen
 * source, the stored choice and the theme. A screen or appearance change goes through rebuild,
 * which replaces the devices and then calls place for size and position; a resize calls place
 * alone, and a change of the stored choice only updates the check marks. A click goes the other
 * way: choose writes to the model, whose change signal leads back to markChosen. Devices and
 * layout results are matched by index, so both must follow the order of the screen list.
 */
#include "Settings/DisplayMap.h"

#include "Platform/Log.h"
#include "Platform/QtScreenGeometry.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/DisplayMapGeometry.h"
#include "Theme/ArtLibrary.h"
#include "Theme/ThemeEnvironment.h"

#include <QElapsedTimer>
#include <QEvent>
#include <cmath>

namespace whiskerly {

DisplayMap::DisplayMap(AppSettingsViewModel& model, double mapHeight, double footer, ScreenGeometry* screens,
                       QWidget* parent)
    : QWidget(parent), model_(model), mapHeight_(mapHeight), footer_(footer), screens_(screens) {
    // screens_ is the pointer used everywhere else; ownScreens_ is filled only when the map makes
    // the source itself, so a given source is not deleted with the map.
    if (!screens_) {
        ownScreens_ = std::make_unique<QtScreenGeometry>();
        screens_ = ownScreens_.get();
    }
    setFixedHeight(int(std::ceil(mapHeight_ + footer_)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(screens_, &ScreenGeometry::changed, this, &DisplayMap::rebuild);
    connect(&model_, &AppSettingsViewModel::preferredDisplayIDChanged, this, &DisplayMap::markChosen);
    rebuild();
}

DisplayMap::~DisplayMap() = default;

QSize DisplayMap::sizeHint() const { return {600, height()}; }

QSize DisplayMap::minimumSizeHint() const { return {0, height()}; }

std::optional<QString> DisplayMap::chosenID() const {
    const auto& screens = screens_->screens();
    // A stored id that matches no connected screen falls through to the first screen but is not
    // cleared in the model, so it counts again once a screen with that id is back.
    if (const auto& stored = model_.preferredDisplayID()) {
        for (const ScreenInfo& s : screens)
            if (s.id == *stored) return s.id;
    }
    if (screens.empty()) return std::nullopt;
    return screens.front().id;
}

bool DisplayMap::event(QEvent* event) {
    // Other inherited values (the page width, the spotlight) change nothing drawn here.
    if (event->type() == ThemeEnvironment::changedEventType() && ThemeEnvironment::isDark(this) != builtDark_)
        rebuild();
    return QWidget::event(event);
}

void DisplayMap::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void DisplayMap::rebuild() {
    QElapsedTimer timer;
    timer.start();
    if (!stagesLoaded_) {
        // A missing or damaged picture is a null image: its faces show the gradient.
        stages_.day = ArtLibrary::image(QStringLiteral("desktop-stage-day.jpg"));
        stages_.night = ArtLibrary::image(QStringLiteral("desktop-stage-night.jpg"));
        stagesLoaded_ = true;
    }
    // Deleted later: a click on a device may be what led here.
    for (DeviceView* device : devices_) {
        // deleteLater waits for the event loop, so the old device is hidden now and cannot show
        // beside its replacement.
        device->hide();
        device->deleteLater();
    }
    devices_.clear();

    const auto& screens = screens_->screens();
    const auto chosen = chosenID();
    builtDark_ = ThemeEnvironment::isDark(this);
    const QImage& wallpaper = builtDark_ ? stages_.night : stages_.day;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const ScreenInfo& s = screens[i];
        // The first screen in the list counts as the main one. The face size stays empty here
        // because place() sets it below.
        auto* device = new DeviceView({s.id, s.name, i == 0, s.isBuiltIn}, QSizeF(), chosen && *chosen == s.id,
                                      wallpaper, this);
        connect(device, &QAbstractButton::clicked, this, [this, id = s.id] { choose(id); });
        devices_.push_back(device);
    }
    place();
    ++rebuilds_;
    qCInfo(Log::performance).noquote() << QStringLiteral("Display map built: %1 screens in %2 ms")
                                              .arg(screens.size())
                                              .arg(double(timer.nsecsElapsed()) / 1e6, 0, 'f', 2);
}

void DisplayMap::place() {
    const auto& screens = screens_->screens();
    std::vector<Rect> frames;
    frames.reserve(screens.size());
    for (const ScreenInfo& s : screens) frames.push_back(s.frame);
    const auto layout = DisplayMapGeometry::layout(frames, width(), mapHeight_);
    // A resize can come after the screen list has changed but before rebuild has run, so the two
    // counts may differ; the shorter one ends the loop.
    for (std::size_t i = 0; i < devices_.size() && i < layout.devices.size(); ++i) {
        const auto& d = layout.devices[i];
        DeviceView* device = devices_[i];
        // A face too small to see is neither drawn nor clickable.
        if (!d.hasArea()) {
            device->hide();
            continue;
        }
        device->setFaceSize(QSizeF(d.faceWidth, d.faceHeight));
        device->move(int(std::lround(d.deviceLeft)), int(std::lround(d.faceTop)));
        device->show();
    }
}

void DisplayMap::markChosen() {
    const auto chosen = chosenID();
    for (DeviceView* device : devices_) device->setChosen(chosen && *chosen == device->screen().id);
}

void DisplayMap::choose(const QString& id) {
    // The screen may have gone between the click and the rebuild.
    const auto screen = screens_->screen(id);
    if (!screen) return;
    const auto& screens = screens_->screens();
    const bool isMain = !screens.empty() && screens.front().id == id;
    // The main screen is stored as no preference, so the choice follows whichever screen is first
    // later. With A first and B second, clicking B stores B and clicking A stores nothing.
    model_.choosePreferredDisplay(isMain ? std::nullopt : std::optional<QString>(id));
}

}  // namespace whiskerly
