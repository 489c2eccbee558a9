// verlot32: the installation manager.
#include "corvane/platform/TwipsLayout.h"
#include "corvane/verlot/VerlotMain.h"

#include <QApplication>

// Creates the QApplication, which Qt widgets need first, then returns Main's result as exit code.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    corvane::platform::fitTextsToTheirRoom();
    corvane::verlot::VerlotState state;
    return corvane::verlot::Main(state);
}
