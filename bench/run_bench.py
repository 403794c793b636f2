#!/usr/bin/env python3
"""The benchmark of vurnzem: its commands against `wc -l` and against peers
doing the same checks, its memory, how its cost grows with the file, its
hot paths (Google Benchmark) and its screens. Prints one table (Markdown,
ready for docs/performance.md) and writes it beside the data as results.md,
with every number in results.json.

    run_bench.py --build BUILD [--data DIR] [--size 1G] [--small 100M] [--large 4G] ...
    run_bench.py --tiny --build BUILD --data DIR     # the test's form: a few MB, one run

Every run of a command is also checked: the data generator lists the faulty
records it made, and verify, the peers, export and extract must each report
exactly those. A wrong answer ends the script with status 1; a slow one
never does: a goal missed is marked in the table, nothing more.
"""
import argparse
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import screen_bench  # noqa: E402

SEED = 1
# The Debian interpreter, which has Debian's pandas; the one on PATH may not.
PANDAS_PYTHON = "/usr/bin/python3"


def parse_size(text):
    m = re.fullmatch(r"\s*([0-9.]+)\s*([kKmMgG]?)[bB]?\s*", text)
    if not m:
        raise argparse.ArgumentTypeError(f"not a size: {text}")
    return int(float(m.group(1)) * {"": 1, "k": 1e3, "m": 1e6, "g": 1e9}[m.group(2).lower()])


def size_text(n):
    for unit, scale in (("GB", 1e9), ("MB", 1e6), ("kB", 1e3)):
        if n >= scale:
            v = n / scale
            return f"{v:.0f} {unit}" if abs(v - round(v)) < 0.05 else f"{v:.1f} {unit}"
    return f"{n} B"


def rate_text(bytes_per_s):
    if bytes_per_s >= 1e9:
        return f"{bytes_per_s / 1e9:.2f} GB/s"
    return f"{bytes_per_s / 1e6:.0f} MB/s" if bytes_per_s >= 1e7 else f"{bytes_per_s / 1e6:.1f} MB/s"


# --- running one command ---

class Run:
    def __init__(self, seconds, rss_kb, status, stdout, stderr):
        self.seconds, self.rss_kb, self.status = seconds, rss_kb, status
        self.stdout, self.stderr = stdout, stderr


LAUNCH = None  # bench_launch, set once the build is known


class Failure(Exception):
    """A command of the benchmark could not be run at all."""


def run_once(argv, out_path, err_path, env=None):
    """Runs argv through bench_launch with its output in files; the wall
    time, the peak resident memory and the exit status."""
    result = out_path + ".time" if out_path != os.devnull else err_path + ".time"
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        p = subprocess.run([LAUNCH, result] + argv, stdin=subprocess.DEVNULL, stdout=out, stderr=err, env=env)
    if p.returncode != 0:
        raise Failure(f"bench_launch could not run {argv[0]}")
    seconds, rss_kb, status = open(result).read().split()
    return Run(float(seconds), int(rss_kb), int(status), out_path, err_path)


# --- what each command must report ---

def read_faults(path):
    """{record: (reason, export, extract)} as the generator listed them."""
    faults = {}
    with open(path) as f:
        for line in f:
            record, reason, export, extract = line.split()
            faults[int(record)] = (reason, export, extract)
    return faults


def diff_text(expected, found):
    missing = sorted(set(expected) - set(found))[:5]
    extra = sorted(set(found) - set(expected))[:5]
    wrong = sorted(k for k in set(expected) & set(found) if expected[k] != found[k])[:5]
    parts = []
    if missing:
        parts.append(f"missed {missing}")
    if extra:
        parts.append(f"reported good records {extra}")
    if wrong:
        parts.append("wrong reason for " + ", ".join(f"{k} ({found[k]}, not {expected[k]})" for k in wrong))
    return "; ".join(parts)


VERIFY_REASON = [("bad field", "bad_fields"), ("wrong length", "wrong_length"),
                 ("record type not recognised", "record_type_not_recognised")]
LINE = re.compile(r"^.*?:(\d+): (.*)$")


def check_verify(run, data):
    found = {}
    with open(run.stdout, errors="replace") as f:
        for line in f:
            m = LINE.match(line.rstrip("\n"))
            if not m:
                continue
            for prefix, reason in VERIFY_REASON:
                if m.group(2).startswith(prefix):
                    found[int(m.group(1))] = reason
    expected = {r: reason for r, (reason, _, _) in data.faults.items()}
    if run.status != (1 if expected else 0):
        return f"exit status {run.status}"
    return diff_text(expected, found)


def check_peer(run, data):
    found = {}
    with open(run.stdout) as f:
        for line in f:
            record, reason = line.split()
            found[int(record)] = reason
    if run.status != 0:
        return f"exit status {run.status}: " + open(run.stderr, errors="replace").read()[-300:]
    return diff_text({r: reason for r, (reason, _, _) in data.faults.items()}, found)


def check_export(run, data):
    """With -o - the report is on standard error: the records left out (wrong
    length, RT unknown) and those written without a value."""
    found = {}
    with open(run.stderr, errors="replace") as f:
        for line in f:
            m = LINE.match(line.rstrip("\n"))
            if not m:
                continue
            what = m.group(2)
            if what in ("wrong length", "RT unknown"):
                found[int(m.group(1))] = "left_out"
            elif "written, a field without a value" in what:
                found[int(m.group(1))] = "written_bad"
            else:
                found[int(m.group(1))] = what
    expected = {r: e for r, (_, e, _) in data.faults.items() if e != "written"}
    if run.status not in (0, 1) or (run.status == 1) != bool(expected):
        return f"exit status {run.status}"
    return diff_text(expected, found)


def check_extract(run, data):
    """Each faulty record told on standard error: left out (length, type) or
    a number written as none; a blank field is an empty cell, and told of
    by verify alone when its acronym has a null value."""
    found = {}
    with open(run.stderr, errors="replace") as f:
        for line in f:
            m = LINE.match(line.rstrip("\n"))
            if not m:
                continue
            found[int(m.group(1))] = "left_out" if m.group(2).endswith("left out") else "as_none"
    expected = {r: e for r, (_, _, e) in data.faults.items() if e != "silent"}
    if run.status != (1 if expected else 0):
        return f"exit status {run.status}"
    if run.stdout != os.devnull:
        rows = count_lines(run.stdout) - 1  # the header row
        want = data.records - sum(1 for v in expected.values() if v == "left_out")
        if rows != want:
            return f"{rows} rows of CSV, not {want}"
    return diff_text(expected, found)


def cached_fraction(path):
    """How much of the file is in the page cache (fincore, of util-linux), or
    None when that cannot be told."""
    if not shutil.which("fincore"):
        return None
    r = subprocess.run(["fincore", "--bytes", "--noheadings", "--output", "RES,SIZE", path],
                       capture_output=True, text=True)
    try:
        res, size = (int(x) for x in r.stdout.split())
    except ValueError:
        return None
    return res / size if size else 1.0


def count_lines(path):
    n = 0
    with open(path, "rb") as f:
        while chunk := f.read(1 << 24):
            n += chunk.count(b"\n")
    return n


def check_wc(run, data):
    text = open(run.stdout).read().split()
    if run.status != 0 or not text or int(text[0]) != data.records:
        return f"counted {text[:1]} lines, not {data.records}"
    return ""


# --- the data ---

class Data:
    """One data file of the benchmark, made by the generator unless the same
    generator already made it at this size and seed."""

    def __init__(self, folder, size, generator):
        self.label = size_text(size)
        self.name = "BENCH-" + self.label.replace(" ", "")
        self.path = os.path.join(folder, self.name + ".ZEM")
        stamp = os.path.join(folder, self.name + ".stamp")
        want = f"{size} {SEED} {os.path.getmtime(generator)}"
        have = open(stamp).read().split("\n") if os.path.exists(stamp) and os.path.exists(self.path) else []
        if not have or have[0] != want:
            t = time.perf_counter()
            r = subprocess.run([generator, folder, str(size), "--seed", str(SEED), "--name", self.name],
                               check=True, stdout=subprocess.PIPE, text=True)
            records = re.search(r"(\d+) records", r.stdout).group(1)
            print(f"  generated {self.name}.ZEM in {time.perf_counter() - t:.1f} s", flush=True)
            with open(stamp, "w") as f:
                f.write(want + "\n" + records)
            have = [want, records]
        self.records = int(have[1])
        self.faults = read_faults(os.path.join(folder, self.name + ".faults"))
        self.bytes = os.path.getsize(self.path)


# --- the benchmark ---

class Bench:
    def __init__(self, args):
        self.args = args
        self.build = os.path.abspath(args.build)
        self.vurnzem = os.path.join(self.build, "vurnzem")
        self.generator = os.path.join(self.build, "bench", "bench_generate")
        self.micro = os.path.join(self.build, "bench", "bench_micro")
        self.folder = os.path.abspath(args.data or os.path.join(self.build, "bench-data"))
        os.makedirs(self.folder, exist_ok=True)
        self.scratch = os.path.join(self.folder, "out")
        os.makedirs(self.scratch, exist_ok=True)
        self.rows = []
        self.results = {}
        self.wrong = []
        self.notes = []
        self.threads = os.cpu_count() or 1
        self.help_cache = {}
        self.cache_seen = set()
        self.main_runs = {}

    # -- helpers --

    def supports(self, command, option):
        """Whether `vurnzem COMMAND --help` lists the option (--jobs is new)."""
        if (command, option) not in self.help_cache:
            r = subprocess.run([self.vurnzem, command, "--help"], capture_output=True, text=True)
            self.help_cache[(command, option)] = option in r.stdout
        return self.help_cache[(command, option)]

    def measure(self, key, argv, data, check, runs, warmup=True, env=None, stdout=None):
        """Runs a command `runs` times (after one warm-up run), checking each
        run's answer; the runs."""
        out = stdout or os.path.join(self.scratch, key + ".out")
        err = os.path.join(self.scratch, key + ".err")
        done = []
        for i in range((1 if warmup else 0) + runs):
            r = run_once(argv, out, err, env)
            problem = check(r, data) if check else ""
            if problem:
                self.wrong.append(f"{key} on {data.name}: {problem}")
                print(f"  WRONG {key}: {problem}", flush=True)
                return None
            if i >= (1 if warmup else 0):
                done.append(r)
            if i == 0 and warmup:
                self.note_cache(data)
        return done

    def note_cache(self, data):
        """Says so when a file is not all in the page cache after a warm-up:
        its times then include reading the disk."""
        if data.path in self.cache_seen:
            return
        self.cache_seen.add(data.path)
        part = cached_fraction(data.path)
        if part is not None and part < 0.98:
            self.notes.append(f"{os.path.basename(data.path)} was only {part:.0%} in the page cache after a warm-up "
                              "run: its times include reading the disk.")

    @staticmethod
    def median(runs):
        return statistics.median(r.seconds for r in runs)

    @staticmethod
    def peak(runs):
        return max(r.rss_kb for r in runs) / 1024

    def row(self, what, data, median="", throughput="", result="", goal="", mark="", rss=""):
        self.rows.append([what, data, median, throughput, result, goal, mark, rss])

    @staticmethod
    def mark(ok):
        return "ok" if ok else "MISSED"

    # -- the parts --

    def free_disk(self, sizes):
        need = sum(s for s in sizes if not os.path.exists(os.path.join(self.folder, "BENCH-" + size_text(s).replace(" ", "") + ".ZEM")))
        free = shutil.disk_usage(self.folder).free
        return free - need * 1.1 - 200e6

    def commands(self, data, jobs1):
        v = self.vurnzem
        export_jobs = ["--jobs", "1"] if self.supports("export", "--jobs") else []
        extract_jobs = ["--jobs", "1"] if self.supports("extract", "--jobs") else []
        dfn = os.path.join(self.folder, "BENCH.DFN")
        conv = os.path.join(self.folder, "CONV.DFN")
        cmap = os.path.join(self.folder, "CONV.MAP")
        return {
            "verify-1": [v, "verify", "-q"] + jobs1 + [dfn, data.path],
            "verify": [v, "verify", "-q", dfn, data.path],
            "export": [v, "export", "-q"] + export_jobs + [conv, "-o", "-", "--convert", dfn, "--map", cmap, data.path],
            "extract": [v, "extract", "-q"] + extract_jobs + [dfn, data.path],
        }

    def run_main(self, data):
        a = self.args
        jobs1 = ["--jobs", "1"] if self.supports("verify", "--jobs") else []
        if not jobs1:
            self.notes.append("`vurnzem verify` has no --jobs yet: the one-thread rows ran the plain command.")
        cmds = self.commands(data, jobs1)
        mb = data.bytes
        print(f"main size: {data.name}.ZEM, {data.label}, {data.records} records, {len(data.faults)} faulty", flush=True)

        wc = self.measure("wc", ["wc", "-l", data.path], data, check_wc, a.runs)
        if not wc:
            return
        t_wc = self.median(wc)
        self.results["wc"] = t_wc
        self.row("`wc -l` (the yardstick)", data.label, f"{t_wc:.3f} s", rate_text(mb / t_wc), "1 × wc",
                 rss=f"{self.peak(wc):.1f} MB")

        got = {}
        for key, label, goal in (("verify-1", "`verify --jobs 1`" if jobs1 else "`verify` (no --jobs yet)", 0.25),
                                 ("verify", f"`verify`, all cores ({self.threads})", 1.0)):
            runs = self.measure(key, cmds[key], data, check_verify, a.runs, stdout=None)
            if not runs:
                continue
            t = self.median(runs)
            got[key] = runs
            self.results[key] = {"seconds": t, "rss_mb": self.peak(runs)}
            ratio = t_wc / t
            self.row(label, data.label, f"{t:.3f} s", rate_text(mb / t), f"{ratio:.3f} × wc",
                     f"≥ {goal:g} × wc", self.mark(ratio >= goal), f"{self.peak(runs):.1f} MB")

        for key, label, goal in (("export", "`export --convert` (11 of 22 numeric fields converted), one thread", 0.10),
                                 ("extract", "`extract` to CSV, one thread", 0.10)):
            # The output goes nowhere (the engine is timed, not the disk);
            # the test's tiny run keeps the CSV and counts its rows.
            stdout = os.path.join(self.scratch, "extract.csv") if key == "extract" and a.tiny else os.devnull
            runs = self.measure(key, cmds[key], data, check_export if key == "export" else check_extract,
                                a.runs, stdout=stdout)
            if not runs:
                continue
            t = self.median(runs)
            got[key] = runs
            self.results[key] = {"seconds": t, "rss_mb": self.peak(runs)}
            ratio = t_wc / t
            self.row(label, data.label, f"{t:.3f} s", rate_text(mb / t), f"{ratio:.3f} × wc",
                     f"≥ {goal:g} × wc", self.mark(ratio >= goal), f"{self.peak(runs):.1f} MB")
        self.main_runs = got
        self.peers(data, got)

    def peers(self, data, got):
        a = self.args
        if a.peers == "none":
            self.notes.append("Peers left out (--peers none).")
            return
        dfn = os.path.join(self.folder, "BENCH.DFN")
        base = {k: self.median(v) for k, v in got.items() if k.startswith("verify")}
        if not base:
            return
        peers = []
        for awk in ("mawk", "gawk"):
            path = shutil.which(awk)
            if path:
                peers.append((awk, f"{awk} script, same checks", [path, "-f", os.path.join(HERE, "peers", "verify.awk"), dfn, data.path], 10))
            else:
                self.notes.append(f"{awk} is not installed: its row is left out.")
        has_pandas = os.path.exists(PANDAS_PYTHON) and subprocess.run(
            [PANDAS_PYTHON, "-c", "import pandas"], capture_output=True).returncode == 0
        if has_pandas:
            peers.append(("pandas", "pandas.read_fwf script, same checks",
                          [PANDAS_PYTHON, os.path.join(HERE, "peers", "pandas_verify.py"), dfn, data.path], 50))
        else:
            self.notes.append("pandas is not installed for /usr/bin/python3 (python3-pandas): its row is left out.")
        env = dict(os.environ, LC_ALL="C")
        for key, label, argv, goal in peers:
            print(f"  peer {key} ({a.peer_runs} run{'s' if a.peer_runs > 1 else ''})", flush=True)
            runs = self.measure(key, argv, data, check_peer, a.peer_runs, warmup=False, env=env)
            if not runs:
                continue
            t = self.median(runs)
            self.results[key] = {"seconds": t, "rss_mb": self.peak(runs)}
            one = t / base["verify-1"] if "verify-1" in base else None
            every = t / base["verify"] if "verify" in base else None
            result = []
            if one is not None:
                result.append(f"verify {one:.0f} × faster (1 thread)")
            if every is not None:
                result.append(f"{every:.0f} × (all cores)")
            judged = one if one is not None else every
            self.row(label, data.label, f"{t:.2f} s", rate_text(data.bytes / t), ", ".join(result),
                     f"verify ≥ {goal} × faster", self.mark(judged >= goal), f"{self.peak(runs):.1f} MB")

    def run_scaling(self, small, main, large, start):
        """Peak memory of every command at each size; time per byte of verify
        from the small file to the large one (or the main one without it),
        as measured and less the fixed cost of a run (the time on `start`, a
        file of a few records: the program's start, the definition read)."""
        a = self.args
        jobs1 = ["--jobs", "1"] if self.supports("verify", "--jobs") else []
        sizes = [d for d in (small, main, large) if d]
        rss = {k: {} for k in ("verify-1", "verify", "export", "extract")}
        per_byte = {"verify-1": {}, "verify": {}}
        checks = {"verify-1": check_verify, "verify": check_verify, "export": check_export, "extract": check_extract}
        for d in sizes:
            cmds = self.commands(d, jobs1)
            for key in rss:
                if d is main and key in self.main_runs:
                    runs = self.main_runs[key]
                else:
                    # The small file's runs are short and cheap: more of them.
                    n = (a.scale_runs * (5 if d is small else 1)) if key in per_byte else 1
                    stdout = os.devnull if key in ("export", "extract") else None
                    print(f"  {key} on {d.name} ({n} run{'s' if n > 1 else ''})", flush=True)
                    runs = self.measure(key + "-" + d.name, cmds[key], d, checks[key], n, warmup=key in per_byte,
                                        stdout=stdout)
                    if not runs:
                        continue
                rss[key][d.name] = self.peak(runs)
                if key in per_byte:
                    per_byte[key][d.name] = self.median(runs)
        fixed = {}
        for key in per_byte:
            runs = self.measure(key + "-start", self.commands(start, jobs1)[key], start, check_verify, a.runs)
            if runs:
                fixed[key] = self.median(runs)
        self.results["rss_mb"] = rss
        self.results["scaling_seconds"] = per_byte
        self.results["fixed_seconds"] = fixed
        names = [d.name for d in sizes]
        labels = {"verify-1": "`verify --jobs 1`" if jobs1 else "`verify`", "verify": "`verify`, all cores",
                  "export": "`export --convert`", "extract": "`extract`"}
        span = " / ".join(d.label for d in sizes)
        for key, by_size in rss.items():
            values = [by_size.get(n) for n in names]
            shown = " / ".join(f"{v:.1f}" if v is not None else "–" for v in values) + " MB"
            known = [v for v in values if v is not None]
            ok = bool(known) and max(known) < 64
            self.row(f"peak RSS, {labels[key]}", span, result=shown, goal="< 64 MB, constant",
                     mark=self.mark(ok) if known else "–")
        ends = [small, large or main]
        for key, by_size in per_byte.items():
            t = [by_size.get(d.name) for d in ends]
            if None in t or key not in fixed:
                continue
            raw = [t[i] / ends[i].bytes * 1e9 for i in range(2)]
            net = [(t[i] - fixed[key]) / ends[i].bytes * 1e9 for i in range(2)]
            growth, net_growth = raw[1] / raw[0] - 1, net[1] / net[0] - 1
            self.row(f"time per byte, {labels[key]}; less the fixed {fixed[key] * 1e3:.1f} ms of a run",
                     f"{ends[0].label} → {ends[1].label}",
                     result=f"{raw[0]:.2f} → {raw[1]:.2f} ns/B ({growth:+.0%}); {net[0]:.2f} → {net[1]:.2f} "
                     f"({net_growth:+.0%})", goal="grows ≤ 10 %", mark=self.mark(net_growth <= 0.10))
        if not large:
            self.notes.append("The large size was left out: the memory and cost-growth rows end at the main size.")

    def run_micro(self):
        a = self.args
        if not os.path.exists(self.micro):
            self.notes.append("Google Benchmark (libbenchmark-dev) was not found at build time: no micro benchmarks.")
            return None
        out = os.path.join(self.scratch, "micro.json")
        print(f"micro benchmarks (min time {a.micro_min_time} s)", flush=True)
        r = subprocess.run([self.micro, f"--benchmark_min_time={a.micro_min_time}", "--benchmark_format=console",
                            f"--benchmark_out={out}", "--benchmark_out_format=json"],
                           capture_output=True, text=True)
        if r.returncode != 0:
            self.wrong.append("bench_micro failed: " + r.stderr[-500:])
            return None
        report = json.load(open(out))
        self.results["micro"] = {b["name"]: {"ns": b["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]}
                                 for b in report["benchmarks"]}
        key = self.results["micro"].get("BM_TableLoopKey")
        if key:
            us = key["ns"] / 1e3
            self.row("a key in the table loop, handled and drawn (virtual console)", "40 definitions",
                     result=f"{us:.0f} µs", goal="< 1 ms", mark=self.mark(us < 1000))
        return r.stdout

    def run_screens(self):
        a = self.args
        library = os.path.join(self.folder, "BENCH.LIB")
        print(f"screens ({a.moves} cursor moves, {a.startups} start-ups)", flush=True)
        try:
            s = screen_bench.run(self.build, os.path.join(self.folder, "screens"), library, a.moves, a.startups)
        except (RuntimeError, OSError) as e:
            self.wrong.append(f"screens: {e}")
            return
        self.results["screens"] = s
        ratio = s["program_per_move"] / s["reference_per_move"]
        self.row("terminal output per cursor move, against plain ncurses changing the same cells",
                 f"{s['moves']} moves", result=f"{s['program_per_move']:.0f} B vs {s['reference_per_move']:.0f} B "
                 f"({ratio:.2f} ×)", goal="≤ 2 × ncurses", mark=self.mark(ratio <= 2))
        ms = s["startup_median"] * 1e3
        self.row("start-up to the first drawn screen (pseudo-terminal), median", f"{s['startup_runs']} runs",
                 result=f"{ms:.1f} ms", goal="< 50 ms", mark=self.mark(ms < 50))


def profile(b, data):
    """perf over verify (one thread and all cores), export and extract: the
    functions that take the time, each command's report in
    DATA/profile-KEY.txt; for all cores, how many of them were busy."""
    if not shutil.which("perf"):
        sys.exit("run_bench: perf is not installed (Debian: linux-perf)")
    jobs1 = ["--jobs", "1"] if b.supports("verify", "--jobs") else []
    cmds = b.commands(data, jobs1)
    for key in ("verify-1", "verify", "export", "extract"):
        record = os.path.join(b.scratch, f"perf-{key}.data")
        with open(os.devnull, "wb") as null:
            subprocess.run(["perf", "record", "-q", "-o", record, "--"] + cmds[key], stdout=null, stderr=null)
        report = subprocess.run(["perf", "report", "-i", record, "--stdio", "--no-children", "-F", "overhead,sym,dso",
                                 "--percent-limit", "1"], capture_output=True, text=True).stdout
        lines = [l.rstrip() for l in report.splitlines() if l.strip() and not l.startswith("#")]
        text = f"perf record of: {' '.join(os.path.basename(c) for c in cmds[key])}\n" + "\n".join(lines[:30]) + "\n"
        if key == "verify":
            stat = subprocess.run(["perf", "stat", "-e", "task-clock", "--"] + cmds[key],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True).stderr
            busy = re.search(r"([0-9.]+) CPUs utilized", stat)
            if busy:
                text += f"perf stat: {busy.group(1)} CPUs utilized on average\n"
        with open(os.path.join(b.folder, f"profile-{key}.txt"), "w") as f:
            f.write(text)
        print(text)


def machine_text():
    model = ""
    try:
        out = subprocess.run(["lscpu"], capture_output=True, text=True).stdout
        model = next((l.split(":", 1)[1].strip() for l in out.splitlines() if l.startswith("Model name")), "")
    except OSError:
        pass
    mem = ""
    try:
        kb = int(next(l for l in open("/proc/meminfo") if l.startswith("MemTotal")).split()[1])
        mem = f"{kb / 1024 / 1024:.0f} GiB"
    except (OSError, StopIteration):
        pass
    return f"{model or platform.processor()}, {os.cpu_count()} cores, {mem} memory, Linux {platform.release()}"


def table_text(rows):
    head = ["What", "Data", "Median", "Throughput", "Result", "Goal", "Mark", "Peak RSS"]
    lines = ["| " + " | ".join(head) + " |", "|" + "|".join("---" for _ in head) + "|"]
    for r in rows:
        lines.append("| " + " | ".join(r) + " |")
    return "\n".join(lines)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", required=True, help="the build folder (vurnzem and bench/)")
    p.add_argument("--data", help="where the data go (default BUILD/bench-data)")
    p.add_argument("--size", type=parse_size, default=parse_size("1G"), help="the main size (1G)")
    p.add_argument("--small", type=parse_size, default=parse_size("100M"), help="the small size of the scaling rows (100M)")
    p.add_argument("--large", default="4G", help="the large size of the scaling rows (4G); 0 or empty leaves it out")
    p.add_argument("--runs", type=int, default=5, help="timed runs of each command, after one warm-up (5)")
    p.add_argument("--scale-runs", type=int, default=3, help="timed runs at the small and large sizes (3)")
    p.add_argument("--peer-runs", type=int, default=1, help="timed runs of each peer, which take minutes at 1 GB (1)")
    p.add_argument("--peers", choices=["auto", "none"], default="auto", help="run the peers that are installed (auto)")
    p.add_argument("--micro-min-time", type=float, default=0.2, help="Google Benchmark's min time per benchmark (0.2)")
    p.add_argument("--moves", type=int, default=80, help="cursor moves of the terminal output row (80)")
    p.add_argument("--startups", type=int, default=10, help="start-ups timed (10)")
    p.add_argument("--profile", action="store_true", help="perf over verify, export and extract on the main size, and nothing else")
    p.add_argument("--tiny", action="store_true", help="the test's form: a few MB, one run of each, short micro benchmarks")
    a = p.parse_args()
    if a.tiny:
        a.size, a.small, a.large = parse_size("3M"), parse_size("1M"), ""
        a.runs = a.scale_runs = a.peer_runs = 1
        a.micro_min_time, a.moves, a.startups = 0.01, 6, 2
    large = parse_size(a.large) if a.large not in ("", "0") else 0

    b = Bench(a)
    global LAUNCH
    LAUNCH = os.path.join(b.build, "bench", "bench_launch")
    for prog in (b.vurnzem, b.generator, LAUNCH):
        if not os.path.exists(prog):
            sys.exit(f"run_bench: {prog} is missing: build first")
    print(f"vurnzem benchmark: {b.vurnzem}\ndata in {b.folder}", flush=True)
    if b.free_disk([a.small, a.size]) < 0:
        sys.exit(f"run_bench: not enough free disk in {b.folder} for {size_text(a.size)} of data")
    if large and b.free_disk([a.small, a.size, large]) < 0:
        b.notes.append(f"Not enough free disk for {size_text(large)}: the large size was left out.")
        large = 0

    if a.profile:
        profile(b, Data(b.folder, a.size, b.generator))
        return
    started = time.perf_counter()
    try:
        main_data = Data(b.folder, a.size, b.generator)
        small = Data(b.folder, a.small, b.generator)
        big = Data(b.folder, large, b.generator) if large else None
        b.run_main(main_data)
        b.run_scaling(small, main_data, big, Data(b.folder, 1000, b.generator))
        micro_text = b.run_micro()
        b.run_screens()
    except (Failure, subprocess.CalledProcessError, OSError) as e:
        sys.exit(f"run_bench: {e}")

    table = table_text(b.rows)
    info = machine_text()
    text = [f"Machine: {info}", f"Run: {time.strftime('%Y-%m-%d')}, {a.runs} timed runs after a warm-up "
            f"(peers {a.peer_runs}), medians; {main_data.label} of 300-character records, "
            f"{len(main_data.faults)} faulty ({len(main_data.faults) / main_data.records:.1%}).", "", table]
    if b.notes:
        text += [""] + [f"- {n}" for n in b.notes]
    print("\n" + "\n".join(text))
    if micro_text:
        print("\nMicro benchmarks:\n" + micro_text)
    with open(os.path.join(b.folder, "results.md"), "w") as f:
        f.write("\n".join(text) + "\n")
        if micro_text:
            f.write("\n```\n" + micro_text + "```\n")
    with open(os.path.join(b.folder, "results.json"), "w") as f:
        json.dump({"machine": info, "results": b.results, "rows": b.rows, "notes": b.notes, "wrong": b.wrong}, f, indent=1)
    print(f"({time.perf_counter() - started:.0f} s; the table is also in {os.path.join(b.folder, 'results.md')})")
    if b.wrong:
        print("\nWRONG ANSWERS:\n" + "\n".join("  " + w for w in b.wrong))
        sys.exit(1)


if __name__ == "__main__":
    main()
