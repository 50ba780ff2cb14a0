/*
 * Relabels the eight ParametersGroup menu items from one of two section tables, chosen by layout,
 * and hides the items that the shorter table does not reach.
 */
#include "editor/ParametersGroupItems.h"

#include "model/Q6_Scale_Module.h"
#include "platform/gui/MenuBuilder.h"

#include <QAction>
#include <QString>

#include <array>
#include <cstdint>

namespace ParametersGroupItems {

namespace {

// Section numbers behind F1 to F8, left to right on the panel.
constexpr std::array<std::int64_t, 8> horizontalSections{1, 3, 6, 7, 8, 11, 10, 14};
constexpr std::array<std::int64_t, 5> verticalSections{1, 8, 6, 10, 14};

} // namespace

void apply(QWidget *window, bool vertical)
{
    for (int member = 0; member < 8; ++member) {
        QAction *item = MenuBuilder::item(window, "ParametersGroup", member);
        const auto index = static_cast<std::size_t>(member);
        // This test also guards the lookup below: member 5 would read past the five-entry table.
        if (vertical && index >= verticalSections.size()) {
            item->setVisible(false);
            continue;
        }
        const std::int64_t section = vertical ? verticalSections[index] : horizontalSections[index];
        item->setText(QString::fromStdString(Q6_Scale_Module::SectionName(section)));
        // An earlier vertical call may have hidden this item, so it must be shown again.
        item->setVisible(true);
    }
}

} // namespace ParametersGroupItems
