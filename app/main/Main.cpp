#include "core/storage/BackgroundFileWriter.h"

#include "app/cli/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#ifdef DM_COVERAGE
extern "C" void __gcov_dump();
#endif

int main(int argc, char** argv)
{
    dm::app::SetProcessEndsAfterCommand();
    const int code = dm::app::RunCommandLine(argc, argv, std::cout, std::cerr);
    if (dm::app::QuickExitRequested())
    {
        // Files the command left to the background writer (a match's record) are on disk before the
        // process ends: the quick exit skips the writer's own join.
        dm::core::BackgroundFileWriter::FlushShared();
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
#ifdef DM_COVERAGE
        // The quick exit skips the handlers that write the coverage counts.
        __gcov_dump();
#endif
        std::_Exit(code);
    }
    return code;
}
