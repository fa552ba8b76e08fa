#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Writes rate_corpus.inc: seeded answer triples (outside diameter 0.05-5 in, wire diameter
# 0.005-0.5 in, compressed length 0.05-10 in, each with 1 to 4 decimals) and the text that
# the given springrate printed for each: the spring constant as "%g" wrote it, or the
# floating-point error's word. The committed file was made with the x86-64 Linux build
# whose steps 7 and 9 ran on the x87 and whose powers came from glibc 2.36 (on a CPU with
# FMA), before the arithmetic became the program's own:
#   tests/data/make_rate_corpus.py path/to/springrate > tests/data/rate_corpus.inc
import random
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

SEED = 22
COUNT = 10000
RANGES = [(0.05, 5), (0.005, 0.5), (0.05, 10)]


def answer(rng, low, high):
    decimals = rng.randint(1, 4)
    scale = 10**decimals
    units = rng.randint(round(low * scale), round(high * scale))
    return "%d.%0*d" % (units // scale, decimals, units % scale)


def printed(program, triple):
    run = subprocess.run([program], input="\n".join(triple) + "\n", capture_output=True,
                         text=True)
    if run.returncode == 0:
        marker = "Spring constant = "
        line = run.stdout[run.stdout.index(marker) + len(marker):]
        return line[:line.index(" lb/in")]
    error = "springrate: floating-point error: "
    assert run.returncode == 1 and run.stderr.startswith(error), (triple, run.stderr)
    return "error: " + run.stderr.splitlines()[0][len(error):]


def main():
    rng = random.Random(SEED)
    triples = [[answer(rng, low, high) for low, high in RANGES] for _ in range(COUNT)]
    with ThreadPoolExecutor(16) as pool:
        texts = list(pool.map(lambda t: printed(sys.argv[1], t), triples))
    print("// SPDX-License-Identifier: MIT")
    print("// Made by tests/data/make_rate_corpus.py (seed %d): answers in inches, and the" % SEED)
    print("// text that the reference build printed for them.")
    for triple, text in zip(triples, texts):
        print('{"%s", "%s", "%s", "%s"},' % (triple[0], triple[1], triple[2], text))


main()
