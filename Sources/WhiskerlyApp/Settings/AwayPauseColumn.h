#pragma once

#include <QWidget>

class QBoxLayout;

namespace whiskerly {

// The Schedule page's second column: the "Away" and "Pause" cards and the page's cat. On a wide
// page, a 340-point column with the picture under the cards; on a narrow one, the cards with
// the picture to their right while it has room, else the cards alone.
class AwayPauseColumn final : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardsWidth = 340;
    static constexpr int spacing = 22;
    // The narrowest the picture is shown beside the cards.
    static constexpr int narrowestArt = 120;

    AwayPauseColumn(QWidget* settings, QWidget* art, QWidget* parent = nullptr);

    bool isWide() const { return wide_; }
    bool showsArt() const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();
    void placeArt();

    QWidget* settings_;
    QWidget* art_;
    QBoxLayout* layout_;
    bool wide_ = true;
    bool arranged_ = false;
};

}  // namespace whiskerly
