#!/usr/bin/env python3
"""Whole processes of quillmere-cli run pair by pair beside their peers on the same generated inputs.

Each row runs Quillmere and its peer alternately (--runs times), takes the median wall time and
peak memory of each and prints their ratio, so that a busy machine slows both sides of a pair
alike. The load average is printed before and after, since the machine is shared.

    bench/wholeprocess/wholeprocess.py [--cli build/bench/bin/quillmere-cli] [--sizes 10000,100000]
"""

import argparse
import os
import plistlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent


def write_strings(path, count, text):
    with open(path, "w", encoding="utf-8") as out:
        for i in range(count):
            out.write(f'/* The note of entry {i} */\n"key.{i}" = "{text} {i}, with some more words";\n\n')


def write_inputs(folder, count):
    """The source, last release's version and the dictionary (one pair per source text)."""
    for name in ("source", "previous", "out", "home"):
        (folder / name).mkdir()
    write_strings(folder / "source" / "Localizable.strings", count, "Open the document")
    write_strings(folder / "previous" / "Localizable.strings", count, "Ouvrir le document")
    with open(folder / "dictionary.strings", "w", encoding="utf-8") as out:
        for i in range(count):
            out.write(f'"Open the document {i}, with some more words" = "Ouvrir le document {i}, avec d\'autres mots";\n')
    values = {f"key.{i}": f"Open the document {i}" for i in range(count)}
    with open(folder / "list.xml.plist", "wb") as out:
        plistlib.dump(values, out, fmt=plistlib.FMT_XML)
    with open(folder / "list.binary.plist", "wb") as out:
        plistlib.dump(values, out, fmt=plistlib.FMT_BINARY)


def measure(command, env, cwd, peakrss):
    """Wall seconds and peak resident kilobytes of one whole process; its failure stops the run.

    The process is started by peakrss, which reports its peak: as a child of this one it would have
    this script's memory as its floor."""
    with tempfile.TemporaryFile() as errors, tempfile.NamedTemporaryFile(mode="r") as peak:
        start = time.perf_counter()
        process = subprocess.Popen([peakrss, peak.name] + command, env=env, cwd=cwd, stdout=subprocess.DEVNULL,
                                   stderr=errors)
        status = process.wait()
        seconds = time.perf_counter() - start
        if status != 0:
            errors.seek(0)
            sys.exit(f"failed: {' '.join(map(str, command))}\n{errors.read().decode(errors='replace')}")
        return seconds, int(peak.read())


class Bench:
    def __init__(self, cli, runs, peakrss):
        self.cli = cli
        self.runs = runs
        self.peakrss = peakrss
        self.rows = []

    def pair(self, name, count, ours, peer, folder, env, prepare=None):
        times, peaks, peer_times, peer_peaks = [], [], [], []
        for _ in range(self.runs):
            if prepare:
                prepare()
            seconds, peak = measure([self.cli] + ours, env, folder, self.peakrss)
            times.append(seconds)
            peaks.append(peak)
            seconds, peak = measure(peer, env, folder, self.peakrss)
            peer_times.append(seconds)
            peer_peaks.append(peak)
        ours_s, peer_s = statistics.median(times), statistics.median(peer_times)
        memory = statistics.median(peaks) * 1024 / count
        peer_memory = statistics.median(peer_peaks) * 1024 / count
        self.rows.append((name, count, ours_s, peer_s, ours_s / peer_s, memory, peer_memory))
        print(f"{name:<38} {count:>8} {ours_s:>9.3f} {peer_s:>9.3f} {ours_s / peer_s:>6.2f} {memory:>9.0f} B"
              f" {peer_memory:>9.0f} B", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default=str(ROOT / "build/bench/bin/quillmere-cli"))
    parser.add_argument("--sizes", default="10000,100000,1000000")
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    options.cli = str(Path(options.cli).resolve())
    for tool in ("sfparse", "plistutil", "cc"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: run scripts/install-deps")

    with tempfile.TemporaryDirectory(prefix="qm-wholeprocess-") as scratch:
        scratch = Path(scratch)
        plistcount = scratch / "plistcount"
        subprocess.run(["cc", "-O2", str(HERE / "plistcount.c"), "-o", str(plistcount), "-lplist-2.0"], check=True)
        peakrss = scratch / "peakrss"
        subprocess.run(["cc", "-O2", str(HERE / "peakrss.c"), "-o", str(peakrss)], check=True)
        bench = Bench(options.cli, options.runs, str(peakrss))
        print(f"load average {' '.join(f'{l:.1f}' for l in os.getloadavg())} on {os.cpu_count()} cores; "
              f"medians of {options.runs} paired runs")
        print(f"{'work (peer)':<38} {'entries':>8} {'ours s':>9} {'peer s':>9} {'ratio':>6} {'peak/entry':>11} {'peer peak':>11}")
        for count in map(int, options.sizes.split(",")):
            folder = scratch / str(count)
            folder.mkdir()
            write_inputs(folder, count)
            # Settings and the pair's dictionary of the project commands live in this home alone.
            env = dict(os.environ, HOME=str(folder / "home"), XDG_CONFIG_HOME=str(folder / "home/config"),
                       XDG_DATA_HOME=str(folder / "home/data"), LC_ALL="C.UTF-8")
            run = lambda *arguments: subprocess.run([options.cli, *arguments], env=env, cwd=folder, check=True,
                                                    stdout=subprocess.PIPE, text=True).stdout.strip()
            source = "source/Localizable.strings"
            sfparse = ["sfparse", source]

            def fresh_output():
                shutil.rmtree(folder / "out")
                (folder / "out").mkdir()
                shutil.copy(folder / "dictionary.strings", folder / "merged.strings")

            bench.pair("localize (sfparse parse)", count,
                       ["localize", source, "--to", "out", "--previous", "previous", "--dictionary", "merged.strings"],
                       sfparse, folder, env, fresh_output)

            run("project", "new", "Job.qmproj", "--title", "Job", "--base", "English", "--target", "French")
            run("project", "add", "Job.qmproj", source, "--previous", "previous/Localizable.strings")
            pair_dictionary = Path(run("dict", "path", "English", "French"))
            pair_dictionary.parent.mkdir(parents=True, exist_ok=True)

            def fresh_export():
                shutil.rmtree(folder / "out")
                (folder / "out").mkdir()
                shutil.copy(folder / "dictionary.strings", pair_dictionary)

            bench.pair("project export (sfparse parse)", count, ["project", "export", "Job.qmproj", "--to", "out", "--yes"],
                       sfparse, folder, env, fresh_export)
            bench.pair("project show (sfparse parse)", count, ["project", "show", "Job.qmproj"], sfparse, folder, env)
            bench.pair("plist binary (plistutil to XML)", count, ["plist", "list.binary.plist"],
                       ["plistutil", "-i", "list.binary.plist", "-o", "converted.xml", "-f", "xml"], folder, env)
            bench.pair("plist binary --count (libplist parse)", count, ["plist", "list.binary.plist", "--count"],
                       [str(plistcount), "list.binary.plist"], folder, env)
            bench.pair("plist XML --count (libplist parse)", count, ["plist", "list.xml.plist", "--count"],
                       [str(plistcount), "list.xml.plist"], folder, env)
            # plistutil takes minutes a run to write a binary list of a million values: not past 100k.
            if count <= 100000:
                bench.pair("plist XML (plistutil to binary)", count, ["plist", "list.xml.plist"],
                           ["plistutil", "-i", "list.xml.plist", "-o", "converted.bin", "-f", "bin"], folder, env)
            shutil.rmtree(folder)
        print(f"load average {' '.join(f'{l:.1f}' for l in os.getloadavg())} at the end")


if __name__ == "__main__":
    main()
