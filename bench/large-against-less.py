#!/usr/bin/env python3
"""A document past one segment: some 16 MB of text in 290,000 lines.

Times `selfshow build` for each target that carries it (wall clock and peak
resident size, from /usr/bin/time), then runs the native executable and
`less FILE` side by side in an 80 x 25 pseudo-terminal through
../shared/tools/ptybench.py (or --harness), round after round so that both
see the same machine load: start-up to the first full screen, End, Home, a
search that finds the last line, peak resident size. Medians as Markdown.

    make build && python3 bench/large-against-less.py --selfshow build/selfshow --rounds 5
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
LINES = 290000
# The word is typed in capitals as the text has it: less searches with
# regard to case, we without, so both find it in the last line only.
OURS = "End Home lit:f lit:QUETZAL Enter Esc"
LESS = "End Home lit:/ lit:QUETZAL Enter lit:q"
KINDS = [("End", "End"), ("Home", "Home"), ("search Enter (finds the last line)", "Enter")]
TARGETS = [("native", ""), ("windows", ".exe"), ("html", ".html"), ("dos", ".EXE")]


def timed(argv):
    """Wall seconds and peak resident KiB of a command, or None when it fails."""
    out = subprocess.run(["/usr/bin/time", "-f", "%e %M"] + argv, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    if out.returncode != 0:
        return None
    seconds, kib = out.stderr.strip().splitlines()[-1].split()
    return float(seconds), int(kib)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--selfshow", required=True)
    ap.add_argument("--harness", default=os.path.join(HERE, "..", "..", "shared", "tools", "ptybench.py"))
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--work", default=None)
    args = ap.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="large-against-less-")
    os.makedirs(work, exist_ok=True)
    text = os.path.join(work, "large.txt")
    subprocess.run([sys.executable, os.path.join(HERE, "make-document.py"), "--lines", str(LINES), text], check=True)
    size = os.path.getsize(text)
    print(f"{size:,} bytes of text (LF line ends), {LINES:,} lines\n")

    print("| `build --target` | wall s | peak resident MiB | file bytes |")
    print("|---|---|---|---|")
    for target, extension in TARGETS:
        out = os.path.join(work, "large-" + target + extension)
        got = timed([args.selfshow, "build", text, "--target", target, "-o", out])
        if got is None:
            print(f"| {target} | refused | | |")
            continue
        print(f"| {target} | {got[0]:.2f} | {got[1] / 1024:.0f} | {os.path.getsize(out):,} |")
    native = os.path.join(work, "large-native")

    programs = [("less", LESS, ["less", text]), ("native", OURS, [native])]
    samples = {name: [] for name, _, _ in programs}
    for _ in range(args.rounds):
        for name, keys, argv in programs:
            out = os.path.join(work, "run.json")
            subprocess.run([sys.executable, args.harness, "--runs", "1", "--keys", keys, "--json", out, "--"] + argv,
                           check=True, stdout=subprocess.DEVNULL)
            with open(out) as f:
                samples[name] += json.load(f)["results"]
    names = [name for name, _, _ in programs]

    def per_key(name, kind):
        return statistics.median(k["latency_ms"] for r in samples[name] for k in r["keys"] if k["kind"] == kind)

    print(f"\n{args.rounds} rounds, interleaved; medians in ms\n")
    print("| | " + " | ".join(names) + " |")
    print("|---" * (1 + len(names)) + "|")
    startup = [f"{statistics.median(r['startup']['latency_ms'] for r in samples[n]):.2f}" for n in names]
    print("| start-up to the first full screen | " + " | ".join(startup) + " |")
    for label, kind in KINDS:
        print(f"| {label} | " + " | ".join(f"{per_key(n, kind):.2f}" for n in names) + " |")
    peak = [f"{statistics.median(r['vmhwm_kb'] for r in samples[n]) / 1024:.1f}" for n in names]
    print("| peak resident (VmHWM), MiB | " + " | ".join(peak) + " |")
    cpu = [f"{1000 * statistics.median(r['cpu_s'] for r in samples[n]):.1f}" for n in names]
    print("| CPU per run, ms | " + " | ".join(cpu) + " |")
    print(f"\nwork files in {work}")


if __name__ == "__main__":
    main()
