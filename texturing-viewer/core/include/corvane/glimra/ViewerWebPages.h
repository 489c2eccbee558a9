#pragma once
// The pages of the Help > Internet menu: one address per item, of our choosing; and the texts
// of the viewer's page of the About box.
#include <array>

namespace corvane::glimra {

struct WebPage
{
    const char* id;      // the menu item
    const char* caption; // its caption
    const char* address;
};

inline constexpr std::array<WebPage, 7> ViewerWebPages = {{
    {"mnuGlimraweb", "GLIMRA32 website", "https://corvane.example.org/glimra32/"},
    {"mnuKbart", "Knowledge Base Project", "https://kbart.example.org/"},
    {"mnuCorvane", "Corvane website", "https://corvane.example.org/"},
    {"mnuCvFAQ", "Corvane FAQ", "https://corvane.example.org/faq/"},
    {"mnubugfix", "Corvane - Known Bugs", "https://corvane.example.org/bugs/"},
    {"mnuOvnet", "The Corvane team", "https://corvane.example.org/team/"},
    {"mnuFanzor", "www.descent-fans.example.org", "https://www.descent-fans.example.org/"},
}};

struct RelatedTool
{
    const char* line;
    const char* address; // the tag of its "Go there NOW!" button
};

struct ViewerAboutTexts
{
    std::array<const char*, 7> credits;
    std::array<const char*, 7> imageCredits;
    std::array<RelatedTool, 3> tools;
    std::array<const char*, 4> thanks;
};

inline constexpr ViewerAboutTexts ViewerAbout = {
    {{"GLIMRA32 - the texturing viewer of Corvane",
      "Shows a model with its textures as the game draws them",
      "Texture coordinates of polygons and corners are set here",
      "and written back into the POL file in place.",
      "Model reading and the OpenGL view: the Corvane team",
      "Texture alignment tools: the Corvane team", "Built with Qt and OpenGL"}},
    {{"Toolbar and status pictures: drawn for Corvane",
      "Texture pictures: built from your own game installation",
      "Stand-in tiles: drawn by the viewer when no game is registered",
      "Axis indicator: drawn by the viewer", "Window icon: drawn for Corvane",
      "No picture is taken from another program",
      "The game's textures stay the property of their makers"}},
    {{{"TRELLON32: edits points, polygons, submodels", "https://corvane.example.org/trellon32/"},
      {"RASQED32: puts models into resource files", "https://corvane.example.org/rasqed32/"},
      {"QUIB: previews the model from the editors", "https://corvane.example.org/quib/"}}},
    {{"Everyone who textures robots", "The authors of the open-source Descent engine ports",
      "Those who wrote down the game's file formats", "Every tester who reported a fault"}},
};

} // namespace corvane::glimra
