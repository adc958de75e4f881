#!/usr/bin/env python3
"""Side by side with less -S in an 80 x 25 pseudo-terminal, in one run.

Runs ../shared/tools/ptybench.py from the project (or --harness) on less, `selfshow view`
and the native executable in turn, round after round so that all three see
the same machine load, and prints the medians over every round as Markdown:
bytes and latency per key, time to the first full screen, peak resident
size and CPU per run. The native executable runs twice: with the default
wait for the rest of a key's bytes (which the quit key pays, since Esc
alone and a cut sequence look alike until it has passed), and with the
short wait ESCDELAY=5 that a local terminal can afford.

    make build && python3 bench/against-less.py --selfshow build/selfshow --rounds 7
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# The word is typed in capitals as the text has it: less searches with
# regard to case, we without, so both find it.
OURS = "PgDn*20 Down*20 Up*10 lit:f lit:QUETZAL Enter End Esc"
LESS = "PgDn*20 Down*20 Up*10 lit:/ lit:QUETZAL Enter End lit:q"
KINDS = [("PgDn", "PgDn"), ("Down", "Down"), ("Up", "Up"), ("search key", ("f", "/")),
         ("each letter", "text"), ("search Enter", "Enter"), ("End", "End"),
         ("quit", ("Esc", "q"))]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--selfshow", required=True)
    ap.add_argument("--harness", default=os.path.join(HERE, "..", "..", "shared", "tools", "ptybench.py"))
    ap.add_argument("--rounds", type=int, default=7)
    ap.add_argument("--runs", type=int, default=1, help="runs of each program per round")
    ap.add_argument("--work", default=None)
    args = ap.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="against-less-")
    os.makedirs(work, exist_ok=True)
    text, image, native = (os.path.join(work, n) for n in ("document.txt", "document.exe", "document"))
    subprocess.run([sys.executable, os.path.join(HERE, "make-document.py"), text, "--image", image], check=True)
    subprocess.run([args.selfshow, "build", text, "--target", "native", "-o", native], check=True)
    programs = [("less -S", LESS, ["less", "-S", text], []),
                ("selfshow view", OURS, [args.selfshow, "view", image], []),
                ("native", OURS, [native], []),
                ("native ESCDELAY=5", OURS, [native], ["--env", "ESCDELAY=5"])]
    samples = {name: [] for name, _, _, _ in programs}
    for round_ in range(args.rounds):
        for name, keys, argv, env in programs:
            out = os.path.join(work, "run.json")
            subprocess.run([sys.executable, args.harness, "--runs", str(args.runs), "--keys", keys, "--json", out]
                           + env + ["--"] + argv, check=True, stdout=subprocess.DEVNULL)
            with open(out) as f:
                samples[name] += json.load(f)["results"]
    names = [name for name, _, _, _ in programs]

    def per_key(name, kind, field):
        kinds = kind if isinstance(kind, tuple) else (kind,)
        return statistics.median(k[field] for r in samples[name] for k in r["keys"] if k["kind"] in kinds)

    print(f"{args.rounds} rounds x {args.runs} runs of each, interleaved; medians\n")
    print("| Key | " + " | ".join(f"{n} bytes" for n in names) + " | " + " | ".join(f"{n} ms" for n in names) + " |")
    print("|---" * (1 + 2 * len(names)) + "|")
    for label, kind in KINDS:
        b = [f"{per_key(n, kind, 'bytes'):,.0f}" for n in names]
        t = [f"{per_key(n, kind, 'latency_ms'):.2f}" for n in names]
        print(f"| {label} | " + " | ".join(b) + " | " + " | ".join(t) + " |")
    b = [f"{statistics.median(r['startup']['bytes'] for r in samples[n]):,.0f}" for n in names]
    t = [f"{statistics.median(r['startup']['latency_ms'] for r in samples[n]):.2f}" for n in names]
    print("| first full screen | " + " | ".join(b) + " | " + " | ".join(t) + " |")
    print()
    for n in names:
        rs = samples[n]
        print(f"- {n}: peak resident (VmHWM) {statistics.median(r['vmhwm_kb'] for r in rs):,.0f} KiB, "
              f"CPU per run {1000 * statistics.median(r['cpu_s'] for r in rs):.1f} ms, "
              f"whole-run bytes {statistics.median(sum(k['bytes'] for k in r['keys']) + r['startup']['bytes'] for r in rs):,.0f}")
    print(f"\nnative executable: {os.path.getsize(native):,} bytes; work files in {work}")


if __name__ == "__main__":
    main()
