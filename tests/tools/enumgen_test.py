#!/usr/bin/env python3
"""The enumeration generator: a table of several enumerations in two namespaces becomes one header that
compiles with the values, names and comments the table gives; a table it cannot write is refused with
the file and line named and nothing written; an unchanged table leaves the header untouched.

usage: enumgen_test.py SOURCE_DIR"""

import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

GOOD = """# two namespaces, a negative value, a value comment
namespace A.B
name Kind
doc The kinds.
-1 None nothing yet
0 First
7 Last

name Other
1 One

namespace C
name Far
3 Three
"""

CHECK = """#include "Good.h"
static_assert(static_cast<int>(A::B::Kind::None) == -1);
static_assert(static_cast<int>(A::B::Kind::Last) == 7);
static_assert(static_cast<int>(A::B::Other::One) == 1);
static_assert(static_cast<int>(C::Far::Three) == 3);
int main() { return 0; }
"""

# (case, table, what the refusal names)
BAD = [
    ("values not rising", "namespace A\nname K\n2 Two\n1 One\n", "Bad.enum:4: values must rise strictly"),
    ("a name twice", "namespace A\nname K\n1 One\n2 One\n", "One is named twice"),
    ("an enumeration twice", "namespace A\nname K\n1 One\nname K\n2 Two\n", "K is declared twice"),
    ("a value before a name", "namespace A\n1 One\n", "a value before any 'name'"),
    ("a name before a namespace", "name K\n1 One\n", "'name' before any 'namespace'"),
    ("a doc after the values", "namespace A\nname K\n1 One\ndoc late\n", "'doc' belongs after 'name'"),
    ("an enumeration without values", "namespace A\nname K\nname L\n1 One\n", "at least one value"),
    ("too large", "namespace A\nname K\n4294967296 Big\n", "does not fit a 32-bit value"),
    ("not a value line", "namespace A\nname K\none 1\n", "expected 'namespace'"),
]


def run(generator, *args):
    return subprocess.run([sys.executable, str(generator), *map(str, args)], capture_output=True, text=True)


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    generator = Path(argv[1]) / "tools" / "enumgen" / "enumgen.py"
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        out = scratch / "out"
        (scratch / "Good.enum").write_text(GOOD)
        result = run(generator, "--plain", scratch / "Good.enum", out)
        header = out / "Good.h"
        if result.returncode != 0 or not header.exists():
            failures.append(f"good table refused: {result.stderr.strip()}")
        else:
            text = header.read_text()
            for line in ["/// The kinds.", "    None = -1,  ///< nothing yet", "}  // namespace A::B",
                         "namespace C"]:
                if line not in text:
                    failures.append(f"good table: the header lacks {line!r}")
            compiler = shutil.which(os.environ.get("CXX", "c++")) or shutil.which("c++")
            if compiler:
                (out / "check.cpp").write_text(CHECK)
                built = subprocess.run([compiler, "-std=c++20", "-Wall", "-Werror", "-fsyntax-only",
                                        str(out / "check.cpp")], capture_output=True, text=True)
                if built.returncode != 0:
                    failures.append(f"good table: the header does not compile:\n{built.stderr}")
            before = header.stat().st_mtime_ns
            os.utime(header, ns=(before - 10**9, before - 10**9))
            run(generator, "--plain", scratch / "Good.enum", out)
            if header.stat().st_mtime_ns != before - 10**9:
                failures.append("an unchanged table rewrote its header")
        named = run(generator, scratch / "Good.enum", scratch / "named")
        if named.returncode == 0 or "one goes with a name table" not in named.stderr:
            failures.append(f"a name table over three enumerations was not refused: {named.stderr.strip()}")
        for case, table, expected in BAD:
            bad_out = scratch / "bad"
            (scratch / "Bad.enum").write_text(table)
            result = run(generator, "--plain", scratch / "Bad.enum", bad_out)
            if result.returncode == 0 or expected not in result.stderr:
                failures.append(f"{case}: expected a refusal naming {expected!r}, got {result.stderr.strip()!r}")
            if (bad_out / "Bad.h").exists():
                failures.append(f"{case}: a header was written")
            shutil.rmtree(bad_out, ignore_errors=True)
    for failure in failures:
        print(failure)
    print(f"enumgen_test: {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
