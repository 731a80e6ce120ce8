#pragma once

#include "CatPacks/MemoryPackSource.h"
#include "CatPacks/CatPackSource.h"

#include <QString>
#include <memory>
#include <mutex>

namespace whiskerly {

// A look read from one ".pcat" file: opened on first use, kept in memory until released.
// Shared between every pack of one look (hold it by shared_ptr); safe from any thread.
// A file that is missing or not a valid container behaves as an empty look and logs why.
class FilePackSource final : public CatPackSource {
public:
    FilePackSource(QString name, QString file);

    QString name() const override { return name_; }
    QString file() const { return file_; }
    std::vector<QString> fileNames() const override;
    std::optional<QByteArray> data(const QString& name) const override;

    // Drops the unpacked files; the next use opens the file again. A reader that already
    // holds the pack keeps it.
    void release();
    bool isOpen() const;

private:
    std::shared_ptr<const MemoryPackSource> open() const;

    QString name_;
    QString file_;
    mutable std::mutex lock_;
    mutable std::shared_ptr<const MemoryPackSource> opened_;
};

}  // namespace whiskerly
