/*
 * Hands the process arguments to the host and returns its exit code.
 */
#include "host/host_main.h"

int main(int argc, char **argv)
{
    return ondrixHostMain(argc, argv);
}
