#pragma once

#include "Theme/ThemedDialog.h"

#include <QUrl>
#include <functional>
#include <optional>

namespace whiskerly {

// The ready-made dialogs more than one place may show, and the support mail. The support
// address is always the caller's (from the configuration), never built in.
namespace AppDialogs {

// Opens a URL in the user's application for it; answers whether it was handed over.
using UrlOpener = std::function<bool(const QUrl&)>;
// QDesktopServices::openUrl.
UrlOpener systemOpener();

// Without an address (empty: none configured) only the report is offered.
ThemedDialog stillBroken(const QString& email, std::function<void()> onSendReport, UrlOpener opener = systemOpener());
ThemedDialog reportWithoutMail(const QString& email, UrlOpener opener = systemOpener());
// `replacement`: the look that takes the cat's place on the desktop (the cat model's
// replacementName); none when the cat is not the one shown.
ThemedDialog removeCustomCat(const QString& name, const std::optional<QString>& replacement,
                             std::function<void()> onRemove);

// "mailto:<address>?subject=Mewtide%20help"; none when no URL can be formed.
std::optional<QUrl> mailUrl(const QString& address);
void openEmail(const QString& address, const UrlOpener& opener = systemOpener());

}  // namespace AppDialogs

}  // namespace whiskerly
