#pragma once

#include <QWidget>

namespace whiskerly::gallery {

// Every still, animation and scene of the application's art in one appearance, with the
// wordmark, in a scroll area with overlay bars.
class ArtGalleryPane final : public QWidget {
    Q_OBJECT
public:
    ArtGalleryPane(bool dark, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace whiskerly::gallery
