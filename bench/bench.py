#!/usr/bin/env python3
"""Times tarnwick -m against an awk program that writes the same bytes, and
cat as the floor, on generated file lists of 10^3 to 10^6 names.

Usage: bench/bench.py [path/to/tarnwick] [--runs N] [--awk mawk]
Each size's runs are interleaved (tarnwick, awk, cat, tarnwick, ...), timed
with standard output on /dev/null; one more run of each writes to a file,
whose bytes are checked. Peak memory is tarnwick's maximum resident set, as
/usr/bin/time (Debian: time) reports it for a run of its own: a child forked
from this script would count the script's memory too.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

AWK_PROGRAM = r'''
BEGIN { RS = "[ \t\r\n\v\f]+" }
NF { if (n++) printf "-+%s &\r\n", prev; prev = $0 }
END { if (n) printf "-+%s &\r\n,,\r\n", prev }
'''


def run(command, out_path, cwd):
    """Runs a command with standard output to out_path; returns its seconds."""
    with open(out_path, "wb") as out:
        start = time.perf_counter()
        status = subprocess.call(command, stdout=out, stdin=subprocess.DEVNULL, cwd=cwd)
        seconds = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{command[0]} failed with status {status}")
    return seconds


def peak_kib(command, cwd):
    """tarnwick's maximum resident set in KiB, or None without /usr/bin/time."""
    if not os.path.exists("/usr/bin/time"):
        return None
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, cwd=cwd, check=True)
    return int(result.stderr.split()[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tarnwick", nargs="?", default="build/tarnwick")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--awk", default="mawk")
    args = parser.parse_args()
    tarnwick = os.path.abspath(args.tarnwick)

    rows = []
    with tempfile.TemporaryDirectory() as folder:
        awk_file = os.path.join(folder, "response.awk")
        with open(awk_file, "w") as f:
            f.write(AWK_PROGRAM)
        for exponent in range(3, 7):
            count = 10 ** exponent
            names = [b"module%06d.obj" % i for i in range(count)]
            list_path = os.path.join(folder, "objs.lst")
            with open(list_path, "wb") as f:
                f.write(b"".join(n + b"\r\n" for n in names))
            expected = b"".join(b"-+" + n + b" &\r\n" for n in names) + b",,\r\n"
            del names
            list_size = os.path.getsize(list_path)
            tools = {
                "tarnwick": [tarnwick, "-m", "objs.lst"],
                "awk": [args.awk, "-f", awk_file, "objs.lst"],
                "cat": ["cat", "objs.lst"],
            }
            for name, command in tools.items():
                out = os.path.join(folder, name + ".out")
                run(command, out, folder)
                with open(out, "rb") as f:
                    got = f.read()
                os.remove(out)
                if name != "cat" and got != expected:
                    sys.exit(f"{name}: wrong output at {count} names")
            del expected, got
            times = {name: [] for name in tools}
            for _ in range(args.runs):
                for name, command in tools.items():
                    times[name].append(run(command, os.devnull, folder))
            peak = peak_kib(tools["tarnwick"], folder)
            medians = {name: statistics.median(t) for name, t in times.items()}
            rows.append((count, list_size, medians, peak))

    print(f"| names | list | tarnwick | {args.awk} | cat | {args.awk} / tarnwick | tarnwick / cat "
          "| tarnwick per name | tarnwick peak memory | limit (2 x list + 2 MB) |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for count, size, m, peak in rows:
        limit = 2 * size + 2 * 1024 * 1024
        memory = "n/a" if peak is None else f"{peak / 1024:.1f} MiB"
        print(f"| {count:,} | {size / 1e6:.3f} MB | {m['tarnwick'] * 1e3:.2f} ms | {m['awk'] * 1e3:.2f} ms "
              f"| {m['cat'] * 1e3:.2f} ms | {m['awk'] / m['tarnwick']:.1f} | {m['tarnwick'] / m['cat']:.1f} "
              f"| {m['tarnwick'] / count * 1e9:.1f} ns | {memory} | {limit / 2**20:.1f} MiB |")
    # Growth: what each further name costs between two sizes; a linear
    # program keeps this about the same while start-up fades out.
    marginal = [
        (rows[i + 1][2]["tarnwick"] - rows[i][2]["tarnwick"]) / (rows[i + 1][0] - rows[i][0]) * 1e9
        for i in range(len(rows) - 1)
    ]
    print("\ntarnwick's cost of each further name, between consecutive sizes: "
          + ", ".join(f"{c:.1f} ns" for c in marginal))


if __name__ == "__main__":
    main()
