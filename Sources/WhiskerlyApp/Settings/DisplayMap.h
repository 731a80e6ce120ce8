#pragma once

#include "Settings/DeviceView.h"

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

namespace whiskerly {

class AppSettingsViewModel;
class ScreenGeometry;

// A drawing of the connected screens in their real arrangement; clicking one moves the cat
// there. Reads the screens itself and rebuilds on each screen change and appearance change,
// so it can be ahead of the model's display list until the model refreshes.
class DisplayMap : public QWidget {
    Q_OBJECT
public:
    // Without `screens`, the window system's own; a given one must outlive the map.
    DisplayMap(AppSettingsViewModel& model, double mapHeight, double footer, ScreenGeometry* screens = nullptr,
               QWidget* parent = nullptr);
    ~DisplayMap() override;

    struct Stages {
        QImage night;
        QImage day;
    };
    // The desktop pictures, loaded through the art library on the map's first build.
    const Stages& stages() const { return stages_; }

    // The screen the cat is on: the stored one when connected, else the main one; none without screens.
    std::optional<QString> chosenID() const;
    const std::vector<DeviceView*>& devices() const { return devices_; }
    int rebuildCount() const { return rebuilds_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void place();
    void markChosen();
    void choose(const QString& id);

    AppSettingsViewModel& model_;
    double mapHeight_;
    double footer_;
    std::unique_ptr<ScreenGeometry> ownScreens_;
    ScreenGeometry* screens_;
    Stages stages_;
    bool stagesLoaded_ = false;
    std::vector<DeviceView*> devices_;
    int rebuilds_ = 0;
    bool builtDark_ = false;
};

}  // namespace whiskerly
