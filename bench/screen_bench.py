"""The screen rows of the benchmark: the program on a terminal (a pseudo-
terminal of 80 x 25, TERM=xterm-256color), without tmux or a terminal
emulator in between, so that what is counted is exactly what the program
writes.

- Output per cursor move: the program is started in a folder with the
  benchmark's library, Enter loads it, then each cursor move in the
  definitions table is sent alone and the bytes the program writes until it
  falls quiet are counted. The same run is recorded on the script device
  (bench_screen_record) and the plain ncurses program bench_curses_reference
  draws those screens, changing at each key only the cells that changed: its
  bytes per move are the yardstick.
- Start-up: the time from starting the program to the last byte of its first
  screen (the library chooser), the end of the first burst of output that is
  followed by a pause.

Used by run_bench.py; `python3 screen_bench.py BUILD DIR` runs it alone.
"""
import fcntl
import os
import select
import shutil
import statistics
import struct
import subprocess
import sys
import termios
import time

TERM = "xterm-256color"
ROWS, COLS = 25, 80
# A pause this long ends a burst of output. The program answers a key within
# a few milliseconds; the pause only has to be clearly longer.
QUIET = 0.05


def terminal_env():
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "NO_COLOR"}
    env.update(TERM=TERM, LANG="C.UTF-8", COLUMNS=str(COLS), LINES=str(ROWS))
    return env


def key_bytes():
    """What the terminal sends for each key letter: the cursor keys as its
    description says (an xterm in keypad mode sends ESC O B for Down)."""
    cap = {"D": "kcud1", "U": "kcuu1", "N": "knp", "P": "kpp"}
    keys = {"E": b"\r"}
    for letter, name in cap.items():
        seq = subprocess.run(["tput", "-T", TERM, name], capture_output=True).stdout
        if not seq:
            raise RuntimeError(f"tput knows no {name} for {TERM}")
        keys[letter] = seq
    return keys


class Pty:
    """A program on the slave side of a new pseudo-terminal."""

    def __init__(self, argv, cwd):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        self.started = time.perf_counter()
        self.proc = subprocess.Popen(argv, cwd=cwd, env=terminal_env(), stdin=slave, stdout=slave,
                                     stderr=slave, start_new_session=True, close_fds=True,
                                     preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        self.fd = master
        self.total = 0

    def burst(self, quiet=QUIET, timeout=10.0):
        """Reads until the program has written something and then paused for
        `quiet` seconds; the bytes and the time of the last one."""
        data = bytearray()
        last = None
        deadline = time.perf_counter() + timeout
        while True:
            left = deadline - time.perf_counter()
            if left <= 0:
                break
            ready, _, _ = select.select([self.fd], [], [], min(quiet, left) if data else left)
            if not ready:
                if data:
                    break
                continue
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:  # the program has ended
                break
            if not chunk:
                break
            data += chunk
            last = time.perf_counter()
        self.total += len(data)
        return bytes(data), last

    def send(self, keys):
        os.write(self.fd, keys)

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
        try:
            while os.read(self.fd, 65536):
                pass
        except OSError:
            pass
        self.proc.wait()
        os.close(self.fd)


def moves(count, rows=40):
    """Cursor moves down the definitions table to its last row, then up."""
    out, row, down = [], 0, True
    for _ in range(count):
        if row == rows - 1:
            down = False
        if row == 0:
            down = True
        row += 1 if down else -1
        out.append("D" if down else "U")
    return "".join(out)


def fresh_folder(path, library):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    shutil.copy(library, os.path.join(path, "BENCH.LIB"))


def program_bytes_per_move(vurnzem, folder, keys):
    """The bytes the program writes for each key of `keys` after Enter."""
    KEYS = key_bytes()
    p = Pty([vurnzem], folder)
    try:
        p.burst()  # the chooser
        p.send(KEYS["E"])
        p.burst()  # the tables
        counts = []
        for k in keys:
            p.send(KEYS[k])
            data, _ = p.burst()
            counts.append(len(data))
        return counts
    finally:
        p.close()


def reference_bytes_per_move(reference, shots, first, last):
    """The bytes the reference writes for each screen after `first`; it must
    end by itself, with status 0, at the key after the last."""
    p = Pty([reference, shots, str(first), str(last)], os.path.dirname(shots))
    try:
        p.burst()  # screen `first`, drawn whole
        counts = []
        for _ in range(first + 1, last + 1):
            p.send(b"x")
            data, _ = p.burst()
            counts.append(len(data))
        p.send(b"x")
        tail, _ = p.burst(timeout=5)
        if p.proc.wait(timeout=5) != 0:
            raise RuntimeError("bench_curses_reference failed: " + tail.decode("utf-8", "replace")[-500:])
        return counts
    finally:
        p.close()


def startup_times(vurnzem, folder, runs):
    """Seconds from the start to the end of the first screen, per run."""
    times = []
    for _ in range(runs):
        p = Pty([vurnzem], folder)
        try:
            _, last = p.burst(quiet=0.2)
            if last is not None:
                times.append(last - p.started)
        finally:
            p.close()
    return times


def run(build, workdir, library, move_count=80, startups=10):
    """The screen measurements, as a dict; raises RuntimeError when a
    program does not run as it should."""
    vurnzem = os.path.join(build, "vurnzem")
    recorder = os.path.join(build, "bench", "bench_screen_record")
    reference = os.path.join(build, "bench", "bench_curses_reference")
    keys = moves(move_count)

    rec_dir = os.path.join(workdir, "screens-recorded")
    fresh_folder(rec_dir, library)
    shots = os.path.join(workdir, "table-moves.shots")
    r = subprocess.run([recorder, rec_dir, "E" + keys + "Q", shots], capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError("bench_screen_record failed: " + r.stderr.strip())

    run_dir = os.path.join(workdir, "screens-terminal")
    fresh_folder(run_dir, library)
    program = program_bytes_per_move(vurnzem, run_dir, keys)
    # Screen 0 is the chooser, 1 the tables, 1 + i the screen after move i.
    reference_counts = reference_bytes_per_move(reference, shots, 1, 1 + move_count)
    if len(reference_counts) != move_count or 0 in program or 0 in reference_counts:
        raise RuntimeError("a cursor move drew nothing: the terminal run went astray")

    start_dir = os.path.join(workdir, "screens-startup")
    fresh_folder(start_dir, library)
    starts = startup_times(vurnzem, start_dir, startups)
    if not starts:
        raise RuntimeError("the program drew no first screen")
    return {
        "moves": move_count,
        "program_bytes": sum(program),
        "reference_bytes": sum(reference_counts),
        "program_per_move": sum(program) / move_count,
        "reference_per_move": sum(reference_counts) / move_count,
        "startup_median": statistics.median(starts),
        "startup_runs": len(starts),
    }


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: screen_bench.py BUILD WORKDIR BENCH.LIB")
    print(run(sys.argv[1], sys.argv[2], sys.argv[3]))
