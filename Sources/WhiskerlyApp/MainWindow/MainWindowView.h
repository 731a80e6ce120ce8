#pragma once

#include "CatPacks/CatState.h"
#include "Dashboard/AppPage.h"
#include "MainWindow/MainWindowModels.h"
#include "CatPacks/CatPreviewView.h"
#include "MainWindow/BuddyStatusLine.h"
#include "MainWindow/SpotlightSequence.h"
#include "Theme/ThemeBackground.h"
#include "Theme/ThemeText.h"

#include <QAbstractButton>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <memory>

class QHBoxLayout;
#include <QScrollArea>
class QVBoxLayout;

namespace whiskerly {

class BuddyStatusLine;
class CatPreviewView;
class CoordinatorTimer;
class SettingsObservation;
class SpotlightSequence;
class ThemeLabel;

// One page's row in the sidebar: its symbol and title, filled in the accent while current.
// A focusable button; the up and down keys go to the sidebar.
class SidebarRow final : public QAbstractButton {
    Q_OBJECT
public:
    explicit SidebarRow(AppPage page, QWidget* parent = nullptr);

    AppPage page() const { return page_; }
    void setCurrent(bool current);
    bool isCurrent() const { return current_; }
    // The focus ring shows once the keyboard is in use.
    void setShowsFocusRing(bool shows);
    bool showsFocusRing() const { return showsFocusRing_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    AppPage page_;
    bool current_ = false;
    bool showsFocusRing_ = false;
};

// The main window's content: the sidebar (the cat's card with its name and status, then the
// nine pages in three groups) beside the shown page. Every page but home sits under its header
// in a scroll area that starts at the top each time the page is shown and runs the spotlight.
// The page and the sidebar's cat are made by rebuildContent() and freed by releaseContent().
// Main thread only.
class MainWindowView final : public ThemeBackground {
    Q_OBJECT
public:
    using TimerFactory = std::function<std::unique_ptr<CoordinatorTimer>()>;

    static constexpr std::array<AppPage, 6> mainPages{AppPage::home,      AppPage::myCat,    AppPage::focus,
                                                      AppPage::reminders, AppPage::schedule, AppPage::desktop};
    static constexpr std::array<AppPage, 1> secondaryPages{AppPage::activity};
    static constexpr int sidebarWidth = 220;
    static constexpr double pageMaxWidth = 1000;
    static constexpr double pagePadding = 24;

    // `spotlightTimers` drives the spotlight's waits (Qt's timers when unset).
    explicit MainWindowView(MainWindowModels models, TimerFactory spotlightTimers = {}, QWidget* parent = nullptr);
    ~MainWindowView() override;

    // The name's size: 18 points, shrunk so its longest word fits 86 points, at least 12.
    static double nameSize(const QString& name);
    // The sidebar's cat mirrors the desktop cat, at rest while that one moves through the air.
    static CatState sidebarPose(CatState desktop);
    // The width a page may use in a detail column this wide.
    static double pageContentWidth(double detailWidth);

    // Moves the selection by `offset` in sidebar order; false when the current page is not in
    // it. At either end it moves nothing but still counts as handled.
    bool step(int offset);

    void rebuildContent();
    void releaseContent();
    bool hasContent() const { return bool(page_); }

    const MainWindowModels& models() const { return models_; }
    SidebarRow* row(AppPage page) const;
    QWidget* sidebar() const { return sidebar_; }
    // The shown page: its scroll area, or the home page.
    QWidget* page() const { return page_; }
    QScrollArea* scrollArea() const { return scrollArea_; }
    SpotlightSequence* spotlight() const { return spotlight_; }
    CatPreviewView* sidebarCat() const { return sidebarCat_; }
    BuddyStatusLine* statusLine() const { return statusLine_; }
    ThemeLabel* nameLabel() const { return nameLabel_; }
    QAbstractButton* nameLink() const { return nameLink_; }

    // The content under a page's header; the page issues' views (pageContent()) by default.
    std::function<QWidget*(AppPage)> makePageContent;
    // After each paint of the window's content.
    std::function<void()> onPainted;
    // A page was chosen from the sidebar (a row or a key).
    std::function<void(AppPage)> onPageChosen;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildSidebar();
    QWidget* buildCard();
    void refreshCard();
    void refreshSidebarCat();
    void buildPage();
    void pageChanged();
    void choose(AppPage page);
    void updatePageWidth();
    void keyboardUsed();

    MainWindowModels models_;
    TimerFactory spotlightTimers_;
    QWidget* sidebar_ = nullptr;
    QVBoxLayout* cardText_ = nullptr;
    QWidget* catSlot_ = nullptr;
    QWidget* card_ = nullptr;
    QWidget* detail_ = nullptr;
    QVBoxLayout* detailLayout_ = nullptr;
    std::map<AppPage, SidebarRow*> rows_;
    QPointer<QWidget> page_;
    QPointer<QScrollArea> scrollArea_;
    QPointer<SpotlightSequence> spotlight_;
    QPointer<CatPreviewView> sidebarCat_;
    QPointer<BuddyStatusLine> statusLine_;
    QPointer<ThemeLabel> nameLabel_;
    QPointer<QAbstractButton> nameLink_;
    QString shownName_;
    bool cardBuilt_ = false;
    std::unique_ptr<SettingsObservation> observation_;
};

}  // namespace whiskerly
