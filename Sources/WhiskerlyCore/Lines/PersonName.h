#pragma once

#include <QString>

namespace whiskerly {

// Finds the given name in a full name as an account holds it.
namespace PersonName {
// The first word that is not a title (Dr, Mr, Mrs, Ms, Mx, Prof, with or without a dot, any
// case); the first word when every word is a title; empty for a blank name.
QString givenName(const QString& fullName);
}  // namespace PersonName

}  // namespace whiskerly
