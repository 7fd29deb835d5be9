#!/usr/bin/env python3
"""Times tarnwick -m against a streaming floor program (bench/stream_floor.c:
it reads the list 1 MB at a time and writes 1.25 times each block, with no
computation, into a 1 MB pipe where the output is one, as cat would), on
each sink a user writes to, with the whole-read floor (bench/floor.c: the
whole list into fresh memory first), cat of the same list and awk writing
the same bytes as peers; and counts tarnwick's instructions a name with
callgrind.

Usage: bench/bench.py [path/to/tarnwick] [--runs N] [--awk mawk] [--sizes 4,6,7]

File lists of 10^N names, "moduleNNNNNNN.obj" with CR LF line ends, are
generated (and kept in the page cache by a first read). For each size and
sink, tarnwick and the streaming floor run in pairs, one after the other, N
times, with the whole-read floor and cat after each pair (awk fewer times
past 10^6 names, as it is slow); the table gives the medians and tarnwick /
streaming floor, and the spread of that ratio over the pairs (the lowest and
highest pair). The sinks:
  null  standard output on /dev/null
  file  a new file in the list's folder (truncated before each run)
  pipe  a pipe into `cat > /dev/null`
Every program's output is checked once on a file before it is timed. Peak
memory is tarnwick's maximum resident set, as /usr/bin/time (Debian: time)
reports it, against the list's size.

Then, at the largest size, the rows of other lists and input: 10^N names of
one letter ("a" CR LF) and 10^(N-2) names of 1,000 bytes, each to /dev/null
against the streaming floor; and the list through a pipe, `cat objs.lst | tarnwick -m
/dev/stdin > /dev/null` against `cat objs.lst | cat > /dev/null`, with
tarnwick's peak memory. Last, instructions a name at 10^6 names for each
block code a build was pinned to (the programs tarnwick-<pin> that the
tests build beside it, build/tests/ for build/tarnwick; --pinned names
others).
"""
import glob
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


def timed(command, sink, out_path, cwd):
    """Runs `command` (a list) into the sink; returns its seconds."""
    if sink == "pipe":
        start = time.perf_counter()
        producer = subprocess.Popen(command, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, cwd=cwd)
        consumer = subprocess.Popen(["cat"], stdin=producer.stdout, stdout=subprocess.DEVNULL)
        producer.stdout.close()
        status = producer.wait()
        consumer.wait()
        seconds = time.perf_counter() - start
    else:
        path = os.devnull if sink == "null" else out_path
        with open(path, "wb") as out:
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


def write_lines(path, line, count):
    """`count` copies of `line`; returns the response tarnwick -m must give."""
    with open(path, "wb") as f:
        for start in range(0, count, 100000):
            f.write(line * min(100000, count - start))
    name = line.rstrip(b"\r\n")
    return b"".join([b"-+" + name + b" &\r\n"]) * count + b",,\r\n"


def write_list(path, count):
    """The list of `count` names; returns the response tarnwick -m must give."""
    with open(path, "wb") as f:
        for start in range(0, count, 100000):
            f.write(b"".join(b"module%07d.obj\r\n" % i for i in range(start, min(count, start + 100000))))
    with open(path, "rb") as f:  # into the page cache
        while f.read(1 << 24):
            pass


def expected_ok(path, count):
    """Whether the file at `path` holds the response to the list of `count`."""
    with open(path, "rb") as f:
        for start in range(0, count, 100000):
            want = b"".join(b"-+module%07d.obj &\r\n" % i for i in range(start, min(count, start + 100000)))
            if f.read(len(want)) != want:
                return False
        return f.read() == b",,\r\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tarnwick", nargs="?", default="build/tarnwick")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--awk", default="mawk")
    parser.add_argument("--sizes", default="4,6,7", help="exponents of the name counts")
    parser.add_argument("--pinned", default=None, help="a glob of block-pinned programs (default: tests/tarnwick-*)")
    args = parser.parse_args()
    tarnwick = os.path.abspath(args.tarnwick)
    pinned = sorted(glob.glob(args.pinned or os.path.join(os.path.dirname(tarnwick), "tests", "tarnwick-*")))

    rows = []
    per_name = None
    pinned_counts = []
    with tempfile.TemporaryDirectory(dir=os.environ.get("BENCH_DIR")) as folder:
        here = os.path.dirname(os.path.abspath(__file__))
        floor, stream = os.path.join(folder, "floor"), os.path.join(folder, "stream_floor")
        for program, source in ((floor, "floor.c"), (stream, "stream_floor.c")):
            subprocess.run(["cc", "-O2", "-o", program, os.path.join(here, source)], check=True)
        awk_file = os.path.join(folder, "response.awk")
        with open(awk_file, "w") as f:
            f.write(AWK_PROGRAM)
        out_path = os.path.join(folder, "out.rsp")
        for exponent in (int(e) for e in args.sizes.split(",")):
            count = 10 ** exponent
            list_path = os.path.join(folder, "objs.lst")
            write_list(list_path, count)
            list_size = os.path.getsize(list_path)
            tools = {
                "tarnwick": [tarnwick, "-m", "objs.lst"],
                "stream": [stream, "objs.lst"],
                "floor": [floor, "objs.lst"],
                "cat": ["cat", "objs.lst"],
                "awk": [args.awk, "-f", awk_file, "objs.lst"],
            }
            for name in ("tarnwick", "awk"):
                timed(tools[name], "file", out_path, folder)
                if not expected_ok(out_path, count):
                    sys.exit(f"{name}: wrong output at {count} names")
            os.remove(out_path)
            for sink in ("null", "file", "pipe"):
                times = {name: [] for name in tools}
                awk_runs = args.runs if count <= 10 ** 6 else 3
                for run in range(args.runs):
                    for name in ("tarnwick", "stream", "floor", "cat") + (("awk",) if run < awk_runs else ()):
                        times[name].append(timed(tools[name], sink, out_path, folder))
                ratios = sorted(t / f for t, f in zip(times["tarnwick"], times["stream"]))
                medians = {name: statistics.median(t) for name, t in times.items()}
                rows.append((count, list_size, sink, medians, ratios))
            peak = peak_kib(tools["tarnwick"], folder)
            rows[-1] = rows[-1] + (peak,)
            if exponent == 6:
                per_name = instructions(tools["tarnwick"], folder, count)
                pinned_counts = [(p, instructions([p, "-m", "objs.lst"], folder, count)) for p in pinned]
                pinned_counts = [(p, c) for p, c in pinned_counts if c is not None]
        other_rows = other_lists(tarnwick, stream, folder, max(int(e) for e in args.sizes.split(",")), args.runs)

    print(f"| names | list | sink | tarnwick | streaming floor | tarnwick / streaming floor | pairs' range "
          f"| whole-read floor | cat | {args.awk} | peak memory |")
    print("|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    for row in rows:
        count, size, sink, m, ratios = row[:5]
        peak = row[5] if len(row) > 5 else None
        memory = "" if peak is None else f"{peak:,} KB"
        print(f"| {count:,} | {size / 1e6:.1f} MB | {sink} | {m['tarnwick'] * 1e3:.2f} ms | {m['stream'] * 1e3:.2f} ms "
              f"| {m['tarnwick'] / m['stream']:.2f}x | {ratios[0]:.2f}-{ratios[-1]:.2f} | {m['floor'] * 1e3:.2f} ms "
              f"| {m['cat'] * 1e3:.2f} ms | {m['awk'] * 1e3:.1f} ms | {memory} |")
    if per_name is not None:
        print(f"\ntarnwick -m at 10^6 names: {per_name:.1f} instructions a name (valgrind --tool=callgrind)")
    if other_rows:
        print("\n| list or input | tarnwick | against | that | ratio | pairs' range | peak memory |")
        print("|---|---:|---|---:|---:|---:|---:|")
        for what, against, t, b, ratios, memory in other_rows:
            print(f"| {what} | {t * 1e3:.2f} ms | {against} | {b * 1e3:.2f} ms | {t / b:.2f}x "
                  f"| {ratios[0]:.2f}-{ratios[-1]:.2f} | {memory} |")
    for program, count in pinned_counts:
        print(f"{os.path.basename(program)} -m at 10^6 names: {count:.1f} instructions a name")


def paired(a, b, sink, out_path, cwd, runs):
    """Runs a and b in turn `runs` times; their medians and a / b of each pair, sorted."""
    times_a, times_b = [], []
    for _ in range(runs):
        times_a.append(timed(a, sink, out_path, cwd))
        times_b.append(timed(b, sink, out_path, cwd))
    return statistics.median(times_a), statistics.median(times_b), sorted(x / y for x, y in zip(times_a, times_b))


def other_lists(tarnwick, stream, folder, exponent, runs):
    """The rows of the one-letter and 1,000-byte lists and of piped input."""
    rows = []
    out_path = os.path.join(folder, "out.rsp")
    for what, line, count in ((f"10^{exponent} names of one letter", b"a\r\n", 10 ** exponent),
                              (f"10^{exponent - 2} names of 1,000 bytes", b"n" * 1000 + b"\r\n", 10 ** (exponent - 2))):
        path = os.path.join(folder, "other.lst")
        want = write_lines(path, line, count)
        timed([tarnwick, "-m", "other.lst"], "file", out_path, folder)
        with open(out_path, "rb") as f:
            if f.read() != want:
                sys.exit(f"tarnwick: wrong output for {what}")
        t, b, ratios = paired([tarnwick, "-m", "other.lst"], [stream, "other.lst"], "null", out_path, folder, runs)
        rows.append((what + ", to /dev/null", "streaming floor", t, b, ratios, ""))
    # Piped input, from the list of 10^exponent names made last.
    size = os.path.getsize(os.path.join(folder, "objs.lst"))
    piped = ["sh", "-c", f"cat objs.lst | {tarnwick} -m /dev/stdin"]
    t, b, ratios = paired(piped, ["sh", "-c", "cat objs.lst | cat"], "null", out_path, folder, runs)
    # The largest process of the pipeline, which is tarnwick.
    peak = peak_kib(["sh", "-c", f"cat objs.lst | {tarnwick} -m /dev/stdin > /dev/null"], folder)
    memory = "" if peak is None else f"{peak:,} KB"
    rows.append((f"10^{exponent} names through a pipe: cat \\| tarnwick -m /dev/stdin", "cat \\| cat", t, b, ratios, memory))
    return rows


def instructions(command, cwd, count):
    """tarnwick's instructions a name, as callgrind counts them, or None."""
    try:
        result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + command,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, cwd=cwd, text=True)
    except FileNotFoundError:
        return None
    for line in result.stderr.splitlines():
        if "Collected :" in line:
            return int(line.split()[-1]) / count
    return None


if __name__ == "__main__":
    main()
