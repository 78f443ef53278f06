#pragma once
// The level map between two levels. It shows the player's progress twice:
//  - the trail page: N scene-placed pin slots on a vertical scroll view, one
//    page of N consecutive levels, with dashes between slots, loot-box marks
//    and an animated step to the level about to be played (a loop-back slot
//    stands for the last level of the previous page);
//  - the chapter map: one pin per level of the current chapter (the levels
//    sharing a map background), laid out evenly between the top and bottom
//    bars and joined by lines, with boss, mini-boss and luck markers, the
//    current pin pulsing, and the chapter number.
// Around them: the menu buttons (shop, continue, daily reward, missions,
// bullet reward, resources, achievements, settings) and two badges.
//
// The chapter map reads the level list through a per-order table (the first
// entry of each order), so path variants sharing an order neither shift the
// boss markers nor the chapter count; a chapter of one pin sits at the start
// of its line. The trail page and its animation are built by Initialize; the
// chapter map, badges and banner on every enable. Value animations run on
// game time unless marked real time. Main thread only.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/runtime/SerializableDictionary.h"
#include "foundation/screens/Elements.h"
#include "game/flow/level/LevelManager.h"

/// One trail pin: a passed/not-passed indicator with a number and markers.
class LevelPinView : public ::Views::OnOffIndicator {
public:
    [[nodiscard]] std::string PinText() const { return levelTextView ? levelTextView->text() : ""; }
    void SetPinText(const std::string& text) {
        if (levelTextView) levelTextView->SetText(text);
    }
    void SetLootBoxLevel(bool isLootBoxLevel, bool collected);
    void SetDifficultLevel();

    void OnDisable() override;
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Text> levelTextView;
    engine::Ref<engine::GameObject> lootBoxIndicator;
    engine::Ref<::Views::OnOffIndicator> lootBoxIcon;
    engine::Ref<engine::GameObject> difficultyIndicator;
};

/// What the map reads of one level-list entry.
struct MapLevelEntry {
    int order = 1;
    int mapBackgroundIndex = 0;
    LevelBossType bossType = LevelBossType::NoBoss;
    void Describe(engine::Describer& d) {
        d.Field("order", order)
            .Field("mapBackgroundIndex", mapBackgroundIndex)
            .Field("bossType", bossType);
    }
};

class MapView : public engine::Component {
public:
    /// One trail slot (a value: copied when passed).
    struct PinTrail {
        float scroll = 0.0f;
        engine::Ref<engine::GameObject> highlight;
        engine::Ref<LevelPinView> pinView;
        std::vector<engine::Ref<::Views::OnOffIndicator>> indicators;
        void Describe(engine::Describer& d);
    };

    // ---- flow ----
    /// Lays out the trail page for `lastPlayedLevel` completed levels and
    /// starts the next-level animation; `onContinueClicked` starts the next level.
    void Initialize(int lastPlayedLevel, std::function<void()> onContinueClicked);
    /// Runs the continue action, makes the continue button non-interactive
    /// and shows the in-level panel.
    void ContinueButtonClick();

    // ---- lifecycle ----
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    /// The level list as the map reads it: from the level manager when there
    /// is one, else `levels` (scene data and tests).
    [[nodiscard]] std::vector<MapLevelEntry> LevelEntries() const;

    // ---- scene data ----
    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::GameObject> levelIndicatorTemplate;
    engine::Ref<engine::GameObject> levelLineTemplate;
    engine::Ref<engine::ui::RectTransform> TopBar;
    engine::Ref<engine::ui::RectTransform> BottomBar;
    float indicatorsBottomOffset = 100.0f;
    float indicatorsTopOffset = 100.0f;
    float currentLevelIndicatorScaleSpeed = 1.0f;
    float currentLevelIndicatorScaleMultiplier = 1.0f;
    std::vector<float> LevelInticatorHorizontalPositions;
    engine::Ref<engine::ui::RectTransform> AchievementUnlockPanel;
    engine::Ref<engine::ui::Text> AchievementUnlockPanelText;
    engine::Ref<engine::ui::Text> ChapterText;
    engine::Ref<engine::ui::Button> shopButton;
    engine::Ref<engine::ui::Button> continueButton;
    engine::Ref<engine::ui::Button> dailyRewardButton;
    engine::Ref<engine::ui::Button> missionButton;
    engine::Ref<engine::ui::Button> bulletRewardButton;
    engine::Ref<engine::ui::Button> resourcesButton;
    engine::Ref<engine::ui::Button> achievementButton;
    engine::Ref<engine::ui::Button> mapOpenSettingsButton;
    engine::Ref<engine::ui::ScrollRect> mapScrollRect;
    foundation::SerializableDictionary<int, PinTrail> trailPoints;
    PinTrail loopBackPinTrail;
    engine::Ref<engine::GameObject> missionNotificationObje;
    /// Used without a level manager (scene data and tests).
    std::vector<MapLevelEntry> levels;

    // ---- run time ----
    bool CanWatchAd = false;
    std::vector<engine::Ref<engine::GameObject>> levelIndicators;
    std::vector<engine::Ref<engine::GameObject>> levelLines;
    int currentLevelIndexOnLevelIndicators = -1;
    engine::Ref<engine::Transform> currentLevelIndicator;
    float sinValue = 0.0f;
    std::function<void()> continueCallback;
    int playedLevel = 0;
    int levelRangeFactor = 0;
    int minLevel = 0;
    int maxLevel = 0;
    /// True while the map is enabled and while the shop it opened shows.
    bool mapState = false;

    /// The trail's vertical normalised position.
    [[nodiscard]] float Scroll() const;
    void SetScroll(float value);

private:
    // ---- chapter map ----
    void BuildChapterMap();
    void ClearChapterMap();
    void LayOutPins();
    void DrawLines();
    [[nodiscard]] int ChapterNumber(const std::vector<MapLevelEntry>& table) const;

    // ---- trail page ----
    void SetHighlightState(const PinTrail& slot, bool highlighted, bool animated);
    engine::Routine NextLevelAnimation();
    [[nodiscard]] const PinTrail* Slot(int key) const { return trailPoints.Find(key); }

    // ---- badges, banner, buttons ----
    void MissionBadge();
    void AchievementsBanner();
    engine::Routine ShowBanner();
    void Buttons(bool add);
    void ShopClicked();
    void BulletRewardClicked();
    void AchievementsClicked();
    void MissionsClicked();
    void ResourcesClicked() {}
    void SettingsClicked();
    /// Opens the daily-reward popup over the map.
    void DailyRewardClicked();
    static void ScaleIn(const engine::Ref<engine::ui::Button>& button);

    engine::RoutineHandle nextLevelRoutine_;
};
