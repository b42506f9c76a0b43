#include "instructions/form8.h"
#include "toolkit/program.h"

int main(int argc, char *argv[])
{
    Program program(argc, argv);
    // The title of a message box given none, as both windows are captioned.
    Program::setApplicationDisplayName(QStringLiteral("Vestrane"));
    // The desktop entry's base name (vestrane.desktop), by which a desktop matches
    // the windows to their menu entry.
    Program::setDesktopFileName(QStringLiteral("vestrane"));
    (new Form8)->Show();
    return Program::exec();
}
