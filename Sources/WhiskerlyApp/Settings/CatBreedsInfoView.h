#pragma once

#include "CatPacks/CatSelection.h"

#include <QWidget>
#include <vector>

class QGridLayout;

namespace whiskerly {

// Which look is which breed or coat: two columns of a title and, when known, the breed.
class CatBreedsInfoView : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 400;
    explicit CatBreedsInfoView(const std::vector<CatCatalogEntry>& cats, QWidget* parent = nullptr);
    QGridLayout* grid() const { return grid_; }

private:
    QGridLayout* grid_;
};

}  // namespace whiskerly
