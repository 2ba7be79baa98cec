#include "app/cli/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    dm::app::SetProcessEndsAfterCommand();
    const int code = dm::app::RunCommandLine(argc, argv, std::cout, std::cerr);
    if (dm::app::QuickExitRequested())
    {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
