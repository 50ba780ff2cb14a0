/*
 * Checks that a menu described as plain data becomes a Qt menu and that the picked action leads
 * back to the item it was built from. The fixture installs the Qt menu around each test, and a
 * chooser lambda answers in place of the user, so no test waits for a click. The last test goes
 * the whole way, from a category label in the library through the menu to a model hook.
 */
#include "platform/gui/PopUpMenu.h"

#include "platform/core/PopUpMenu.h"

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "model/Declaration_Module.h"
#include "model/ModelHooks.h"

#include <gtest/gtest.h>

#include <QMenu>

namespace {

class PopUpMenuTest : public ::testing::Test
{
protected:
    void SetUp() override { platform::installPopUpMenu(); }
    // Choosers capture a test's locals by reference, so one left behind would read dead variables
    // the next time a menu pops up.
    void TearDown() override
    {
        platform::setPopUpMenuChooser({});
        platform::popUpMenuHook().reset();
    }
};

platform::MenuItem sampleMenu()
{
    platform::MenuItem root;
    root.append("First", 10);
    root.appendSeparator();
    root.append("Greyed", 11).enabled = false;
    root.append("Ticked", 12).checked = true;
    auto &sub = root.append("More");
    sub.append("Inner", 20);
    return root;
}

TEST_F(PopUpMenuTest, BuildsTheMenuFromItsData)
{
    const auto root = sampleMenu();
    const auto menu = platform::buildMenu(root);
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[0]->text(), "First");
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_FALSE(actions[2]->isEnabled());
    EXPECT_TRUE(actions[3]->isChecked());
    ASSERT_NE(actions[4]->menu(), nullptr);
    EXPECT_EQ(actions[4]->menu()->actions().at(0)->text(), "Inner");
}

TEST_F(PopUpMenuTest, ChosenActionGivesItsItemBack)
{
    const auto root = sampleMenu();
    QString chosenText = "Inner";
    platform::setPopUpMenuChooser(
        [&](QMenu &menu) { return platform::findMenuAction(menu, chosenText); });

    const platform::MenuItem *chosen = platform::popUpMenu(root);
    ASSERT_NE(chosen, nullptr);
    // Inner sits one level down, so tag 20 shows that the search and the way back both go through
    // submenus.
    EXPECT_EQ(chosen->tag, 20);

    chosenText = "First";
    chosen = platform::popUpMenu(root);
    ASSERT_NE(chosen, nullptr);
    // The result points into the caller's own tree and not at a copy, so root has to outlive it.
    EXPECT_EQ(chosen, &root.children[0]);
}

TEST_F(PopUpMenuTest, DismissedOrDisabledChoosesNothing)
{
    const auto root = sampleMenu();
    platform::setPopUpMenuChooser([](QMenu &) -> QAction * { return nullptr; });
    EXPECT_EQ(platform::popUpMenu(root), nullptr);

    // A chooser cannot pick what the user could not click.
    platform::setPopUpMenuChooser([](QMenu &menu) { return menu.actions().at(2); });
    EXPECT_EQ(platform::popUpMenu(root), nullptr);
    EXPECT_EQ(platform::findMenuAction(*platform::buildMenu(root), "Greyed"), nullptr);
}

TEST_F(PopUpMenuTest, EmptyMenuIsNotShown)
{
    // Tells a menu that was not shown from one that was shown and dismissed, as both give a null
    // result.
    int shown = 0;
    platform::setPopUpMenuChooser([&](QMenu &) -> QAction * {
        ++shown;
        return nullptr;
    });
    EXPECT_EQ(platform::popUpMenu(platform::MenuItem{}), nullptr);
    EXPECT_EQ(shown, 0);
}

TEST_F(PopUpMenuTest, CategoryMenuShowsARealMenuOfTheLibraryNames)
{
    NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
    NewLibrary_Module::PLIB->Cat_Label[24] = "Big Pads";
    std::int64_t renamed = -1;
    modelHooks().renameCategoryChosen.set([&](std::int64_t category) { renamed = category; });
    int items = 0;
    platform::setPopUpMenuChooser([&](QMenu &menu) {
        items = static_cast<int>(menu.actions().size());
        return platform::findMenuAction(menu, "Big Pads");
    });

    Declaration_Module::PopCatMenu("RN", 0, 0);

    EXPECT_EQ(items, 26);
    EXPECT_EQ(renamed, 24);
    // The hook's lambda refers to the local renamed, and PLIB outlives the test; the fixture
    // clears neither, so the test does.
    modelHooks() = ModelHooks{};
    NewLibrary_Module::PLIB.reset();
}

} // namespace
