#!/usr/bin/env python3
"""The peer figure of the GSD benchmark: the Python DP master's GSD parser
(pyprofibus) over the same 53 corpus files, as interleaved-free repeated
passes; prints the median milliseconds of one pass over the corpus."""
import pathlib
import statistics
import sys
import time

from pyprofibus.gsd.interp import GsdInterp

root = pathlib.Path(sys.argv[1])
files = sorted(p for p in root.rglob("*") if p.suffix.lower()[:3] == ".gs" and len(p.suffix) == 4
               and "expected" not in p.relative_to(root).parts)
passes = []
for _ in range(int(sys.argv[2]) if len(sys.argv) > 2 else 5):
    start = time.perf_counter()
    for f in files:
        try:
            GsdInterp.fromFile(str(f))
        except Exception:  # a file the peer refuses still costs its time
            pass
    passes.append((time.perf_counter() - start) * 1000)
print(f"files={len(files)} pass_ms={statistics.median(passes):.2f}")
