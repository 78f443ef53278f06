/*
 * Walks the path's waypoints in index order, links each one to a randomly drawn cover template and
 * hands the event of the waypoint's own cover to the path mover. ManageWaypoint fills the working
 * lists, CreateCover handles one waypoint and EventsAdd fills the mover's slot. The mover is
 * started last, so the events are in place before it can pass a waypoint.
 */
#include "game/combat/world/WPBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Behaviours {

void WPBehaviour::ManageWaypoint() {
    // Draws erase entries from this working copy, so CoverTemplateList itself stays whole.
    for (const auto& cover : CoverTemplateList) coverTempList.push_back(cover);
    waypointList =
        wpPathMan ? wpPathMan->GetWaypoints() : std::vector<engine::Ref<engine::Transform>>{};
    for (std::size_t i = 0; i < waypointList.size(); ++i)
        CreateCover(waypointList[i], static_cast<int>(i));
    if (!wp_event) {
        engine::LogError("WPBehaviour '" + gameObject()->name() + "': no path mover to start.");
        return;
    }
    wp_event->SetPath(wpPathMan);
}

void WPBehaviour::CreateCover(const engine::Ref<engine::Transform>& /*wPparent*/, int wp_id) {
    if (wp_id < 0 || wp_id >= static_cast<int>(waypointList.size())) return;
    const auto& waypoint = waypointList[static_cast<std::size_t>(wp_id)];
    const std::string where =
        "Level data: path '" + gameObject()->name() + "' waypoint " + std::to_string(wp_id);
    if (coverTempList.empty()) {
        engine::LogError(where + " has no cover template left; it gets none.");
    } else {
        // The draw is without replacement, so no list entry serves two waypoints: with 3 templates
        // and 4 waypoints, the fourth takes the error branch above.
        const int r = engine::Random::Range(0, static_cast<int>(coverTempList.size()));
        if (const auto& drawn = coverTempList[static_cast<std::size_t>(r)])
            drawn->createPos = waypoint;
        coverTempList.erase(coverTempList.begin() + r);
    }
    auto cover =
        waypoint ? waypoint->GetComponent<Controller::Cover>() : engine::Ref<Controller::Cover>();
    if (!cover) {
        engine::LogError(where + " carries no Cover; nothing fires there.");
        return;
    }
    coverIniList.push_back(cover);
    EventsAdd(cover, wp_id);
}

void WPBehaviour::EventsAdd(const engine::Ref<Controller::Cover>& cover, int id) {
    if (!wp_event) return;
    auto& events = wp_event->events;
    // Growing by one first gives id 0 a slot in an empty list. The new event there is then
    // replaced by the cover's shared one, so mover and cover use the same object.
    events.push_back(std::make_shared<engine::SceneEvent<>>());
    if (id >= 0 && id < static_cast<int>(events.size()))
        events[static_cast<std::size_t>(id)] = cover->eventCover;
}

void WPBehaviour::OnDestroy() {
    CoverTemplateList.clear();
    coverIniList.clear();
    coverTempList.clear();
    waypointList.clear();
    wp_event.Reset();
}

void WPBehaviour::Describe(engine::Describer& d) {
    d.Field("CoverTemplateList", CoverTemplateList)
        .Field("coverIniList", coverIniList)
        .Field("wp_event", wp_event)
        .Field("waypointList", waypointList)
        .Field("wpPathMan", wpPathMan);
    d.Receiver("ManageWaypoint", [this] { ManageWaypoint(); });
}

}  // namespace Behaviours
