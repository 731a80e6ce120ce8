#pragma once

#include "Platform/Date.h"
#include "Platform/FailureLatch.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace whiskerly {

// How a change reached storage: saved, held in memory only, or held for lack of disk space.
enum class DefaultsWrite { saved, failed, noSpace };

// A key-value store of small settings values, one per defaults domain.
// Values are bool, integer (qint64), double, QString, QByteArray, QVariantList or QVariantMap.
// Main thread only.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // An invalid QVariant when the key is absent.
    virtual QVariant object(const QString& key) const = 0;
    // Setting an invalid QVariant removes the key.
    virtual void set(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;
    virtual QStringList keys() const = 0;
    // How the last set() or remove() that changed something ended. Storage in memory always saves.
    virtual DefaultsWrite lastWrite() const { return DefaultsWrite::saved; }

    bool contains(const QString& key) const { return object(key).isValid(); }
    // Typed reads answer nothing when the stored value has another type.
    std::optional<QByteArray> data(const QString& key) const;
    std::optional<QString> string(const QString& key) const;
    std::optional<double> number(const QString& key) const;
    // A date stored as seconds since 2001 (a double); a flag, a text or a number that is not
    // finite reads as nothing.
    std::optional<Date> date(const QString& key) const;
    void setDate(const QString& key, Date date) { set(key, date.secondsSinceReferenceDate); }
    // Like their platform counterparts: 0 / false when absent or not a number.
    qint64 integer(const QString& key) const;
    bool boolean(const QString& key) const;
    double real(const QString& key) const;
};

class InMemoryUserDefaults : public UserDefaults {
public:
    InMemoryUserDefaults() = default;
    explicit InMemoryUserDefaults(QHash<QString, QVariant> values) : values_(std::move(values)) {}

    QVariant object(const QString& key) const override { return values_.value(key); }
    void set(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override { values_.remove(key); }
    QStringList keys() const override { return values_.keys(); }

    int writeCount() const { return writes_; }

private:
    QHash<QString, QVariant> values_;
    int writes_ = 0;
};

// One JSON file per domain, "<folder>/<domain>.json", written atomically after every change.
// A file that cannot be parsed is moved aside (never silently overwritten) and the domain
// starts empty; a file that cannot be read leaves the domain read-only for this run. A write
// that fails keeps the old file and the change in memory; the next successful write carries it.
class FileUserDefaults : public UserDefaults {
public:
    FileUserDefaults(QString folder, QString domain);

    // The XDG config folder "Whiskerly", where every domain lives.
    static QString standardFolder();

    QVariant object(const QString& key) const override { return values_.value(key); }
    void set(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    QStringList keys() const override { return values_.keys(); }
    DefaultsWrite lastWrite() const override { return lastWrite_; }

    QString filePath() const { return path_; }
    bool isReadOnly() const { return readOnly_; }
    // True while a change is held in memory only: the last write failed or the domain is read-only.
    bool hasUnsavedChanges() const { return unsaved_; }
    // Where an unparsable file was moved, when that happened at load.
    std::optional<QString> movedAsidePath() const { return movedAside_; }
    // Whether the domain's file exists on disk at all.
    static bool domainExists(const QString& folder, const QString& domain);

private:
    void load();
    bool save();

    QString path_;
    QHash<QString, QVariant> values_;
    bool readOnly_ = false;
    bool unsaved_ = false;
    DefaultsWrite lastWrite_ = DefaultsWrite::saved;
    FailureLatch writeFailures_;
    std::optional<QString> movedAside_;
};

}  // namespace whiskerly
