// glimra32, the texturing viewer.
#include "corvane/glimra/GlimraMain.h"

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
    return corvane::glimra::RunGlimra(line);
}
