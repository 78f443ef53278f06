/*
 * Drives ground units and the path objects they can use. Tank moves its own transform along a list
 * of waypoints, while TankMove only hands destinations to a navigation agent. AILook turns a gun
 * mount towards the nearest tagged object and fires on a timer, or settles back towards its
 * carrier when the target is out of range. Tank and Damage share one route for bullet hits, which
 * lowers health and ends in explosion and destruction. The path components just collect their
 * child transforms once at start.
 */
#include "kits/vehicles/ground/GroundUnits.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace IFly {

using engine::Quaternion;
using engine::Time;
using engine::Vector3;

namespace {

/// The shortest text that reads back as the same float ("100", "84.5").
std::string FloatText(float value) {
    char buffer[32];
    // The buffer exceeds the longest shortest-form float, so no error check is needed. to_chars
    // writes no terminating zero, which is why the string is built from a pointer range.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

/// Explosion, the "Dead" line and destruction, shared by the tank and the damage object.
void Die(engine::Component& unit, const engine::Ref<engine::GameObject>& explode) {
    // The position, rotation and name are all read before Destroy is called. An empty explode
    // reference only skips the effect.
    auto& t = unit.transform();
    if (explode) engine::Instantiate(explode, t.position(), t.rotation());
    engine::LogInfo(unit.gameObject()->name() + "Dead");
    engine::Destroy(unit.gameObject());
}

/// A hit by a "Bullet" collider takes relative speed / divisor while health lasts;
/// true when the unit died of it.
bool TakeHit(engine::Component& unit, const engine::Collision& collision, float& health,
             float divisor, const engine::Ref<engine::GameObject>& explode) {
    if (!collision.collider || !collision.collider->CompareTag("Bullet")) return false;
    engine::LogInfo("Hit" + FloatText(health));
    // Faster impacts hurt more: at a relative speed of 50 and a divisor of 5, health 100 drops to
    // 90. The log line above shows the value before the hit.
    if (health > 0) health -= collision.relativeVelocity.magnitude() / divisor;
    if (health > 0) return false;
    health = 0;
    Die(unit, explode);
    return true;
}

void ListChildren(const engine::Transform& parent,
                  std::vector<engine::Ref<engine::Transform>>& out) {
    // Clearing first makes a repeated call rebuild the list instead of doubling it; it also
    // discards entries set beforehand.
    out.clear();
    for (engine::Transform* child : parent.children()) out.push_back(engine::RefTo(child));
}

}  // namespace

// ---- Tank --------------------------------------------------------------------------

void Tank::Start() {
    const auto count = static_cast<int>(waypoints.size());
    // The count test keeps an empty route from drawing out of an empty range; current is then 0.
    current = random && count > 0 ? static_cast<float>(engine::Random::Range(0, count)) : 0.0f;
    if (wait) speed = 0;
    speedTmp = speed;
    // Despite its name, currentAngles receives the waypoint's position.
    if (count > 0 && waypoints[static_cast<std::size_t>(current)])
        currentAngles = waypoints[static_cast<std::size_t>(current)]->transform().position();
}

void Tank::Update() {
    const auto count = static_cast<int>(waypoints.size());
    if (count == 0) {
        // Level data without a route: the tank holds its ground.
        if (!reportedNoWaypoints_) {
            // Set once per tank, so an empty route gives one warning rather than one each frame.
            reportedNoWaypoints_ = true;
            engine::LogWarning("Tank '" + gameObject()->name() +
                               "' has no waypoints; it stays where it is.");
        }
        return;
    }
    // current is a float that scene data can set, so it is cut to a whole number and forced into
    // range: with four waypoints, 2.7 gives 2 and 9 gives 3.
    const auto index =
        static_cast<std::size_t>(std::clamp(static_cast<int>(current), 0, count - 1));
    const auto& waypoint = waypoints[index];
    if (!waypoint) return;
    auto& t = transform();
    const float dt = Time::deltaTime();
    const Vector3 goal = waypoint->transform().position();
    currentAngles = goal;
    const Vector3 to = goal - t.position();
    // A vector of no length has no direction to face, so the tank keeps its rotation when it
    // stands on the waypoint.
    if (to.sqrMagnitude() > 1e-12f)
        t.SetRotation(Quaternion::Slerp(t.rotation(), Quaternion::LookRotation(to), rotSpeed * dt));
    // Worked out before the health test below, so a tank that drops under 30 still moves in this
    // frame and stops in the next. speedTmp keeps the driving speed while speed is overwritten.
    speed = wait ? 0 : speedTmp;
    if (Health < 30) {
        // Nothing in Update clears wait again, so restored health turns off the smoke but does not
        // set the tank moving.
        wait = true;
        if (Smoke) Smoke->SetActive(true);
    } else if (Smoke) {
        Smoke->SetActive(false);
    }
    // A new index takes effect in the next frame; the move below still heads for the old goal. In
    // sequence the route loops, so with four waypoints index 3 is followed by 0. A random draw may
    // repeat the same waypoint.
    if (Vector3::Distance(goal, t.position()) < WPradius) {
        if (random) {
            current = static_cast<float>(engine::Random::Range(0, count));
        } else {
            current += 1;
            if (current >= static_cast<float>(count)) current = 0;
        }
    }
    // Goes straight to the goal whatever the tank is facing, and stops at it rather than
    // overshooting in a long frame.
    t.SetPosition(Vector3::MoveTowards(t.position(), goal, speed * dt));
}

void Tank::OnCollisionEnter(const engine::Collision& collision) {
    TakeHit(*this, collision, Health, 5.0f, Explode);
}

void Tank::Describe(engine::Describer& d) {
    d.Field("waypoints", waypoints)
        .Field("current", current)
        .Field("currentAngles", currentAngles)
        .Field("rotSpeed", rotSpeed)
        .Field("speed", speed)
        .Field("speedTmp", speedTmp)
        .Field("WPradius", WPradius)
        .Field("random", random)
        .Field("wait", wait)
        .Field("Health", Health)
        .Field("Smoke", Smoke)
        .Field("Explode", Explode);
}

// ---- Damage ------------------------------------------------------------------------

void Damage::OnCollisionEnter(const engine::Collision& collision) {
    // A divisor of 1 takes the full impact speed from health, five times what a Tank loses to the
    // same bullet.
    TakeHit(*this, collision, Health, 1.0f, Explode);
}

void Damage::Describe(engine::Describer& d) {
    d.Field("Health", Health).Field("Smoke", Smoke).Field("Explode", Explode);
}

// ---- TankMove ----------------------------------------------------------------------

void TankMove::Start() {
    // An agent set in the scene wins over one on the same object. With neither, the component
    // stays idle, and Update checks for that as well.
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    if (!agent) return;
    // Without automatic braking the agent does not slow down at each intermediate point.
    agent->autoBraking = false;
    GotoNextPoint();
}

void TankMove::Update() {
    if (!agent || points.empty()) return;
    // The remaining distance means little while a path is still being computed, so pending paths
    // are ruled out first.
    if (!agent->pathPending() && agent->remainingDistance() < 0.5f) GotoNextPoint();
}

void TankMove::GotoNextPoint() {
    const auto count = static_cast<int>(points.size());
    if (count == 0) return;
    destPoint = std::clamp(destPoint, 0, count - 1);
    if (auto& point = points[static_cast<std::size_t>(destPoint)])
        agent->SetDestination(point->position());
    // destPoint names the stop after the one just sent to the agent: with three points, 2 is
    // followed by 0. It moves on even if the current entry was empty.
    destPoint = RandomMove ? engine::Random::Range(0, count) : (destPoint + 1) % count;
}

void TankMove::Describe(engine::Describer& d) {
    d.Field("points", points)
        .Field("destPoint", destPoint)
        .Field("agent", agent)
        .Field("RandomMove", RandomMove);
}

// ---- AILook ------------------------------------------------------------------------

void AILook::Start() {
    startPos = Vector3::zero();
    timeAIattackTmp = timeAIattack;
}

void AILook::Update() {
    if (!player) return;
    const Quaternion carrier = player->transform().rotation();
    // The kit reads the carrier's rotation components as a resting direction.
    startPos = Vector3{carrier.x, carrier.y, carrier.z};
    // A target is kept until its reference becomes empty, even if another comes nearer. The frame
    // that searches does not aim.
    if (!target) {
        FindTarget();
        return;
    }
    const Vector3 goal = target->transform().position();
    // Range is measured from the carrier, while FindTarget compares distances from this object.
    distance = Vector3::Distance(player->transform().position(), goal);
    if (distance < range)
        Aim(goal);
    else
        Rest();
}

void AILook::Aim(const Vector3& goal) {
    auto& t = transform();
    const float dt = Time::deltaTime();
    // Keeping only the yaw drops the tilt gained in the last frame, so pitch and roll cannot build
    // up from one frame to the next.
    eulerAngles = Vector3{0, t.eulerAngles().y, 0};
    t.SetEulerAngles(eulerAngles);
    const Vector3 from = gun ? gun->position() : t.position();
    const Vector3 to = goal - from;
    const Quaternion facing =
        to.sqrMagnitude() > 1e-12f ? Quaternion::LookRotation(to) : t.rotation();
    t.SetRotation(Quaternion::Lerp(t.rotation(), facing, 3 * dt));
    if (Barrel) {
        // Euler angles read back as 0 to 360, so subtracting 360 turns a raised barrel's 350 into
        // -10. That passes the first test below if AngleLimitUp is 30, and the barrel follows the
        // target.
        eulerAngles2 = Vector3{Barrel->eulerAngles().x - 360, 0, 0};
        Barrel->SetLocalEulerAngles(eulerAngles2);
        if (eulerAngles2.x > -AngleLimitUp || eulerAngles2.x > AngleLimitDn)
            Barrel->SetRotation(Quaternion::Lerp(Barrel->rotation(), facing, 3 * dt));
    }
    time = Time::time();
    if (time > timeAIattackTmp && Bullet && Ammo >= 1) {
        FireOnce();
        // Has to come after the call, because FireOnce clears Fire; in the other order it would
        // read false after a shot.
        Fire = true;
    }
}

// Relies on Aim having checked that Bullet is set and at least one round is left; it tests neither
// itself. Without Out the shot leaves from this object's own transform.
void AILook::FireOnce() {
    const engine::Transform& muzzle = Out ? *Out : transform();
    engine::Instantiate(Bullet, muzzle.position(), muzzle.rotation());
    --Ammo;
    Fire = false;
    // One interval from now: a target met late draws no burst of catch-up shots.
    timeAIattackTmp = Time::time() + timeAIattack;
}

void AILook::Rest() {
    auto& t = transform();
    const float dt = Time::deltaTime();
    t.SetEulerAngles(eulerAngles);
    // An unrotated carrier makes startPos zero, which gives no direction to look along, so this
    // step is skipped.
    if (startPos.sqrMagnitude() > 1e-12f)
        t.SetRotation(Quaternion::Lerp(t.rotation(), Quaternion::LookRotation(startPos), 2 * dt));
    if (t.rotation().y != startPos.y)
        t.SetRotation(Quaternion::Lerp(t.rotation(), player->transform().rotation(), 2 * dt));
}

void AILook::FindTarget() {
    const Vector3 here = transform().position();
    // Starting at the largest float lets the first candidate win. Ties keep the earlier find, and
    // with no candidates target stays empty, so Update searches again next frame. Range plays no
    // part: a far target is still chosen, and the mount rests until it comes closer.
    float nearest = std::numeric_limits<float>::max();
    for (const auto& tag : TargetTag) {
        for (const auto& candidate : engine::FindGameObjectsWithTag(tag)) {
            const float d = Vector3::Distance(candidate->transform().position(), here);
            if (d >= nearest) continue;
            nearest = d;
            target = candidate;
        }
    }
}

void AILook::Describe(engine::Describer& d) {
    d.Field("TargetTag", TargetTag)
        .Field("player", player)
        .Field("gun", gun)
        .Field("Barrel", Barrel)
        .Field("Out", Out)
        .Field("AngleLimitUp", AngleLimitUp)
        .Field("AngleLimitDn", AngleLimitDn)
        .Field("Bullet", Bullet)
        .Field("Ammo", Ammo)
        .Field("timeAIattack", timeAIattack)
        .Field("range", range)
        .Field("target", target);
}

// ---- paths -------------------------------------------------------------------------

void WayRoad::Start() {
    // The list is a snapshot: children added after Start are not in it.
    ListChildren(transform(), waypoints);
}

void WayRoad::Describe(engine::Describer& d) {
    d.Field("colorRoad", colorRoad).Field("ShowLines", ShowLines);
}

void WaypointsTool::Start() {
    ListChildren(transform(), waypoints);
}

void WaypointsTool::Describe(engine::Describer& d) {
    // The waypoint list is not described, since Start rebuilds it from the children.
    d.Field("color", color);
}

}  // namespace IFly
