#pragma once
// The per-element pictures taken from the user's game installation, built once per
// installation into its cache folder: power-ups, video clips and wall clips from the first frame
// of their clip, weapons from their cockpit picture (else their clip's or blob's bitmap), each as
// the element's 32 and 16 pixel bitmap number. Elements the installation cannot picture
// (models, robots and reactors, the generated demo without a PIG file, a damaged file) get no
// file, so the explorer shows their plain stand-in.
#include <filesystem>
#include <string>

namespace corvane::rasq::ui {

// The marker that says the folder has been built for its installation.
inline constexpr const char* PictureCacheMarker = "built";

// Builds the cache when its marker is missing; returns the number of pictures written (0 when it
// was built before or the installation gives none). descDir: the game directory (Windows path,
// ending in a separator); dataDir: the editor's data folder (ham.fmt, ham.lst, ham.dsc).
int buildPictureCache(const std::filesystem::path& cacheDir, const std::string& descDir,
                      const std::string& dataDir);

} // namespace corvane::rasq::ui
