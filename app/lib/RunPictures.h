#pragma once
// Pictures of a run (`scopeline --pictures DIR`): PNG frames of the camera's
// view and the UI on top, taken at the moments a person would want to see:
// each level start, each camera change (the first view at each cover, the
// scope, the death camera), each kill, each screen that opens, and one a
// second of game time. A moment is noted when it happens and drawn once at
// the end of that frame (one picture for every moment of the frame). At the
// end of the run a contact sheet shows every picture but the once-a-second
// ones, small, each with its game time and moments.
// Files: "NNNNN-TTTT.TTs-<moments>.png" in order, and "contact-sheet.png".
// Taking pictures reads the scene and changes nothing in it, so the run and
// its log stay what they are without pictures, and two runs write the same
// bytes. Nothing is drawn when no pictures are asked for. Main thread only.

#include <filesystem>
#include <string>

#include "engine/core/LoadHooks.h"

namespace app {

/// Width of a picture in pixels; the height follows the screen's aspect.
inline constexpr int kPictureWidth = 360;
/// Pictures shrink by this factor on the contact sheet.
inline constexpr int kSheetShrink = 3;
inline constexpr const char* kContactSheetName = "contact-sheet.png";

/// Creates `dir` when missing and removes the pictures an earlier run left
/// there (files named as this run names its own); empty when it can take
/// the pictures, else one line naming the folder and the reason.
[[nodiscard]] std::string PreparePicturesFolder(const std::filesystem::path& dir);

/// Adds the hooks that take the pictures into `dir`.
void InstallRunPictures(engine::LoadHooks& hooks, const std::filesystem::path& dir);

/// Writes the contact sheet of the pictures taken; called while the engine
/// still runs, at the end of the run. Returns the number of pictures.
int FinishRunPictures();

}  // namespace app
