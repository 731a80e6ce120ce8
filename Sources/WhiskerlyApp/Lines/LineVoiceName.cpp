/*
 * Derives the given name from the account and pairs it with the stored tone.
 */
#include "Lines/LineVoiceName.h"

#include "Lines/PersonName.h"
#include "Platform/PasswdUserAccount.h"
#include "Settings/SettingsStore.h"

namespace whiskerly {

QString LineVoiceName::firstFrom(const UserAccount& account) {
    return PersonName::givenName(account.fullName().value_or(QString()));
}

QString LineVoiceName::first() {
    // C++ initialises a local static once, even when several threads arrive together.
    static const QString name = firstFrom(PasswdUserAccount());
    return name;
}

LineVoice lineVoice(const SettingsStore& store) {
    return LineVoice(store.preferences().lineTone, LineVoiceName::first());
}

}  // namespace whiskerly
