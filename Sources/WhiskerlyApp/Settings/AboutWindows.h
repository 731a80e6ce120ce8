#pragma once

#include "Settings/ThemedTextWindow.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace whiskerly {

// The release-notes and acknowledgments windows, each made at its first request and kept for
// the run, so its text is built once. Owned by the composition root.
class AboutWindows final : public QObject {
    Q_OBJECT
public:
    struct Sources {
        // Resources/ReleaseNotes.html; empty when there is none.
        QString releaseNotes;
        // The build's Resources/Licenses folder; empty when there is none.
        QString licenses;
        // The window the text windows open on the screen of.
        std::function<QWidget*()> anchor;
    };

    explicit AboutWindows(Sources sources, QObject* parent = nullptr);
    ~AboutWindows() override;

    void showWhatsNew();
    void showAcknowledgments();
    ThemedTextWindow* whatsNew() const { return whatsNew_; }
    ThemedTextWindow* acknowledgments() const { return acknowledgments_; }

private:
    void present(ThemedTextWindow* window, const QString& name, qint64 startedNs);

    Sources sources_;
    QPointer<ThemedTextWindow> whatsNew_;
    QPointer<ThemedTextWindow> acknowledgments_;
};

}  // namespace whiskerly
