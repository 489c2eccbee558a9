// glimra32, the texturing viewer.
#include "corvane/glimra/GlimraMain.h"
#include "corvane/platform/Process.h"
#include "corvane/platform/TwipsLayout.h"

#include <QApplication>

#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    corvane::platform::fitTextsToTheirRoom();
    const std::string line = corvane::platform::commandLine(argc, argv);
    return corvane::glimra::RunGlimra(line);
}
