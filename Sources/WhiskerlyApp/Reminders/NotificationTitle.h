#pragma once

#include <QString>
#include <functional>

namespace whiskerly {

// The title of a notification: the product name stands for the cat's name when it has one.
struct NotificationTitle {
    static inline const QString productName = QStringLiteral("Mewtide");

    // The current cat name; empty when unknown. Absent: always empty.
    std::function<QString()> catName;

    // "Mewtide" becomes the cat's name when that is not empty; any other title stays.
    QString resolve(const QString& title) const {
        if (title != productName) return title;
        const QString name = catName ? catName() : QString();
        return name.isEmpty() ? productName : name;
    }
};

}  // namespace whiskerly
