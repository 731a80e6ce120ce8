#pragma once

#include <QString>

namespace whiskerly {

// The rule every name read from a look passes before it is joined to a folder.
namespace PackFileName {

// Not empty, not ".", and none of "/", "\", ".." and NUL. Leading dots, spaces and
// non-ASCII letters are fine.
bool isSafe(const QString& name);

// The order of names in a look: whole strings by Unicode scalar value after NFC
// normalisation (plain byte order for ASCII names).
bool precedes(const QString& a, const QString& b);

// The path of `name` in `folder`: the folder, one "/" and the name. Unlike QDir::filePath, a
// name beginning with ":" stays a file of the folder instead of becoming a resource path.
QString joined(const QString& folder, const QString& name);

// Text only: `path` begins with `folder` plus "/" and is longer than that.
bool isContained(const QString& path, const QString& folder);

// Both paths made absolute, cleaned and resolved for symbolic links (as far as they exist),
// then compared as text: a link inside the folder that points outside it is not contained.
bool isResolved(const QString& filePath, const QString& folderPath);

}  // namespace PackFileName
}  // namespace whiskerly
