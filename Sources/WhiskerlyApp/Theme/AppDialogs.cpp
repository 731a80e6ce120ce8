/*
 * Builds the ready-made dialogs as ThemedDialog values and composes the support mail. Nothing is
 * shown here: each function fills in texts and actions and returns the dialog to its caller. The
 * mail buttons keep copies of the address and the opener and run openEmail(), which forms the
 * address into a URL through mailUrl() and passes it to the opener.
 */
#include "Theme/AppDialogs.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace whiskerly::AppDialogs {

UrlOpener systemOpener() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

std::optional<QUrl> mailUrl(const QString& address) {
    if (address.isEmpty()) return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // Decoded mode takes the address literally, so a percent sign in it is encoded and not read as
    // the start of an escape.
    url.setPath(address, QUrl::DecodedMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Mewtide help"));
    url.setQuery(query);
    if (!url.isValid()) return std::nullopt;
    return url;
}

void openEmail(const QString& address, const UrlOpener& opener) {
    const auto url = mailUrl(address);
    // Without a usable address or with an empty opener this does nothing; calling an empty
    // std::function would throw. The opener's answer is not passed on.
    if (!url || !opener) return;
    opener(*url);
}

ThemedDialog stillBroken(const QString& email, std::function<void()> onSendReport, UrlOpener opener) {
    ThemedDialog dialog;
    dialog.art = QStringLiteral("empty-state");
    dialog.title = QStringLiteral("Still missing after a reload");
    dialog.message = QStringLiteral("Sorry about this. Send us a report and we'll help. Your reminders and history are safe.");
    // No address to write to: no mail button that would do nothing.
    if (mailUrl(email))
        dialog.actions.emplace_back(QStringLiteral("Send Email"), ThemedDialog::Role::cancel,
                                    [email, opener] { openEmail(email, opener); });
    dialog.actions.emplace_back(QStringLiteral("Send Report"), ThemedDialog::Role::primary, std::move(onSendReport));
    return dialog;
}

ThemedDialog reportWithoutMail(const QString& email, UrlOpener opener) {
    ThemedDialog dialog;
    dialog.title = QStringLiteral("Your report is ready");
    dialog.message = QStringLiteral("It's open in your file manager. Attach it to an email to us and we'll take a look.");
    dialog.actions.emplace_back(QStringLiteral("Got It"), ThemedDialog::Role::cancel);
    dialog.actions.emplace_back(QStringLiteral("Send Email"), ThemedDialog::Role::primary,
                                [email, opener] { openEmail(email, opener); });
    return dialog;
}

ThemedDialog removeCustomCat(const QString& name, const std::optional<QString>& replacement,
                             std::function<void()> onRemove) {
    ThemedDialog dialog;
    dialog.title = QStringLiteral("Remove ") + name + QStringLiteral("?");
    const QString leaves = name + QStringLiteral(" leaves this computer. To have them back, add their cat file again.");
    // With "Mochi" replacing "Biscuit" this reads "Mochi takes Biscuit's place on your desktop,
    // and Biscuit leaves this computer. ..."; without a replacement it starts at "Biscuit leaves".
    dialog.message = replacement ? *replacement + QStringLiteral(" takes ") + name +
                                       QStringLiteral("'s place on your desktop, and ") + leaves
                                 : leaves;
    dialog.actions.emplace_back(QStringLiteral("Cancel"), ThemedDialog::Role::cancel);
    dialog.actions.emplace_back(QStringLiteral("Remove"), ThemedDialog::Role::destructive, std::move(onRemove));
    return dialog;
}

}  // namespace whiskerly::AppDialogs
