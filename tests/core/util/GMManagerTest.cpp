/*
 * Clicks the console button of a GMManager twice and counts the "OpenGMUI" events that come out.
 */
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"

#include "core/events/EventsManager.h"
#include "core/util/GMManager.h"

#include <gtest/gtest.h>

namespace
{

TEST(GMManager, EachClickOfTheSettingButtonAsksForTheOperatorConsole)
{
    dm::engine::scene::World world;
    auto& go = world.CreateGameObject({.name = "GM"});
    auto& button = go.AddComponent<dm::engine::ui::Button>();
    auto& gm = go.AddComponent<GMManager>();
    // Set before RunStarts, so the manager already has its button when the starts run.
    gm.setting_btn = &button;
    world.RunStarts();
    int opened = 0;
    auto handler = Quillmere::Core::EventsManager::EventHandler::From(&opened, [&](auto&) { ++opened; });
    Quillmere::Core::EventsManager::Subscrib("OpenGMUI", handler);
    button.onClick.Invoke();
    button.onClick.Invoke();
    // The handler refers to the local counter, so it must leave the event table before this test
    // returns.
    Quillmere::Core::EventsManager::UnSubscrib("OpenGMUI", handler);
    EXPECT_EQ(opened, 2);
}

}  // namespace
