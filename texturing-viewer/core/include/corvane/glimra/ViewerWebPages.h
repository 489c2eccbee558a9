#pragma once
// The pages of the Help > Internet menu: one address per item, of our choosing.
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

} // namespace corvane::glimra
