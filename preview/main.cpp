// quib, the textured model preview that the editors embed.
#include "corvane/platform/Process.h"
#include "corvane/preview/QuibProgram.h"

#include <QApplication>

#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const std::string line = corvane::platform::commandLine(argc, argv);
    const std::string cache = (QCoreApplication::applicationDirPath() + "/cache").toStdString();
    return corvane::preview::runQuib(line, cache);
}
