#pragma once

#include "Theme/ThemedDialog.h"

#include <QDialog>
#include <functional>
#include <vector>

namespace whiskerly {

class ArtSlot;
class PillButton;

// Draws one themed dialog, exactly 380 points wide and as tall as its content. Keys are the
// dialog's own: Return runs the default action, Escape the first cancel action; either then
// closes. Closing by the window's close button runs nothing.
class ThemedDialogView : public QDialog {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 380;
    static inline const QString windowName = QStringLiteral("qa.dialog");

    explicit ThemedDialogView(ThemedDialog dialog, QWidget* parent = nullptr);

    // Dismisses the view; a sheet's owner or the stand-alone window decide what that means.
    std::function<void()> onDismiss;

    const ThemedDialog& dialog() const { return dialog_; }
    const std::vector<PillButton*>& buttons() const { return buttons_; }
    ArtSlot* artSlot() const { return art_; }

    // A sheet over `window`: window-modal, closed by its buttons and keys.
    static ThemedDialogView* presentSheet(QWidget* window, ThemedDialog dialog);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

public Q_SLOTS:
    void reject() override;

private:
    void trigger(const ThemedDialog::Action* action);
    void dismiss();

    ThemedDialog dialog_;
    std::vector<PillButton*> buttons_;
    ArtSlot* art_ = nullptr;
    bool dismissing_ = false;
};

}  // namespace whiskerly
