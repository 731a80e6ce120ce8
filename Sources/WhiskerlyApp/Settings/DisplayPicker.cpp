/*
 * Fills a menu of displays from the model and writes the user's pick back to it. The three model
 * signals each lead to a full rebuild of the entries, so no entry has to be updated in place. A
 * missing id stands for the main display throughout: the first entry carries no data, selection
 * returns none for the main display's own id, and picking that entry stores none.
 */
#include "Settings/DisplayPicker.h"

#include "Settings/AppSettingsViewModel.h"
#include "Theme/SettingRow.h"
#include "Theme/TextStyle.h"

#include <QFontMetrics>
#include <QVBoxLayout>

namespace whiskerly {

namespace {

// The result points into the model's list, so it is for immediate use and must not be kept across
// a change of the displays.
const DisplayInfo* firstMain(const AppSettingsViewModel& model) {
    for (const DisplayInfo& d : model.displays())
        if (d.isMain) return &d;
    return nullptr;
}

}  // namespace

DisplayPicker::DisplayPicker(AppSettingsViewModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    menu_ = new ValueMenu(currentLabel(model_));
    menu_->setAccessibleName(title);
    layout->addWidget(new SettingRow(title, menu_, this));
    // The main entry carries an invalid QVariant, which becomes no preference; other entries carry
    // their display id as text.
    menu_->onChoose = [this](const QVariant& data) {
        model_.choosePreferredDisplay(data.isValid() ? std::optional<QString>(data.toString()) : std::nullopt);
    };
    connect(&model_, &AppSettingsViewModel::displaysChanged, this, &DisplayPicker::rebuild);
    connect(&model_, &AppSettingsViewModel::preferredDisplayIDChanged, this, &DisplayPicker::rebuild);
    connect(&model_, &AppSettingsViewModel::preferredDisplayNameChanged, this, &DisplayPicker::rebuild);
    rebuild();
}

// The checks run from the most to the least certain: no stored id, the main display's id, another
// connected display, then the model's label for an unplugged one.
QString DisplayPicker::currentLabel(const AppSettingsViewModel& model) {
    const auto& id = model.preferredDisplayID();
    if (!id) return mainDisplay;
    if (const DisplayInfo* main = firstMain(model); main && main->id == *id) return mainDisplay;
    for (const DisplayInfo& d : model.displays())
        if (d.id == *id) return d.name;
    return model.disconnectedPreferredLabel().value_or(mainDisplay);
}

std::optional<QString> DisplayPicker::selection(const AppSettingsViewModel& model) {
    const auto& id = model.preferredDisplayID();
    if (!id) return std::nullopt;
    if (const DisplayInfo* main = firstMain(model); main && main->id == *id) return std::nullopt;
    return id;
}

void DisplayPicker::rebuild() {
    // A stored name came from a monitor or an old settings file: keep it to one short line.
    const QFontMetrics metrics(TextStyles::font(TextStyle::body));
    // The " (not connected)" ending stays whole: it is what the entry says.
    const QString ending = QStringLiteral(" (not connected)");
    const auto elided = [&](const QString& text) {
        if (!text.endsWith(ending)) return metrics.elidedText(text, Qt::ElideRight, labelWidth);
        const QString name = text.left(text.size() - ending.size());
        // The name gets only the width the ending leaves. If the ending takes 110 of the 260
        // points, the name is elided to 150 and the whole still fits.
        return metrics.elidedText(name, Qt::ElideRight, labelWidth - metrics.horizontalAdvance(ending)) + ending;
    };
    const auto selected = selection(model_);
    menu_->clearChoices();
    menu_->addChoice(mainDisplay, QVariant(), !selected);
    // The main display is skipped because the first entry already stands for it.
    for (const DisplayInfo& d : model_.displays())
        if (!d.isMain) menu_->addChoice(elided(d.name), d.id, selected == d.id);
    if (const auto label = model_.disconnectedPreferredLabel(); label && model_.preferredDisplayID())
        menu_->addChoice(elided(*label), *model_.preferredDisplayID(), selected == model_.preferredDisplayID());
    menu_->setValue(elided(currentLabel(model_)));
}

}  // namespace whiskerly
