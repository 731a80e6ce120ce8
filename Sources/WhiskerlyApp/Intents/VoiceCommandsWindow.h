#pragma once

#include <QObject>
#include <QPointer>

namespace whiskerly {

class SiriPhrasesSheet;
class VoiceCommandsModel;

// The voice-commands sheet in a window of its own, "Voice Commands": closable only, 480 wide,
// centred on the screen. "Done" ends the window, so the next show() makes a fresh one; the
// title bar's close button only hides it, and the next show() brings the same one back.
// Owned by the composition root; main thread only.
class VoiceCommandsWindow final : public QObject {
    Q_OBJECT
public:
    static inline const QString windowTitle = QStringLiteral("Voice Commands");

    explicit VoiceCommandsWindow(VoiceCommandsModel& model, QObject* parent = nullptr);
    ~VoiceCommandsWindow() override;

    // Opens the window, or brings the one there is to the front.
    void show();
    // The window while it exists.
    SiriPhrasesSheet* window() const;

private:
    void close();

    VoiceCommandsModel& model_;
    QPointer<SiriPhrasesSheet> window_;
};

}  // namespace whiskerly
