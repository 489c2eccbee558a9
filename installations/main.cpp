// verlot32: the installation manager.
#include "corvane/verlot/VerlotMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    corvane::verlot::VerlotState state;
    return corvane::verlot::Main(state);
}
