// quib, the textured model preview that the editors embed.
#include "corvane/preview/QuibProgram.h"

#include <QApplication>

#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program's own command line: its arguments joined by single blanks.
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    const std::string cache = (QCoreApplication::applicationDirPath() + "/cache").toStdString();
    return corvane::preview::runQuib(line, cache);
}
