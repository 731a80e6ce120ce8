#pragma once

#include "Lines/LineVoice.h"

#include <QString>

namespace whiskerly {

class SettingsStore;
class UserAccount;

// The user's first name for the cat's voice.
namespace LineVoiceName {

// Read from the passwd database once per process, on first use; any thread. Empty when the
// system has no name for the account.
QString first();
// The given name in the account's full name; empty when there is none.
QString firstFrom(const UserAccount& account);

}  // namespace LineVoiceName

// The user's current voice: the stored tone with the first name. Main thread only.
LineVoice lineVoice(const SettingsStore& store);

}  // namespace whiskerly
