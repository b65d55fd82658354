/*
 * Passes the command line to runZetto and returns its exit code.
 */
#include "app/ZTApplication.h"

int main(int argc, char *argv[])
{
    return zt::runZetto(argc, argv);
}
