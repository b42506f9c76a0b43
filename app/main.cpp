#include "instructions/form8.h"
#include "toolkit/program.h"

#include <algorithm>

int main(int argc, char *argv[])
{
    // The program reads no command line, and hands Qt only its name: Qt would take
    // its own options from the rest (-platform, -reverse, -qwindowtitle, ...).
    int programNameOnly = std::min(argc, 1);
    Program program(programNameOnly, argv);
    // The title of a message box given none, as both windows are captioned.
    Program::setApplicationDisplayName(QStringLiteral("Vestrane"));
    // The desktop entry's base name (vestrane.desktop), by which a desktop matches
    // the windows to their menu entry.
    Program::setDesktopFileName(QStringLiteral("vestrane"));
    (new Form8)->Show();
    return Program::exec();
}
