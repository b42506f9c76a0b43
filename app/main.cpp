#include "instructions/form8.h"
#include "toolkit/program.h"

int main(int argc, char *argv[])
{
    Program program(argc, argv);
    (new Form8)->Show();
    return Program::exec();
}
