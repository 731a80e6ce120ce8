#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QVariantAnimation;

namespace whiskerly {

class AppSettingsViewModel;
class CatPackCatalog;
class CatPreviewView;
class CatSettingsViewModel;
class ThemeLabel;
class WelcomeModel;

// The cat step's animated cat at the draft's size, standing on the bottom edge and growing or
// shrinking from there in 0.2 s, with the caption naming the look under it. A look the catalog
// lacks draws no cat.
class WelcomeCatPreview final : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 200;
    static constexpr int captionRoom = 44;
    static constexpr int resizeMs = 200;

    WelcomeCatPreview(WelcomeModel& welcome, AppSettingsViewModel& appModel, CatSettingsViewModel* catModel,
                      CatPackCatalog* catalog, QWidget* parent = nullptr);
    ~WelcomeCatPreview() override;

    CatPreviewView* cat() const { return cat_; }
    ThemeLabel* caption() const { return caption_; }
    // The side the cat is drawn at now (it moves towards the draft's size).
    double shownSide() const { return side_; }

    // "Your buddy starts as an Orange Tabby. More looks are waiting in My Cat once you're set up."
    static QString captionText(const QString& lookName);

private:
    void applyDraft();
    void place();

    WelcomeModel& welcome_;
    AppSettingsViewModel& appModel_;
    CatSettingsViewModel* catModel_;
    CatPackCatalog* catalog_;
    QWidget* area_;
    CatPreviewView* cat_;
    ThemeLabel* caption_;
    QVariantAnimation* resize_;
    double side_;
};

}  // namespace whiskerly
