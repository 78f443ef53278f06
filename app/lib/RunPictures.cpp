/*
 * Turns events of a running game into numbered PNG pictures and a closing contact sheet. Watch
 * subscribes to level, kill, screen and camera events, whose handlers put a name into a shared
 * Pictures through Note. TakeDue, a Render system, draws the scene once when names are waiting,
 * writes the file, keeps a small copy for the sheet and empties the list. The handlers, the system
 * and a registry static share that one object; FinishRunPictures finds it through the static, so
 * it has to run before the static registry is reset.
 */
#include "app/lib/RunPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <system_error>
#include <typeinfo>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"
#include "engine/render/PngFile.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/TextPainter.h"
#include "foundation/screens/ViewModel.h"
#include "game/combat/camera/CameraManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/player/hits/DamageManager.h"

namespace app {

namespace {

using Managers::CameraManager;

struct SheetEntry {
    engine::PngImage thumb;
    std::string label;
};

struct Pictures {
    std::filesystem::path dir;
    // Stays null until the first picture is due; TakeDue then makes it and keeps it for the run.
    std::unique_ptr<engine::Rasterizer> raster;
    std::vector<std::string> moments;  // noted in this frame, drawn at its end
    bool onSheet = false;              // a moment of this frame is more than the clock's
    int lastSecond = 0;
    // Counts pictures drawn, also ones whose file could not be written; it numbers the files from
    // 00001.
    int taken = 0;
    int kills = 0;
    std::vector<SheetEntry> sheet;
};

struct PicturesState {
    std::shared_ptr<Pictures> pictures;
};

/// Letters, digits and '-' only: moments become parts of file names.
std::string FileSafe(std::string text) {
    // The cast matters: isalnum is undefined for a negative char, which bytes beyond ASCII can be.
    // "Level 1_a" becomes "Level-1-a".
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '-';
    return text;
}

// Sets onSheet as well, which the clock's own moment must not do; that is why TakeDue adds its
// second to the list directly.
void Note(Pictures& p, std::string moment) {
    p.moments.push_back(FileSafe(std::move(moment)));
    p.onSheet = true;
}

std::string ScreenName(const std::type_info& type) {
    std::string name = engine::DynamicTypeName(type);
    const std::string suffix = "ViewModel";
    // The strict > keeps a type called just ViewModel from ending up with an empty name;
    // ShopViewModel gives Shop.
    if (name.size() > suffix.size() && name.ends_with(suffix))
        name.resize(name.size() - suffix.size());
    return name;
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : separator) + part;
    return out;
}

std::string SecondsText(double seconds, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, seconds);
    return text;
}

engine::PngImage ImageOf(const engine::Frame& frame) {
    const auto rgba = frame.rgba();
    return {frame.width(), frame.height(), {rgba.begin(), rgba.end()}};
}

/// The picture `factor` times smaller, each pixel the mean of its block.
engine::PngImage Shrunk(const engine::Frame& frame, int factor) {
    engine::PngImage out;
    // Integer division drops right columns and bottom rows that do not fill a block: 203 rows at
    // factor 3 give 67, and the last 2 are left out.
    out.width = frame.width() / factor;
    out.height = frame.height() / factor;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    const auto in = frame.rgba();
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += in[(static_cast<std::size_t>(y * factor + dy) * frame.width() +
                                   static_cast<std::size_t>(x * factor + dx)) *
                                      4 +
                                  static_cast<std::size_t>(c)];
                out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4 + c] =
                    static_cast<std::uint8_t>(sum / (factor * factor));
            }
    return out;
}

/// Draws the frame's moments, once, at the end of the frame.
void TakeDue(Pictures& p) {
    const double now = engine::Time::timeAsDouble();
    // A frame that jumps over several seconds gets one clock moment: from 3.9 to 6.1 only second-6
    // is added. As lastSecond starts at 0, second 0 gets none.
    if (const int second = static_cast<int>(std::floor(now)); second > p.lastSecond) {
        p.lastSecond = second;
        p.moments.push_back("second-" + std::to_string(second));
    }
    if (p.moments.empty()) return;
    if (!p.raster) {
        p.raster = std::make_unique<engine::Rasterizer>(
            kPictureWidth, engine::Rasterizer::HeightForWidth(kPictureWidth));
    }
    const engine::Frame& frame = p.raster->DrawScene();
    char number[16];
    std::snprintf(number, sizeof number, "%05d", ++p.taken);
    // With taken at 7, now at 12.5 and moments kill-1 and second-12 the name is
    // 00007-0012.50s-kill-1+second-12.png. The zero padding makes sorting by name follow the order
    // of taking.
    const std::string name = std::string(number) + "-" + SecondsText(now, "%07.2f") + "s-" +
                             Joined(p.moments, "+") + ".png";
    if (!engine::WritePng(p.dir / name, ImageOf(frame)))
        engine::LogError("Pictures: could not write " + (p.dir / name).string());
    // The thumb is kept even when the file could not be written. A frame with just a clock moment
    // stays off the sheet; one that also has a kill goes on it with both names.
    if (p.onSheet)
        p.sheet.push_back({Shrunk(frame, kSheetShrink),
                           SecondsText(now, "%.2f s") + "\n" + Joined(p.moments, "\n")});
    p.moments.clear();
    p.onSheet = false;
}

void Watch(const std::shared_ptr<Pictures>& pictures) {
    LevelManager::LevelLoaded() += [pictures] {
        // Without a manager or a current level the moment is still noted, as level-start-level.
        const auto& manager = LevelManager::Instance();
        const std::string level = manager && manager->CurrentLevel
                                      ? manager->CurrentLevel->gameObject()->name()
                                      : std::string("level");
        Note(*pictures, "level-start-" + level);
    };
    Controller::DamageManager::EnemyKilled() +=
        [pictures] { Note(*pictures, "kill-" + std::to_string(++pictures->kills)); };
    Bindmere::Core::ViewModelBase::Activated() +=
        engine::Delegate<void(Bindmere::Core::ViewModelBase&)>(
            [pictures](Bindmere::Core::ViewModelBase& screen) {
                // typeid looks at the object behind a reference to a polymorphic type, so the name
                // is that of the concrete screen and not ViewModelBase.
                const Bindmere::Core::ViewModelBase& opened = screen;
                Note(*pictures, "screen-" + ScreenName(typeid(opened)));
            });
    engine::SceneManager::sceneLoaded() += [pictures](engine::Scene& scene, engine::LoadSceneMode) {
        if (scene.name() != "Game") return;
        // The camera director is looked up once the Game scene is loaded, not at install time;
        // when there is none, that load adds no camera moments.
        const auto& director = CameraManager::Instance();
        if (!director) return;
        director->OnGameStateChangeAfter += engine::Delegate<void(CameraManager::GameState)>(
            [pictures](CameraManager::GameState state) {
                Note(*pictures, "camera-" + std::string(engine::EnumToString(state)));
            });
    };
}

// ---- the contact sheet ----

constexpr int kSheetColumns = 8;
constexpr int kGap = 6;
constexpr int kLabelHeight = 40;
constexpr int kTitleHeight = 28;
constexpr float kLabelSize = 10;

// Copies row by row without clipping, so the image must fit at left, top; WriteSheet sizes the
// sheet so that each cell does.
void Blit(const engine::PngImage& from, engine::Frame& to, int left, int top) {
    const auto rgba = to.mutableRgba();
    for (int y = 0; y < from.height; ++y)
        std::copy_n(&from.rgba[static_cast<std::size_t>(y) * from.width * 4], from.width * 4,
                    &rgba[(static_cast<std::size_t>(top + y) * to.width() + left) * 4]);
}

void Label(engine::TextPainter& painter, engine::Frame& sheet, const std::string& text, int left,
           int top, int width, float size) {
    engine::DrawUi item;
    item.kind = engine::DrawUi::Kind::Text;
    item.text = text;
    item.fontSize = size;
    item.color = engine::Color::white();
    const auto h = static_cast<float>(sheet.height());
    // Screen coordinates run up from the bottom; the sheet's screen is the sheet itself.
    item.corners = {engine::Vector2{static_cast<float>(left), h - static_cast<float>(top)},
                    engine::Vector2{static_cast<float>(left), h - static_cast<float>(top)},
                    engine::Vector2{static_cast<float>(left + width), h - static_cast<float>(top)},
                    engine::Vector2{static_cast<float>(left + width), h - static_cast<float>(top)}};
    painter.Draw(item, sheet, 1.0f);
}

void WriteSheet(const Pictures& p) {
    if (p.sheet.empty()) return;
    // All thumbs come from one rasterizer, so the first one's size serves for the grid.
    const int thumbW = p.sheet.front().thumb.width, thumbH = p.sheet.front().thumb.height;
    const int count = static_cast<int>(p.sheet.size());
    const int columns = std::min(kSheetColumns, count);
    // Rounds up: 10 pictures make 8 columns and (10 + 7) / 8 = 2 rows; 3 pictures make 3 columns
    // and 1 row. The early return keeps columns from being 0 here.
    const int rows = (count + columns - 1) / columns;
    const int cellW = thumbW + kGap, cellH = thumbH + kLabelHeight + kGap;
    engine::Frame sheet(kGap + columns * cellW, kTitleHeight + rows * cellH);
    // Makes one screen unit one sheet pixel, which Label's coordinates rely on, so it precedes the
    // labels.
    sheet.SetScreenSize({static_cast<float>(sheet.width()), static_cast<float>(sheet.height())});
    const std::uint8_t grey[4] = {32, 32, 32, 255};
    const auto rgba = sheet.mutableRgba();
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = grey[i % 4];
    engine::TextPainter painter;
    Label(painter, sheet,
          "Scopeline run: " + std::to_string(count) + " moments of " + std::to_string(p.taken) +
              " pictures",
          kGap, 6, sheet.width() - 2 * kGap, 14);
    for (int i = 0; i < count; ++i) {
        const int left = kGap + (i % columns) * cellW;
        const int top = kTitleHeight + (i / columns) * cellH;
        Blit(p.sheet[static_cast<std::size_t>(i)].thumb, sheet, left, top);
        Label(painter, sheet, p.sheet[static_cast<std::size_t>(i)].label, left, top + thumbH + 2,
              thumbW, kLabelSize);
    }
    if (!engine::WritePng(p.dir / kContactSheetName, ImageOf(sheet)))
        engine::LogError("Pictures: could not write the contact sheet in " + p.dir.string());
}

bool IsOurPicture(const std::filesystem::path& file) {
    // regex_match needs the whole name to fit: 00007-0012.50s-kill-1.png counts as ours,
    // 7-notes.png does not.
    static const std::regex ours(R"(\d{5}-.*\.png)");
    const std::string name = file.filename().string();
    return name == kContactSheetName || std::regex_match(name, ours);
}

}  // namespace

std::string PreparePicturesFolder(const std::filesystem::path& dir) {
    const std::string where = "the pictures folder '" + dir.string() + "'";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec))
        return where + " cannot be made: " + (ec ? ec.message() : "it is not a folder");
    // Just regular files with matching names go; folders and other files stay. A failed removal is
    // not reported.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && IsOurPicture(entry.path()))
            std::filesystem::remove(entry.path(), ec);
    // An existing folder may still refuse writes, so a file is really opened there, then removed.
    const auto probe = dir / ".scopeline-probe";
    if (std::FILE* f = std::fopen(probe.c_str(), "wb")) {
        std::fclose(f);
        std::filesystem::remove(probe, ec);
        return {};
    }
    return where + " cannot be written";
}

void InstallRunPictures(engine::LoadHooks& hooks, const std::filesystem::path& dir) {
    auto pictures = std::make_shared<Pictures>();
    pictures->dir = dir;
    engine::ResetOnce::Static<PicturesState>().pictures = pictures;
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "RunPictures", [pictures] {
        engine::LogInfo("Pictures: writing to " + pictures->dir.string());
        // Subscribing before the first scene means its load and first events are not missed.
        Watch(pictures);
        engine::Engine::Get().AddSystem(engine::SystemPhase::Render,
                                        [pictures] { TakeDue(*pictures); });
    });
}

int FinishRunPictures() {
    const auto& pictures = engine::ResetOnce::Static<PicturesState>().pictures;
    if (!pictures) return 0;
    // A run with clock pictures alone writes no sheet but still returns their number.
    WriteSheet(*pictures);
    return pictures->taken;
}

}  // namespace app
