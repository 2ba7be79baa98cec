// Compiles the editable table sources into the packaged blobs at build time.
#include "tables/content/ContentCompiler.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: tablec SOURCE_DIR OUT_DIR\n";
        return 2;
    }
    if (const dm::tables::TableStatus status = dm::tables::ContentCompiler::CompileAll(argv[1], argv[2]);
        !status)
    {
        std::cerr << "tablec: " << status.error->Describe() << '\n';
        return 1;
    }
    return 0;
}
