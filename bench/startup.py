#!/usr/bin/env python3
"""Start-up of each program beside its yardstick, interleaved, in one run.

    bench/startup.py BUILD_DIR [RUNS]

The calculator (`vek`, to its first window shown) against a bare Qt Widgets
window, under Xvfb with a window manager when there is no display; the command
lines' JSON against a bare C++ program that reads a small file and prints JSON
with nlohmann-json. Whole-process wall time (median) and peak memory (median
of the maximum resident set), and how many shared libraries each maps.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(argv, env):
    """Wall time and peak memory (MiB) of one run. GNU time reads the peak, so
    that the size of this script, which the child is forked from, counts for
    neither program."""
    with tempfile.NamedTemporaryFile("r") as peak:
        start = time.perf_counter()
        status = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak.name] + argv, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
        elapsed = time.perf_counter() - start
        if status != 0:
            raise SystemExit(f"{' '.join(argv)} failed")
        return elapsed, int(peak.read().split()[-1]) / 1024.0


def libraries(argv, env):
    """Shared objects the program has mapped when it ends (LD_DEBUG=files)."""
    out = subprocess.run(argv, env=dict(env, LD_DEBUG="files"), capture_output=True, text=True).stderr
    return len({line.split("file=")[1].split()[0] for line in out.splitlines() if "file=" in line and "[0]" in line})


def compare(label, pairs, env, runs):
    print(f"\n{label}")
    print(f"| program | median time (ms) | x yardstick | peak memory (MiB) | + yardstick (MiB) | libraries |")
    print("|---|---|---|---|---|---|")
    base_name, base_argv = pairs[0]
    times = {name: [] for name, _ in pairs}
    memory = {name: [] for name, _ in pairs}
    for _ in range(runs):  # interleaved: a slow moment slows each alike
        for name, argv in pairs:
            t, m = run_once(argv, env)
            times[name].append(t)
            memory[name].append(m)
    base_t = statistics.median(times[base_name])
    base_m = statistics.median(memory[base_name])
    for name, argv in pairs:
        t = statistics.median(times[name])
        m = statistics.median(memory[name])
        print(f"| {name} | {t * 1000:.1f} | {t / base_t:.2f} | {m:.1f} | {m - base_m:+.1f} | {libraries(argv, env)} |")


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    env = dict(os.environ, VEK_QUIT_WHEN_SHOWN="1")
    xvfb = None
    if "DISPLAY" not in env:
        xvfb = subprocess.Popen(["Xvfb", ":97", "-screen", "0", "1024x768x24"], stderr=subprocess.DEVNULL)
        env["DISPLAY"] = ":97"
        time.sleep(1)
        if shutil.which("openbox"):
            subprocess.Popen(["openbox"], env=env, stderr=subprocess.DEVNULL)
            time.sleep(1)
    env.pop("QT_QPA_PLATFORM", None)
    try:
        compare("First window", [("bare Qt Widgets window", [f"{build}/bench/vek_bare_window"]),
                                 ("vek", [f"{build}/vek"])], env, runs)
        folder = tempfile.mkdtemp()
        project = os.path.join(folder, "example.vek")
        with open(project, "w") as f:
            subprocess.run([f"{build}/vek-schedule", "--new"], stdout=f, check=True)
        beam = ["--detail", "5", "--spans", "400,500,400", "--supports", "50,50,50,50", "--splice", "100",
                "--depth", "60", "--format", "json"]
        compare("Command lines, JSON", [("bare C++ with nlohmann-json", [f"{build}/bench/vek_bare_json", project]),
                                        ("vek-cutlist --format json", [f"{build}/vek-cutlist"] + beam),
                                        ("vek-schedule --format json (plans)", [f"{build}/vek-schedule", project,
                                                                                "--format", "json"])], env, runs)
        shutil.rmtree(folder)
    finally:
        if xvfb:
            xvfb.terminate()


if __name__ == "__main__":
    main()
