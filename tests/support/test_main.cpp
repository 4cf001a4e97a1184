/*
 * Hands the command line to the test registry, whose result becomes the exit code.
 */
#include "support/test_registry.h"

int main(int argc, char **argv)
{
    return TestRegistry::run(argc, argv);
}
