/*
 * Builds and animates the level map from two inputs: the stored progress read on each enable, and
 * the level count handed to Initialize. Enabling wires the buttons, then rebuilds the chapter
 * pins, places them and draws the lines, in that order, because each step reads what the previous
 * one left. Disabling reverses the wiring and destroys the pins and lines. Initialize fills the
 * page of trail slots and starts a routine that lights the dashes up to the next level before the
 * shop and continue buttons appear. Level values are zero-based inside the code, while pin texts,
 * list orders and loot-box or luck queries are one-based.
 */
#include "game/flow/screens/MapView.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"
#include "foundation/screens/UIModule.h"
#include "foundation/text/Format.h"
#include "game/combat/feedback/VibrationManager.h"
#include "game/economy/items/ShopViewModel.h"
#include "game/economy/rewards/AchievementManager.h"
#include "game/economy/rewards/AchievementViewModel.h"
#include "game/economy/rewards/DailyRewardViewModel.h"
#include "game/economy/rewards/LootBoxManager.h"
#include "game/economy/rewards/SnipersLuckManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/DefeatViewModel.h"
#include "game/flow/screens/ScreenEvents.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/UIManager.h"

namespace {

using QuorvaleGames::VibrationModule::VibrationType;

// Pin colours follow a level's place before, at or after the current one. Lines have just two
// colours, since a segment is either behind the current pin or not.
constexpr engine::Color kPassedPin{0.0f, 0.921f, 0.239f, 1.0f};
constexpr engine::Color kCurrentPin{1.0f, 0.69f, 0.0f, 1.0f};
constexpr engine::Color kAheadPin{0.251f, 0.251f, 0.251f, 1.0f};
constexpr engine::Color kPassedLine{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color kAheadLine{1.0f, 0.92156863f, 0.015686275f, 1.0f};

// An index past the last child is ignored, so a template with fewer children is accepted. The
// index must not be negative.
void SetChildActive(const engine::GameObject& object, int index, bool active) {
    const auto& t = object.transform();
    if (index < t.childCount()) t.GetChild(index).gameObject()->SetActive(active);
}

// Returns an empty reference when the object has too few children, so callers test the result
// before using it.
engine::Ref<engine::GameObject> Child(const engine::GameObject& object, int index) {
    const auto& t = object.transform();
    if (index >= t.childCount()) return {};
    return t.GetChild(index).gameObject();
}

/// The level list read once per order: the first entry of each order, by order.
std::map<int, MapLevelEntry> PerOrderTable(const std::vector<MapLevelEntry>& entries) {
    // emplace keeps the entry already stored under a key: orders 1, 2, 2, 3 give three rows, and
    // row 2 is the first of the pair. The map is sorted, so callers take its last key as the
    // highest order.
    std::map<int, MapLevelEntry> table;
    for (const auto& entry : entries) table.emplace(entry.order, entry);
    return table;
}

// UI objects are placed relative to their anchors, and objects without a RectTransform by local
// position at depth zero.
void PlaceAt(engine::GameObject& object, engine::Vector2 position) {
    if (auto rect = object.GetComponent<engine::ui::RectTransform>())
        rect->SetAnchoredPosition(position);
    else
        object.transform().SetLocalPosition({position.x, position.y, 0.0f});
}

}  // namespace

// ---- pin --------------------------------------------------------------------------------

void LevelPinView::SetLootBoxLevel(bool isLootBoxLevel, bool collected) {
    if (lootBoxIndicator) lootBoxIndicator->SetActive(isLootBoxLevel);
    if (lootBoxIcon) lootBoxIcon->SetState(collected);
}

// Turns the marker on with no way to turn it off; OnDisable does that.
void LevelPinView::SetDifficultLevel() {
    if (difficultyIndicator) difficultyIndicator->SetActive(true);
}

// Clears both markers so that a pin shown again does not carry those of its previous level. After
// re-enabling a pin, SetLootBoxLevel and SetDifficultLevel have to be called again for the markers
// to show.
void LevelPinView::OnDisable() {
    if (lootBoxIndicator) lootBoxIndicator->SetActive(false);
    if (difficultyIndicator) difficultyIndicator->SetActive(false);
}

void LevelPinView::Describe(engine::Describer& d) {
    OnOffIndicator::Describe(d);
    d.Field("levelTextView", levelTextView)
        .Field("lootBoxIndicator", lootBoxIndicator)
        .Field("lootBoxIcon", lootBoxIcon)
        .Field("difficultyIndicator", difficultyIndicator);
}

void MapView::PinTrail::Describe(engine::Describer& d) {
    d.Field("scroll", scroll)
        .Field("highlight", highlight)
        .Field("pinView", pinView)
        .Field("indicators", indicators);
}

// ---- level list ---------------------------------------------------------------------------

std::vector<MapLevelEntry> MapView::LevelEntries() const {
    const auto& manager = LevelManager::Instance();
    // A manager whose list is still empty counts as no manager, and the map falls back to its own
    // `levels`.
    if (!manager || manager->levelList.empty()) return levels;
    std::vector<MapLevelEntry> entries;
    for (const auto& entry : manager->levelList)
        entries.push_back({entry.order, entry.mapBackgroundIndex, entry.bossType});
    return entries;
}

// ---- enable and disable -----------------------------------------------------------------

void MapView::OnEnable() {
    // The background is widened to the view's width when it is narrower, and a wider one is left
    // alone.
    if (background) {
        const auto own = GetComponent<engine::ui::RectTransform>();
        const auto bg = background->rectTransform();
        if (own && bg && own->rect().width > bg->rect().width)
            bg->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal,
                                          own->rect().width);
    }
    // Undoes the lock that ContinueButtonClick puts on the button.
    if (continueButton) continueButton->SetInteractable(true);
    // Availability is sampled here once per enable, and the button's visibility follows that
    // sample.
    CanWatchAd = Screens::RewardedVideoLoaded();
    if (bulletRewardButton) bulletRewardButton->gameObject()->SetActive(CanWatchAd);
    Buttons(true);
    mapState = true;
    MissionBadge();
    BuildChapterMap();
    AchievementsBanner();
    if (const auto& luck = SnipersLuckManager::Instance()) luck->CheckOpen();
}

// The sprite reference is dropped before the unload call, because an asset still referenced by the
// background would not count as unused. BuildChapterMap loads the chapter's sprite again on the
// next enable.
void MapView::OnDisable() {
    Buttons(false);
    mapState = false;
    if (background) background->SetSprite({});
    engine::Resources::UnloadUnusedAssets();
    ClearChapterMap();
}

// One list serves both connecting and disconnecting, so the two sets cannot drift apart. A new
// button needs its line here and nowhere else.
void MapView::Buttons(bool add) {
    const auto bind = [this](void (MapView::*handler)()) {
        return engine::Bind<void()>(this, handler);
    };
    Screens::Wire(shopButton, bind(&MapView::ShopClicked), add);
    Screens::Wire(continueButton, bind(&MapView::ContinueButtonClick), add);
    Screens::Wire(dailyRewardButton, bind(&MapView::DailyRewardClicked), add);
    Screens::Wire(missionButton, bind(&MapView::MissionsClicked), add);
    Screens::Wire(bulletRewardButton, bind(&MapView::BulletRewardClicked), add);
    Screens::Wire(resourcesButton, bind(&MapView::ResourcesClicked), add);
    Screens::Wire(achievementButton, bind(&MapView::AchievementsClicked), add);
    Screens::Wire(mapOpenSettingsButton, bind(&MapView::SettingsClicked), add);
}

// ---- buttons ------------------------------------------------------------------------------

void MapView::ContinueButtonClick() {
    // Reached from the continue button and from the rewarded-video callback. The button stays
    // locked until the next OnEnable, which keeps a second tap from running the callback twice.
    if (continueCallback) continueCallback();
    if (continueButton) continueButton->SetInteractable(false);
    if (const auto& ui = UIManager::Instance();
        ui && ui->InGamePanel && !ui->InGamePanel->activeInHierarchy())
        ui->InGamePanel->SetActive(true);
}

void MapView::DailyRewardClicked() {
    DailyRewardViewModel::OpenPopup({});
}

void MapView::ShopClicked() {
    // Comes before the shop check, so the continue button is shown even when no shop opens.
    if (continueButton) continueButton->gameObject()->SetActive(true);
    // Without a shop the map stays where it is.
    const auto& ui = UIManager::Instance();
    if (!ui || !ViewModels::ShopViewModel::Registered()) return;
    ui->ShowShopPopup({});
    // Deactivation runs OnDisable, which unwires the buttons and destroys the chapter map.
    // OnEnable rebuilds those, but it does not call Initialize, so the trail page keeps its last
    // state.
    gameObject()->SetActive(false);
    mapState = true;  // the disable cleared it; the shop's close shows the map again
}

void MapView::BulletRewardClicked() {
    const auto& game = GameManager::Instance();
    if (!game) return;
    // The video can outlast the map, so the callback holds a reference it can test instead of a
    // bare `this`.
    auto self = engine::RefTo(this);
    game->ShowRewardedVideo(
        [self] {
            if (!self) return;
            self->CanWatchAd = false;
            // The flag is set before ContinueButtonClick, so that whatever the continue callback
            // starts already finds it. Without an initialised defeat model the flag is skipped,
            // and the level still continues.
            if (const auto& registry = Bindmere::Core::UIModule::Instance())
                if (const auto defeat = registry->Get<DefeatViewModel>();
                    defeat && defeat->Initialized())
                    defeat->Model().AdSuccess = true;
            self->ContinueButtonClick();
        },
        {}, "MapBulletReward");
}

void MapView::SettingsClicked() {
    if (const auto& ui = UIManager::Instance()) ui->MapSettingsPopupOpen({});
}

void MapView::MissionsClicked() {
    if (const auto& ui = UIManager::Instance()) ui->MissionPopupOpen({});
}

void MapView::AchievementsClicked() {
    // Child 0 is the badge that ShowBanner turns on. Tapping the button clears it even if the
    // achievements screen cannot open.
    if (achievementButton) SetChildActive(*achievementButton->gameObject(), 0, false);
    if (const auto achievements = AchievementViewModel::Registered();
        achievements && achievements->Initialized())
        achievements->Open({});
}

// ---- badges and banner ----------------------------------------------------------------------

void MapView::MissionBadge() {
    if (!missionNotificationObje) return;
    // Counts how many of the three counters have reached their goal, giving 0 to 3. A counter
    // beyond its goal still counts. With two ready the badge reads "2"; with none it is hidden and
    // its text is left as it was.
    int ready = 0;
    if (PlayerData::ArrowHeadShotCount() >= PlayerData::ArrowHeadShotCountMax()) ++ready;
    if (PlayerData::ArrowDeadCount() >= PlayerData::ArrowDeadMax()) ++ready;
    if (PlayerData::ArrowExplosionShotCount() >= PlayerData::ArrowExplosionShotMax()) ++ready;
    missionNotificationObje->SetActive(ready > 0);
    if (ready > 0)
        if (auto text = missionNotificationObje->GetComponentInChildren<engine::ui::Text>(true))
            text->SetText(std::to_string(ready));
}

void MapView::AchievementsBanner() {
    const auto& achievements = AchievementManager::Instance();
    const int unlocked = achievements ? achievements->GetAchievementUnlockedCount() : 0;
    // Nothing unlocked, or no manager: the badge is hidden and no banner routine starts.
    if (unlocked <= 0) {
        if (achievementButton) SetChildActive(*achievementButton->gameObject(), 0, false);
        return;
    }
    if (AchievementUnlockPanelText) {
        std::string text = unlocked == 1 ? LocalizationManager::Text("Achievement Unlocked")
                                         : LocalizationManager::Text("* Achievements Unlocked");
        // The plural text carries a '*' where the number goes, so 3 turns "* Achievements
        // Unlocked" into "3 Achievements Unlocked". A translation without the star is shown
        // unchanged.
        if (unlocked != 1)
            if (const auto star = text.find('*'); star != std::string::npos)
                text.replace(star, 1, std::to_string(unlocked));
        AchievementUnlockPanelText->SetText(text);
    }
    StartRoutine(ShowBanner());
}

// The waits use real time while the two tweens run on game time. After one second the badge
// appears and the panel stretches to full width in half a second; three seconds after that stretch
// began it folds back to zero width and is switched off. Only the x scale is animated; y and z
// keep their values.
engine::Routine MapView::ShowBanner() {
    co_await engine::WaitRealtime(1);
    if (achievementButton) SetChildActive(*achievementButton->gameObject(), 0, true);
    if (!AchievementUnlockPanel) co_return;
    auto& t = AchievementUnlockPanel->transform();
    AchievementUnlockPanel->gameObject()->SetActive(true);
    const auto scale = t.localScale();
    engine::TweenLocalScale(t, {1.0f, scale.y, scale.z}, 0.5f)->SetEase(engine::Ease::OutBounce);
    co_await engine::WaitRealtime(3);
    // The panel can be destroyed during the wait, so it is tested again before `t`, which refers
    // to its transform, is used.
    if (!AchievementUnlockPanel) co_return;
    // The completion callback runs after this routine has ended, so it holds its own reference to
    // the panel.
    auto panel = AchievementUnlockPanel;
    engine::TweenLocalScale(t, {0.0f, t.localScale().y, t.localScale().z}, 0.2f)
        ->OnComplete([panel] {
            if (panel) panel->gameObject()->SetActive(false);
        });
}

// ---- chapter map ----------------------------------------------------------------------------

void MapView::ClearChapterMap() {
    for (auto& pin : levelIndicators)
        if (pin) engine::Destroy(pin);
    for (auto& line : levelLines)
        if (line) engine::Destroy(line);
    levelIndicators.clear();
    levelLines.clear();
    // An empty reference makes Update return at once, and resetting the phase lets the next
    // current pin start its pulse at normal size.
    currentLevelIndicator = {};
    sinValue = 0.0f;
}

// Progress L is both the number of completed levels and the zero-based index of the next one, and
// the level list repeats every M levels. With M = 10 and L = 23, the pass starts at 20 and the
// current order is 4. If orders 3 to 5 share its background, the chapter holds levels 22, 23 and
// 24, their pins read 23, 24 and 25, and the current index is 1. Each early return leaves the map
// empty with an index of -1.
void MapView::BuildChapterMap() {
    ClearChapterMap();
    currentLevelIndexOnLevelIndicators = -1;
    const auto table = PerOrderTable(LevelEntries());
    if (table.empty() || !levelIndicatorTemplate) return;
    // M is the highest order, not the number of rows, so the cycle length is right even when
    // orders are missing. The check below protects the modulo operations that follow.
    const int M = table.rbegin()->first;
    if (M <= 0) return;
    const int L = PlayerData::LastPlayedLevel();
    const int passStart = L - L % M;
    const auto current = table.find(L % M + 1);
    // A gap in the orders at the current position means there is no chapter to show.
    if (current == table.end()) return;
    const int chapter = current->second.mapBackgroundIndex;
    if (background)
        background->SetSprite(engine::Resources::Load<engine::ui::Sprite>(
            foundation::Format("Map Backgrounds/MapBackground_{0}", chapter)));

    std::vector<int> chapterLevels;
    for (const auto& [order, entry] : table)
        if (entry.mapBackgroundIndex == chapter) chapterLevels.push_back(order - 1 + passStart);
    std::sort(chapterLevels.begin(), chapterLevels.end());
    const auto found = std::find(chapterLevels.begin(), chapterLevels.end(), L);
    currentLevelIndexOnLevelIndicators =
        found == chapterLevels.end() ? -1 : static_cast<int>(found - chapterLevels.begin());

    // Copies become siblings of the template, whose parent is the container that LayOutPins moves.
    // Each copy is activated explicitly, so the template itself may stay inactive.
    auto* parent = levelIndicatorTemplate->transform().parent();
    for (const int v : chapterLevels) {
        auto pin = engine::Instantiate(levelIndicatorTemplate, parent);
        pin->SetActive(true);
        levelIndicators.push_back(pin);
        if (auto number = Child(*pin, 5))
            if (auto text = number->GetComponent<engine::ui::Text>())
                text->SetText(std::to_string(v + 1));
        if (v == L) currentLevelIndicator = engine::RefTo(&pin->transform());
        pin->SetName("Level " + std::to_string(v));
        // Turns the level back into its order in the list: with M = 10, level 22 gives 22 % 10 + 1
        // = 3.
        const auto entry = table.find(v % M + 1);
        const LevelBossType boss =
            entry == table.end() ? LevelBossType::NoBoss : entry->second.bossType;
        // Children are picked by position: 0 and 1 form the ordinary pin, 2 marks a mini-boss, 3 a
        // boss, 4 a luck level and 5 holds the number. This switch turns children on but none off,
        // so a marker left active in the template would show on every pin. Reordering the
        // template's children means changing these indices.
        switch (boss) {
            case LevelBossType::Boss:
                SetChildActive(*pin, 3, true);
                break;
            case LevelBossType::MiniBoss:
                SetChildActive(*pin, 2, true);
                break;
            case LevelBossType::NoBoss: {
                if (auto circle = Child(*pin, 0))
                    if (auto image = circle->GetComponent<engine::ui::Image>())
                        image->SetColor(v < L ? kPassedPin : v == L ? kCurrentPin : kAheadPin);
                if (SnipersLuckManager::IsSnipersLuckLevel(v + 1)) {
                    SetChildActive(*pin, 4, true);
                } else {
                    SetChildActive(*pin, 0, true);
                    SetChildActive(*pin, 1, true);
                }
                break;
            }
        }
    }
    // Pins must be placed before the lines are drawn, because DrawLines reads their positions.
    LayOutPins();
    DrawLines();
    if (ChapterText)
        ChapterText->SetText(LocalizationManager::Text("CHAPTER") + " " +
                             std::to_string(ChapterNumber(LevelEntries())));
}

// Uses the pin template without testing it, relying on the check in BuildChapterMap. With a
// background 2000 high, both bars 200 high and offsets of 100, top and bottom each take 300. Five
// pins then get a step of (2000 - 600) / 4 = 350 and sit at 0 to 1400 inside a container raised by
// 300.
void MapView::LayOutPins() {
    const float H = background && background->rectTransform()
                        ? background->rectTransform()->rect().height
                        : 0.0f;
    // The fallback values for a missing bar replace the bar height and its offset together.
    const float bottom = BottomBar ? BottomBar->rect().height + indicatorsBottomOffset : 400.0f;
    const float top = TopBar ? TopBar->rect().height + indicatorsTopOffset : 600.0f;
    if (auto* container = levelIndicatorTemplate->transform().parent())
        PlaceAt(*container->gameObject(), {0.0f, bottom});
    const int P = static_cast<int>(levelIndicators.size());
    // A chapter of one pin has no spacing: its pin sits at the start of the line.
    const float step = P > 1 ? (H - (bottom + top)) / static_cast<float>(P - 1) : 0.0f;
    const auto& xs = LevelInticatorHorizontalPositions;
    for (int i = 0; i < P; ++i) {
        // Horizontal positions repeat when there are more pins than values: with three values, pin
        // 3 uses the first again. An empty list puts the pins in one column.
        const float x = xs.empty() ? 0.0f : xs[static_cast<std::size_t>(i) % xs.size()];
        PlaceAt(*levelIndicators[static_cast<std::size_t>(i)], {x, step * static_cast<float>(i)});
    }
}

void MapView::DrawLines() {
    if (!levelLineTemplate || levelIndicators.empty()) return;
    auto* parent = levelLineTemplate->transform().parent();
    // A line copy starts at `at`, is turned from pointing up to `direction`, and gets its length
    // through the slider value. The tint goes to the first child of the copy's second child; a
    // template without that nesting keeps its own colour.
    const auto line = [&](engine::Vector3 at, engine::Vector3 direction, float length,
                          const engine::Color& tint) {
        auto copy = engine::Instantiate(levelLineTemplate, parent);
        copy->SetActive(true);
        levelLines.push_back(copy);
        copy->transform().SetPosition(at);
        copy->transform().SetRotation(
            engine::Quaternion::FromToRotation(engine::Vector3::up(), direction));
        if (auto slider = copy->GetComponent<engine::ui::Slider>()) slider->SetValue(length);
        if (auto holder = Child(*copy, 1))
            if (auto fill = Child(*holder, 0))
                if (auto image = fill->GetComponent<engine::ui::Image>()) image->SetColor(tint);
    };
    for (std::size_t i = 0; i + 1 < levelIndicators.size(); ++i) {
        const auto from = levelIndicators[i]->transform().position();
        const auto d = levelIndicators[i + 1]->transform().position() - from;
        const float s = d.magnitude();
        // Two pins at practically the same spot give a zero direction instead of a division by
        // zero.
        const auto direction = s > 0.00001f ? d / s : engine::Vector3::zero();
        // Segment i joins pins i and i + 1, so it is passed when i is below the current index.
        // With the current pin at index 2, segments 0 and 1 are passed and segment 2 is still
        // ahead.
        line(from, direction, s,
             static_cast<int>(i) < currentLevelIndexOnLevelIndicators ? kPassedLine : kAheadLine);
    }
    // Two long end lines continue the path below the first pin and above the last, whatever the
    // progress. A chapter of one pin has just these two.
    line(levelIndicators.front()->transform().position(), engine::Vector3::down(), 2000.0f,
         kPassedLine);
    line(levelIndicators.back()->transform().position(), engine::Vector3::up(), 2000.0f,
         kAheadLine);
}

// A chapter begins wherever the background differs from that of the preceding order, and full
// passes through the list add all their chapters. Take M = 10, with orders 1 to 4 on one
// background and 5 to 10 on another: L = 23 has reached one chapter in this pass, giving 1 + 2 * 2
// = 5, and L = 24 gives 6. BuildChapterMap has already returned for an M of zero or less, so the
// divisions hold.
int MapView::ChapterNumber(const std::vector<MapLevelEntry>& entries) const {
    const auto table = PerOrderTable(entries);
    if (table.empty()) return 0;
    const int M = table.rbegin()->first;
    const int L = PlayerData::LastPlayedLevel();
    int total = 0;
    int reached = 0;
    int previous = -1;
    for (const auto& [order, entry] : table) {
        if (entry.mapBackgroundIndex == previous) continue;
        previous = entry.mapBackgroundIndex;
        ++total;
        if (order - 1 <= L % M) ++reached;
    }
    return reached + total * (L / M);
}

void MapView::Update() {
    if (!currentLevelIndicator) return;
    sinValue += engine::Time::deltaTime();
    // The constants multiply to about pi, so at speed 1 the pin pulses once a second. With a
    // multiplier of 1 its scale is 1 at the start, 2 after half a second and 1 again after a full
    // one. The absolute value keeps the scale from dropping below 1 for a positive multiplier.
    const float scale =
        std::fabs(std::sin(currentLevelIndicatorScaleSpeed * sinValue * 180.0f * 0.017453292f)) *
            currentLevelIndicatorScaleMultiplier +
        1.0f;
    currentLevelIndicator->SetLocalScale({scale, scale, scale});
}

// ---- trail page -----------------------------------------------------------------------------

float MapView::Scroll() const {
    return mapScrollRect ? mapScrollRect->verticalNormalizedPosition() : 0.0f;
}

void MapView::SetScroll(float value) {
    if (mapScrollRect) mapScrollRect->SetVerticalNormalizedPosition(value);
}

// Shows the page of N levels that contains L. With N = 10 and L = 23 the page factor is 2, the
// page covers levels 20 to 29 labelled 21 to 30, and slots 0 to 2 count as passed. Slots are
// looked up by keys 0 to N - 1, and a missing key is skipped.
void MapView::Initialize(int lastPlayedLevel, std::function<void()> onContinueClicked) {
    const int N = static_cast<int>(trailPoints.size());
    // Without slots there is no page to compute, and dividing by N would fail. The continue
    // callback is still stored, so the continue button works.
    if (N == 0) {
        continueCallback = std::move(onContinueClicked);
        return;
    }
    playedLevel = lastPlayedLevel;
    continueCallback = std::move(onContinueClicked);
    const int L = playedLevel;
    levelRangeFactor = L / N;
    minLevel = N * levelRangeFactor;
    maxLevel = N * (levelRangeFactor + 1);
    const auto& lootBoxes = LootBoxManager::Instance();
    const auto hasLootBox = [&](int level) { return lootBoxes && lootBoxes->HasLootBox(level); };
    for (int i = minLevel; i < maxLevel; ++i) {
        const PinTrail* slot = Slot(i % N);
        if (!slot) continue;
        SetHighlightState(*slot, false, false);
        // The slot of the level about to be played is not yet passed, which leaves its dashes
        // unlit for NextLevelAnimation.
        const bool passed = (i % N) < (L % N);
        if (slot->pinView) {
            slot->pinView->SetPinText(std::to_string(i + 1));
            slot->pinView->SetLootBoxLevel(hasLootBox(i + 1), i < L);
            slot->pinView->SetState(passed);
        }
        for (const auto& dash : slot->indicators)
            if (dash) dash->SetState(passed);
    }
    if (const PinTrail* target = Slot(playedLevel % N)) SetScroll(target->scroll);
    if (levelRangeFactor == 0) {
        if (L - 1 >= 1)
            if (const PinTrail* done = Slot(L - 1)) SetHighlightState(*done, true, false);
    } else {
        // From the second page on, this extra pin stands for the level just before the page: with
        // N = 10 and L = 23 it reads "20".
        auto& loop = loopBackPinTrail;
        if (loop.pinView) {
            loop.pinView->gameObject()->SetActive(true);
            loop.pinView->SetPinText(std::to_string(minLevel));
            loop.pinView->SetLootBoxLevel(hasLootBox(minLevel), minLevel < L);
            loop.pinView->SetState(true);
        }
        for (const auto& dash : loop.indicators)
            if (dash) {
                dash->gameObject()->SetActive(true);
                dash->SetState(true);
            }
        // The level completed last is on the loop-back pin when the page has just begun, as with L
        // = 20, and otherwise in the slot before the current one, as slot 2 for L = 23.
        if (L % N == 0)
            SetHighlightState(loop, true, false);
        else if (const PinTrail* done = Slot(L % N - 1))
            SetHighlightState(*done, true, false);
    }
    // A repeated call stops the earlier animation first, so two routines do not light dashes and
    // scale buttons at the same time.
    if (nextLevelRoutine_) StopRoutine(nextLevelRoutine_);
    nextLevelRoutine_ = StartRoutine(NextLevelAnimation());
}

void MapView::SetHighlightState(const PinTrail& slot, bool highlighted, bool animated) {
    const auto& highlight = slot.highlight;
    if (!highlight) return;
    auto& t = highlight->transform();
    // Switching on without animation, or while a tween already runs on the highlight, sets it to
    // full size at once instead of starting another grow tween.
    if (highlighted && (!animated || engine::Tweens::IsTweening(t))) {
        highlight->SetActive(true);
        t.SetLocalScale(engine::Vector3::one());
        return;
    }
    if (highlighted) {
        highlight->SetActive(true);
        // Grows to full size first, then swings between 1 and 1.2 without end, half a second each
        // way. The haptic fires once, when the growth ends. Callbacks hold their own reference and
        // test it, since the highlight may be destroyed in the meantime.
        engine::TweenLocalScale(t, engine::Vector3::one(), 0.25f)
            ->SetEase(engine::Ease::OutBack)
            .OnComplete([highlight] {
                if (!highlight) return;
                engine::TweenLocalScale(highlight->transform(), 1.2f, 0.5f)
                    ->SetEase(engine::Ease::InOutSine)
                    .SetLoops(-1, engine::LoopType::Yoyo);
                Managers::VibrationManager::Haptic(VibrationType::Rigid);
            });
        return;
    }
    // The object is deactivated after the shrink ends, because doing so earlier would hide the
    // animation.
    engine::TweenLocalScale(t, engine::Vector3::zero(), 0.25f)
        ->SetEase(engine::Ease::InBack)
        .OnComplete([highlight] {
            if (highlight) highlight->SetActive(false);
        });
}

// Hides the two buttons, lights the target's dashes one after another, highlights its pin and then
// brings the buttons back. The waits run in real time, so the sequence advances even when game
// time is stopped.
engine::Routine MapView::NextLevelAnimation() {
    if (continueButton) continueButton->gameObject()->SetActive(false);
    if (shopButton) shopButton->gameObject()->SetActive(false);
    co_await engine::WaitRealtime(0.5);
    const int N = static_cast<int>(trailPoints.size());
    if (N == 0) co_return;
    const PinTrail* target = Slot(playedLevel % N);
    if (!target) co_return;
    // The slot is copied because the routine suspends between steps, and a pointer into
    // `trailPoints` could go stale if the dictionary changed meanwhile.
    const PinTrail slot = *target;
    // On the first level of a later page, the step starts from the loop-back pin, so that pin's
    // highlight is taken away.
    if (levelRangeFactor > 0 && playedLevel % N == 0)
        SetHighlightState(loopBackPinTrail, false, true);
    const std::size_t dashes = slot.indicators.size();
    // The dashes share one second: four dashes wait 0.25 seconds each. A slot without dashes gets
    // zero, which avoids the division.
    const double stepDelay = dashes > 0 ? 1.0 / static_cast<double>(dashes) : 0.0;
    for (const auto& dash : slot.indicators) {
        if (dash) dash->SetState(true);
        Managers::VibrationManager::Haptic(VibrationType::Soft);
        co_await engine::WaitRealtime(stepDelay);
    }
    SetHighlightState(slot, true, true);
    ScaleIn(shopButton);
    ScaleIn(continueButton);
}

void MapView::ScaleIn(const engine::Ref<engine::ui::Button>& button) {
    if (!button) return;
    button->gameObject()->SetActive(true);
    auto& t = button->transform();
    t.SetLocalScale(engine::Vector3::zero());
    // Registered for both completion and kill, so a tween cut short still leaves the button at
    // full size rather than partly scaled. The reference is captured by value because the callback
    // outlives this call.
    auto settle = [button] {
        if (button) button->transform().SetLocalScale(engine::Vector3::one());
    };
    // Ignores the time scale, so the buttons also appear while game time is stopped.
    engine::TweenLocalScale(t, engine::Vector3::one(), 0.2f)
        ->SetEase(engine::Ease::OutBack)
        .SetIgnoreTimeScale()
        .OnComplete(settle)
        .OnKill(settle);
}

// Lists the scene-data fields. Run-time state is left out, since OnEnable and Initialize set it up
// again.
void MapView::Describe(engine::Describer& d) {
    d.Field("background", background)
        .Field("levelIndicatorTemplate", levelIndicatorTemplate)
        .Field("levelLineTemplate", levelLineTemplate)
        .Field("TopBar", TopBar)
        .Field("BottomBar", BottomBar)
        .Field("indicatorsBottomOffset", indicatorsBottomOffset)
        .Field("indicatorsTopOffset", indicatorsTopOffset)
        .Field("currentLevelIndicatorScaleSpeed", currentLevelIndicatorScaleSpeed)
        .Field("currentLevelIndicatorScaleMultiplier", currentLevelIndicatorScaleMultiplier)
        .Field("LevelInticatorHorizontalPositions", LevelInticatorHorizontalPositions)
        .Field("AchievementUnlockPanel", AchievementUnlockPanel)
        .Field("AchievementUnlockPanelText", AchievementUnlockPanelText)
        .Field("ChapterText", ChapterText)
        .Field("shopButton", shopButton)
        .Field("continueButton", continueButton)
        .Field("dailyRewardButton", dailyRewardButton)
        .Field("missionButton", missionButton)
        .Field("bulletRewardButton", bulletRewardButton)
        .Field("resourcesButton", resourcesButton)
        .Field("achievementButton", achievementButton)
        .Field("mapOpenSettingsButton", mapOpenSettingsButton)
        .Field("mapScrollRect", mapScrollRect)
        .Field("trailPoints", trailPoints)
        .Field("loopBackPinTrail", loopBackPinTrail)
        .Field("missionNotificationObje", missionNotificationObje)
        .Field("levels", levels);
}
