#!/usr/bin/env python3
"""The peer figure of the GSD benchmark: the Python DP master's GSD parser
(pyprofibus) and ours over the same corpus files, as interleaved pairs in
one run: a pass of the peer's parser over every file, then a pass of ours
(bench/gsd_corpus_pass, kept running so that no process start is timed),
again and again. Prints the median pass of each and the median of the
per-pair ratios (peer over ours).

  peer_gsd_parse.py CORPUS_DIR GSD_CORPUS_PASS [PAIRS]

Exits 3, saying so, where the pyprofibus package is not importable."""
import pathlib
import statistics
import subprocess
import sys
import time

try:
    from pyprofibus.gsd.interp import GsdInterp
except ImportError as e:
    print(f"peer_gsd_parse: the Python package pyprofibus is not importable here ({e})", file=sys.stderr)
    sys.exit(3)

root = pathlib.Path(sys.argv[1])
ours = sys.argv[2]
pairs = int(sys.argv[3]) if len(sys.argv) > 3 else 9
files = sorted(str(p) for p in root.rglob("*") if p.is_file() and p.suffix.lower()[:3] == ".gs"
               and len(p.suffix) == 4 and "expected" not in p.relative_to(root).parts)


def peer_pass():
    start = time.perf_counter()
    for f in files:
        try:
            GsdInterp.fromFile(f)
        except Exception:  # a file the peer refuses still costs its time
            pass
    return (time.perf_counter() - start) * 1000


with subprocess.Popen([ours, *files], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True) as server:
    def our_pass():
        server.stdin.write("pass\n")
        server.stdin.flush()
        return float(server.stdout.readline().split()[0])

    our_pass()  # both warm: files in the page cache, code loaded
    peer_pass()
    peer_ms, our_ms, ratios = [], [], []
    for _ in range(pairs):
        peer_ms.append(peer_pass())
        our_ms.append(our_pass())
        ratios.append(peer_ms[-1] / our_ms[-1])
    server.stdin.close()
print(f"files={len(files)} peer_ms={statistics.median(peer_ms):.2f} ours_ms={statistics.median(our_ms):.3f} "
      f"ratio={statistics.median(ratios):.1f}")
