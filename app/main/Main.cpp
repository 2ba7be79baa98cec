#include "app/cli/CommandLine.h"

#include <iostream>

int main(int argc, char** argv)
{
    return dm::app::RunCommandLine(argc, argv, std::cout, std::cerr);
}
