#!/usr/bin/env python3
"""tavinel-receive FILE as a script uses it: an existing FILE or a link is
refused and left as it was unless --overwrite; --wait-timeout waits for an
absent port and leaves no file when nothing came; --json gives one line that
a JSON reader takes; --expect-sha256 passes the sender's digest and fails
another with status 6.

    receive_file_test.py TOOLS_DIR"""

import hashlib
import json
import os
import subprocess
import sys
import tempfile
import time

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


class Tools:
    def __init__(self, folder, scratch):
        self.send = os.path.join(folder, "tavinel-send")
        self.receive = os.path.join(folder, "tavinel-receive")
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C",
                    "HOME": scratch, "XDG_CONFIG_HOME": os.path.join(scratch, "config")}

    def run_receive(self, arguments):
        return subprocess.run([self.receive] + arguments, env=self.env, capture_output=True, text=True,
                              timeout=60)

    def transfer(self, data_path, arguments):
        """A 1.8 sender on COM2 without hardware, then the receiver on COM2."""
        sender = subprocess.Popen([self.send, "--release", "1.8", "--virtual", "COM2", data_path], env=self.env,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        entry = os.path.join(self.env["XDG_CONFIG_HOME"], "tavinel", "ports", "COM2")
        deadline = time.monotonic() + 30
        while not os.path.islink(entry) and time.monotonic() < deadline:
            time.sleep(0.05)
        received = self.run_receive(["--release", "1.8", "--port", "COM2"] + arguments)
        sender.communicate(timeout=60)
        return received


def read(path):
    with open(path, "rb") as file:
        return file.read()


def main():
    tools_dir = sys.argv[1]
    with tempfile.TemporaryDirectory() as scratch:
        tools = Tools(tools_dir, scratch)
        data = bytes((i * 7) % 251 for i in range(3000))
        data_path = os.path.join(scratch, "data.bin")
        with open(data_path, "wb") as file:
            file.write(data)
        digest = hashlib.sha256(data).hexdigest()

        # An existing file, a link to one and a link to nothing: refused,
        # before the port is opened, each left as it was.
        kept = os.path.join(scratch, "kept.bin")
        with open(kept, "wb") as file:
            file.write(b"fourteen bytes")
        link = os.path.join(scratch, "link.bin")
        os.symlink(kept, link)
        dangling = os.path.join(scratch, "dangling.bin")
        os.symlink(os.path.join(scratch, "nowhere.bin"), dangling)
        for name, path in (("an existing file", kept), ("a link to a file", link), ("a link to nothing", dangling)):
            refused = tools.run_receive(["--release", "1.8", "--port", "/dev/null", path])
            check(refused.returncode == 1, f"{name}: exit {refused.returncode}, not 1")
            check("exists; --overwrite (-f) replaces it" in refused.stderr, f"{name}: {refused.stderr!r}")
            check(read(kept) == b"fourteen bytes", f"{name}: the file was changed")
        check(os.path.islink(dangling) and not os.path.exists(os.path.join(scratch, "nowhere.bin")),
              "a link to nothing: something was made where it leads")

        # --wait-timeout waits for an absent port, says so once, and leaves no
        # file when nothing came.
        waited = os.path.join(scratch, "waited.bin")
        started = time.monotonic()
        result = tools.run_receive(["--release", "1.8", "--port", os.path.join(scratch, "ttyUSB9"),
                                    "--wait-timeout", "2", waited])
        check(result.returncode == 4, f"absent port: exit {result.returncode}, not 4: {result.stderr!r}")
        check(result.stderr.count("Trying again every second") == 1, f"absent port: {result.stderr!r}")
        check(time.monotonic() - started >= 1.5, "absent port: gave up before the time-out")
        check(not os.path.exists(waited), "absent port: a file was left")

        # A whole file, its summary read by a JSON reader, its digest the one
        # the sender has.
        matched = os.path.join(scratch, "matched.bin")
        result = tools.transfer(data_path, ["--json", "--expect-sha256", digest.upper(), matched])
        check(result.returncode == 0, f"digest expected: exit {result.returncode}: {result.stderr!r}")
        lines = result.stdout.splitlines()
        check(len(lines) == 1, f"digest expected: {len(lines)} lines on standard output: {result.stdout!r}")
        summary = json.loads(lines[0]) if lines else {}
        wanted = {"file": matched, "expected": len(data), "written": len(data), "ending": "complete",
                  "sha256": digest, "sha256_matches": True}
        for key, value in wanted.items():
            check(summary.get(key) == value, f"--json {key}: {summary.get(key)!r}, not {value!r}")
        check(isinstance(summary.get("seconds"), float) and summary["seconds"] >= 0,
              f"--json seconds: {summary.get('seconds')!r}")
        check(read(matched) == data, "digest expected: the file does not hold the data")

        # Another digest: the file is kept, the run says so and ends with 5.
        other = os.path.join(scratch, "other.bin")
        result = tools.transfer(data_path, ["--json", "--expect-sha256", "0" * 64, other])
        check(result.returncode == 6, f"another digest: exit {result.returncode}: {result.stderr!r}")
        check("(--expect-sha256)" in result.stderr, f"another digest: {result.stderr!r}")
        summary = json.loads(result.stdout.splitlines()[0]) if result.stdout else {}
        check(summary.get("sha256_matches") is False, f"another digest: {summary!r}")
        check(read(other) == data, "another digest: the file does not hold the data")

        # --overwrite replaces what a link leads to, as documented.
        result = tools.transfer(data_path, ["-f", link])
        check(result.returncode == 0, f"--overwrite: exit {result.returncode}: {result.stderr!r}")
        check(read(kept) == data and os.path.islink(link), "--overwrite: the link's file does not hold the data")

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print("tavinel-receive FILE refuses, waits, summarises and checks as documented")
    return 0


if __name__ == "__main__":
    sys.exit(main())
