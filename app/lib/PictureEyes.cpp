// The fighter's eyes on the drawn frame: what the camera's picture shows and
// the objects its pixels belong to, nothing else of the scene.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "app/lib/FighterEyes.h"
#include "app/lib/HeadlessPlayer.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/SceneDrawList.h"

namespace app {

namespace {

/// The frame's width in pixels: a small picture is enough to tell a head
/// from a wall and keeps a look cheap.
constexpr int kFrameWidth = 180;
/// While the finger is down, a look every third frame keeps a whole level
/// far faster than real time; the hand moves with each look.
constexpr int kFramesBetweenLooks = 3;
/// The aim button as the screen shows it (it carries no text).
constexpr const char* kAimButton = "FpsOpenButton";
/// The HUD's parent of the edge markers.
constexpr const char* kMarkerRoot = "EnemyIndicators";
/// The HUD's crosshair: white until a target lies under it.
constexpr const char* kReticle = "Reticle";
/// Share of the picture's pixels that may change between two looks of a
/// view at rest (enemies walk in it), and that tell a view that came up.
constexpr float kStillShare = 0.03f;
constexpr float kMovedShare = 0.10f;
/// How near an enemy a barrel stands, in barrel heights on the screen, for a
/// person to shoot the barrel instead (the nearest such barrel).
constexpr float kBlastHeights = 6.0f;

/// What a person recognises in a pixel's object.
enum class Seen { Nothing, EnemyHead, EnemyBody, Barrel, Rope, Marker, Reticle };

struct Recognised {
    Seen what = Seen::Nothing;
    engine::Ref<engine::GameObject> target;
};

/// The pixels one thing covers: their sum, count and extent (frame pixels).
struct Patch {
    int count = 0;
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    /// Pixels [x0, x1) of row y.
    void AddRun(int y, int x0, int x1) {
        count += x1 - x0;
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x1 - 1);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

/// A drawn object as recognised in one picture.
struct Known {
    int id = 0;
    Recognised recognised;
    bool ui = false;
    /// Where the object shows in this picture.
    Patch patch;
};

/// Where a drawn object's left and right sides stood in the picture (frame
/// pixels; -1 where the frame's own side cut it).
struct Placed {
    int id = 0;
    int left = -1, right = -1;
};

struct Thing {
    engine::Ref<engine::GameObject> target;
    Patch head, body, whole;
};

/// Reads an object as a person does at a glance, from its tag and name and those of its parents.
Recognised Recognise(const engine::Ref<engine::GameObject>& object, bool ui) {
    if (!object) return {};
    if (ui) {
        for (const engine::Transform* t = &object->transform(); t && t->parent(); t = t->parent()) {
            if (t->gameObject()->name() == kReticle) return {Seen::Reticle, t->gameObject()};
            if (t->parent()->gameObject()->name() == kMarkerRoot)
                return {Seen::Marker, t->gameObject()};
        }
        return {};
    }
    // An enemy's parts carry its tag too: the enemy is the outermost so tagged.
    Seen part = Seen::Nothing;
    engine::Ref<engine::GameObject> enemy;
    for (const engine::Transform* t = &object->transform(); t; t = t->parent()) {
        const auto go = t->gameObject();
        if (go->CompareTag("DeathEnemy")) return {};
        if (part == Seen::Nothing && go->name() == "Head") part = Seen::EnemyHead;
        if (part == Seen::Nothing && go->name() == "Body") part = Seen::EnemyBody;
        if (go->CompareTag("Enemy")) enemy = go;
        if (!enemy && go->CompareTag("Explosive")) return {Seen::Barrel, go};
        if (!enemy && go->CompareTag("Lock")) return {Seen::Rope, go};
    }
    if (!enemy) return {};
    return {part == Seen::EnemyHead ? Seen::EnemyHead : Seen::EnemyBody, enemy};
}

bool IsWhite(engine::Color32 c) {
    return c.r > 230 && c.g > 230 && c.b > 230;
}

class PictureEyes final : public FighterEyes {
public:
    PictureEyes() : raster_(kFrameWidth, engine::Rasterizer::HeightForWidth(kFrameWidth)) {
        raster_.SetDrawTexts(false);
    }

    std::optional<Sight> Nearest(
        const std::vector<engine::Ref<engine::GameObject>>& spent) override {
        Look();
        std::vector<Sight> enemies, ropes, markers;
        for (const auto& thing : enemies_)
            if (auto sight = EnemySight(thing)) enemies.push_back(*sight);
        if (!enemies.empty()) {
            // The barrel an enemy stands closest by, measured in the barrel's
            // own size on the screen: a small, far one reaches less far.
            std::optional<Sight> blast;
            float closest = kBlastHeights;
            for (const auto& barrel : barrels_) {
                if (std::find(spent.begin(), spent.end(), barrel.target) != spent.end()) continue;
                const float heights = HeightsToNearestEnemy(barrel, enemies);
                if (heights > closest) continue;
                closest = heights;
                blast = SightOf(barrel.target, barrel.whole);
            }
            if (blast) return blast;
            return NearestToReticle(enemies);
        }
        for (const auto& marker : markers_)
            markers.push_back({marker.target, Centre(marker.whole), true, false});
        if (auto marker = NearestToReticle(markers)) return marker;
        for (const auto& rope : ropes_) ropes.push_back(SightOf(rope.target, rope.whole));
        return NearestToReticle(ropes);
    }

    std::optional<Sight> Find(const engine::Ref<engine::GameObject>& target) override {
        if (!target) return std::nullopt;
        Look();
        const auto match = [&](const std::vector<Thing>& things) -> const Thing* {
            for (const auto& thing : things)
                if (thing.target == target) return &thing;
            return nullptr;
        };
        if (const Thing* enemy = match(enemies_)) return EnemySight(*enemy);
        if (const Thing* marker = match(markers_)) {
            if (!enemies_.empty()) return std::nullopt;
            return Sight{marker->target, Centre(marker->whole), true, false};
        }
        if (const Thing* barrel = match(barrels_)) return SightOf(barrel->target, barrel->whole);
        if (const Thing* rope = match(ropes_)) return SightOf(rope->target, rope->whole);
        return std::nullopt;
    }

    std::optional<engine::Vector2> AimButton() override {
        const int frame = engine::Time::frameCount();
        if (buttonFrame_ != frame) {
            buttonFrame_ = frame;
            const auto shown = HeadlessPlayer::VisibleButtons({kAimButton});
            button_ = shown.empty() ? std::nullopt : std::optional(shown.front().position);
        }
        return button_;
    }

    bool SwipePromptShown() override {
        Look();
        return std::any_of(list_.ui().begin(), list_.ui().end(), [](const engine::DrawUi& item) {
            return item.kind == engine::DrawUi::Kind::Text &&
                   item.text.find("Swipe") != std::string::npos;
        });
    }

    bool ViewStill() override {
        Look();
        const bool still = ChangedShare(last_) < kStillShare;
        last_ = current_;
        return still;
    }

    void MarkView() override {
        Look();
        mark_ = current_;
    }

    bool MovedFromMark() override {
        Look();
        return ChangedShare(mark_) > kMovedShare;
    }

    std::optional<float> ViewSlide() override {
        Look();
        return slide_;
    }

    int FramesBetweenLooks() const override { return kFramesBetweenLooks; }

private:
    /// Draws the frame once a frame at most, and sorts its pixels into the things a person sees.
    void Look() {
        const int frame = engine::Time::frameCount();
        if (frame == drawnFrame_) return;
        drawnFrame_ = frame;
        list_.Collect();
        raster_.Draw(list_);
        Sort(raster_.frame());
        MeasureSlide(raster_.frame());
    }

    /// How far the drawn scene slid sideways since the previous look: the
    /// middle move of the sides of objects seen in both pictures (a walking
    /// enemy moves on its own; a side the frame cuts moves with the cut).
    void MeasureSlide(const engine::Frame& picture) {
        const int last = picture.width() - 1;
        std::vector<Placed> placed;
        for (const auto& k : known_)
            if (!k.ui && k.patch.count > 0)
                placed.push_back({k.id, k.patch.minX > 0 ? k.patch.minX : -1,
                                  k.patch.maxX < last ? k.patch.maxX : -1});
        std::vector<int> moves;
        for (const auto& now : placed)
            for (const auto& before : placed_) {
                if (before.id != now.id) continue;
                if (now.left >= 0 && before.left >= 0) moves.push_back(now.left - before.left);
                if (now.right >= 0 && before.right >= 0) moves.push_back(now.right - before.right);
            }
        placed_ = std::move(placed);
        slide_.reset();
        if (moves.empty()) return;
        const auto middle = moves.begin() + static_cast<std::ptrdiff_t>(moves.size() / 2);
        std::nth_element(moves.begin(), middle, moves.end());
        const float perPixel = picture.screenSize().x / static_cast<float>(picture.width());
        slide_ = static_cast<float>(*middle) * perPixel;
    }

    /// Goes over the picture a run of same-object pixels at a time.
    void Sort(const engine::Frame& picture) {
        enemies_.clear();
        barrels_.clear();
        ropes_.clear();
        markers_.clear();
        known_.clear();
        reticleColoured_ = false;
        const engine::Vector2 screenCentre{picture.screenSize().x / 2.0f,
                                           picture.screenSize().y / 2.0f};
        centre_ = picture.PixelOf(screenCentre).value_or(engine::FramePixel{-1, -1});
        const auto& ids = picture.ids();
        std::vector<std::int32_t>& view = NextView();
        view.resize(ids.size());
        std::copy(ids.begin(), ids.end(), view.begin());
        const int width = picture.width();
        for (int y = 0; y < picture.height(); ++y) {
            const std::int32_t* row = ids.data() + static_cast<std::ptrdiff_t>(y) * width;
            for (int x = 0; x < width;) {
                const int id = row[x];
                const int end = picture.RunEnd(x, y);
                if (id != 0) SortRun(picture, Know(picture, id), y, x, end);
                x = end;
            }
        }
    }

    /// What the object of `id` is, read once a picture.
    Known& Know(const engine::Frame& picture, int id) {
        for (auto& k : known_)
            if (k.id == id) return k;
        const auto* drawn = picture.Drawn(id);
        const bool ui = drawn && drawn->ui;
        known_.push_back({id, drawn ? Recognise(drawn->object.Lock(), ui) : Recognised{}, ui});
        return known_.back();
    }

    /// Pixels [x0, x1) of row `y` show `k`.
    void SortRun(const engine::Frame& picture, Known& k, int y, int x0, int x1) {
        const auto first = static_cast<std::ptrdiff_t>(y) * picture.width();
        if (k.ui) {
            auto& view = views_[static_cast<std::size_t>(current_)];
            std::fill(view.begin() + first + x0, view.begin() + first + x1, -1);
        }
        if (!k.ui) k.patch.AddRun(y, x0, x1);
        const Recognised& r = k.recognised;
        if (r.what == Seen::Nothing) return;
        if (r.what == Seen::Reticle) {
            for (int x = x0; x < x1 && !reticleColoured_; ++x)
                reticleColoured_ = !IsWhite(picture.PixelAt(x, y));
            return;
        }
        Thing& thing = ThingFor(r);
        thing.whole.AddRun(y, x0, x1);
        if (r.what == Seen::EnemyHead) thing.head.AddRun(y, x0, x1);
        if (r.what == Seen::EnemyBody) thing.body.AddRun(y, x0, x1);
    }

    Thing& ThingFor(const Recognised& r) {
        std::vector<Thing>& things = r.what == Seen::Barrel   ? barrels_
                                     : r.what == Seen::Rope   ? ropes_
                                     : r.what == Seen::Marker ? markers_
                                                              : enemies_;
        for (auto& thing : things)
            if (thing.target == r.target) return thing;
        things.push_back({r.target, {}, {}, {}});
        return things.back();
    }

    /// The screen point at the middle of a patch's extent: what the crosshair
    /// hides of a head in the middle leaves its outline where it was.
    [[nodiscard]] engine::Vector2 Centre(const Patch& patch) const {
        const auto& picture = raster_.frame();
        const engine::Vector2 size = picture.screenSize();
        const float px = static_cast<float>(patch.minX + patch.maxX + 1) / 2.0f;
        const float py = static_cast<float>(patch.minY + patch.maxY + 1) / 2.0f;
        return {px * size.x / static_cast<float>(picture.width()),
                size.y - py * size.y / static_cast<float>(picture.height())};
    }

    [[nodiscard]] Sight SightOf(const engine::Ref<engine::GameObject>& target,
                                const Patch& patch) const {
        // The crosshair shows a target under it, and this one covers the centre.
        const bool covers = patch.minX - 1 <= centre_.x && centre_.x <= patch.maxX + 1 &&
                            patch.minY - 1 <= centre_.y && centre_.y <= patch.maxY + 1;
        return {target, Centre(patch), false, reticleColoured_ && covers};
    }

    /// A head is on the reticle once the screen's centre lies within its
    /// outline, whether or not the crosshair changes colour (the rifle's does
    /// not): the crosshair's corners close over a small head and shift what
    /// shows of it, so its middle alone would never hold still.
    [[nodiscard]] Sight HeadSight(const engine::Ref<engine::GameObject>& target,
                                  const Patch& head) const {
        Sight sight = SightOf(target, head);
        sight.onReticle = sight.onReticle || (head.minX <= centre_.x && centre_.x <= head.maxX &&
                                              head.minY <= centre_.y && centre_.y <= head.maxY);
        return sight;
    }

    /// An enemy by its head when its head shows, else by its body.
    [[nodiscard]] std::optional<Sight> EnemySight(const Thing& thing) const {
        if (thing.head.count > 0) return HeadSight(thing.target, thing.head);
        if (thing.body.count > 0) return SightOf(thing.target, thing.body);
        return std::nullopt;
    }

    /// How far the nearest of `enemies` stands from a barrel on the screen, in barrel heights.
    [[nodiscard]] float HeightsToNearestEnemy(const Thing& barrel,
                                              const std::vector<Sight>& enemies) const {
        const auto& picture = raster_.frame();
        const float pixelHeight = picture.screenSize().y / static_cast<float>(picture.height());
        const float height =
            static_cast<float>(barrel.whole.maxY - barrel.whole.minY + 1) * pixelHeight;
        const engine::Vector2 at = Centre(barrel.whole);
        float nearest = std::numeric_limits<float>::max();
        for (const auto& enemy : enemies)
            nearest = std::min(nearest, (enemy.screen - at).magnitude() / height);
        return nearest;
    }

    [[nodiscard]] static std::optional<Sight> NearestToReticle(const std::vector<Sight>& sights) {
        const engine::Vector2 centre{static_cast<float>(engine::Screen::width()) / 2.0f,
                                     static_cast<float>(engine::Screen::height()) / 2.0f};
        std::optional<Sight> best;
        for (const auto& sight : sights)
            if (!best || (sight.screen - centre).magnitude() < (best->screen - centre).magnitude())
                best = sight;
        return best;
    }

    /// The buffer this look's view goes into: one neither remembered view
    /// holds, so a look copies the picture's ids once and nothing else.
    std::vector<std::int32_t>& NextView() {
        for (int i = 0; i < kViews; ++i)
            if (i != last_ && i != mark_) current_ = i;
        return views_[static_cast<std::size_t>(current_)];
    }

    /// Share of the view's pixels that differ from the view remembered in
    /// buffer `before` (all when there is none or the sizes differ).
    [[nodiscard]] float ChangedShare(int before) const {
        if (before < 0 || current_ < 0) return 1.0f;
        const auto& now = views_[static_cast<std::size_t>(current_)];
        const auto& then = views_[static_cast<std::size_t>(before)];
        if (then.size() != now.size() || now.empty()) return 1.0f;
        // Branch-free, so the count runs over whole vectors at a time.
        std::uint32_t changed = 0;
        for (std::size_t i = 0; i < now.size(); ++i)
            changed += static_cast<std::uint32_t>(now[i] != then[i]) &
                       static_cast<std::uint32_t>(now[i] != -1) &
                       static_cast<std::uint32_t>(then[i] != -1);
        return static_cast<float>(changed) / static_cast<float>(now.size());
    }

    engine::SceneDrawList list_;
    engine::Rasterizer raster_;
    int drawnFrame_ = -1;
    /// The frame pixel at the screen's centre, and whether the crosshair shows a target.
    engine::FramePixel centre_{-1, -1};
    bool reticleColoured_ = false;
    std::vector<Thing> enemies_, barrels_, ropes_, markers_;
    std::vector<Known> known_;
    /// The objects that showed whole in the previous look, and the slide since.
    std::vector<Placed> placed_;
    std::optional<float> slide_;
    /// The picture's ids with the UI's as -1: the view itself. Three buffers
    /// hold this look's view and the two remembered ones (the previous still
    /// check's and the mark), by index; -1 is none.
    static constexpr int kViews = 3;
    std::array<std::vector<std::int32_t>, kViews> views_;
    int current_ = -1, last_ = -1, mark_ = -1;
    int buttonFrame_ = -1;
    std::optional<engine::Vector2> button_;
};

}  // namespace

std::unique_ptr<FighterEyes> FighterEyes::Make(Kind) {
    return MakePictureEyes();
}

std::unique_ptr<FighterEyes> MakePictureEyes() {
    return std::make_unique<PictureEyes>();
}

}  // namespace app
