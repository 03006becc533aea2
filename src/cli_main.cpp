// Entry point of gwconfig-cli: the commands of gwconfig without its window.
// It links the core alone, so a headless run loads no GUI library.

#include "cli/cli.h"

int main(int argc, char **argv)
{
    const gw::Variant variant = gw::Variant::lookup(GWCONFIG_VARIANT);
    const gw::cli::Invocation invocation = gw::cli::parseInvocation(gw::cli::argumentsAfterProgram(argc, argv),
                                                                    gw::cli::Program::commandsOnly());
    return gw::cli::runHeadless(variant, invocation, argc, argv);
}
