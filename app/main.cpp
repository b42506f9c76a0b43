#include "instructions/form8.h"
#include "toolkit/program.h"

int main(int argc, char *argv[])
{
    Program program(argc, argv);
    // The title of a message box given none, as both windows are captioned.
    Program::setApplicationDisplayName(QStringLiteral("Vestrane"));
    (new Form8)->Show();
    return Program::exec();
}
