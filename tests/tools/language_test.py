#!/usr/bin/env python3
"""One language per run: each tool run of the table, under LC_ALL=C and under
LC_ALL=fr_FR.UTF-8, must print English only or French only. The languages are
told apart by the catalogue itself: a line is English when it holds a piece of
a message id that its French translation lacks, French when it holds a piece
of a translation that the English lacks.

    language_test.py TOOLS_DIR FR_PO PORT_ON_FAKE_MACHINE

Exits 77 (skipped) when no French locale can be made."""

import os
import pty
import re
import subprocess
import sys
import tempfile
import threading

SKIPPED = 77


def read_catalogue(path):
    """The (English, French) pairs of a .po file."""
    text = open(path, encoding="utf-8").read()
    pairs = []
    for block in text.split("\n\n"):
        match = re.search(r'^msgid ((?:".*"\n?)+)^msgstr ((?:".*"\n?)+)', block + "\n", re.M)
        if not match:
            continue
        english, french = (unquote(part) for part in match.groups())
        if english:
            pairs.append((english, french))
    return pairs


def unquote(block):
    joined = "".join(re.findall(r'"(.*)"', block))
    return re.sub(r'\\(.)', lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), joined)


def pieces(text):
    """The constant parts of a message: its lines cut at the placeholders,
    those long enough to belong to one language."""
    found = set()
    for line in text.split("\n"):
        for piece in re.split(r"%[1-9]", line):
            piece = piece.strip(" .,:;()'\"«»")
            if len(piece) >= 6 and " " in piece:
                found.add(piece)
    return found


def language_pieces(pairs):
    english_text = "\n".join(e for e, _ in pairs)
    french_text = "\n".join(f for _, f in pairs)
    english = {p for e, _ in pairs for p in pieces(e) if p not in french_text}
    french = {p for _, f in pairs for p in pieces(f) if p not in english_text}
    return english, french


def make_french_locale(folder):
    result = subprocess.run(["localedef", "-i", "fr_FR", "-f", "UTF-8", os.path.join(folder, "fr_FR.UTF-8")],
                            capture_output=True, text=True)
    return result.returncode in (0, 1) and os.path.isdir(os.path.join(folder, "fr_FR.UTF-8"))


class Line:
    """A pseudo-terminal whose master end is read and thrown away, as a
    receiver would take the bytes."""

    def __init__(self):
        self.master, slave = pty.openpty()
        self.path = os.ttyname(slave)
        os.close(slave)
        threading.Thread(target=self.drain, daemon=True).start()

    def drain(self):
        try:
            while os.read(self.master, 4096):
                pass
        except OSError:
            pass


def table(tools, scratch, line, port_on_fake_machine):
    send = os.path.join(tools, "tavinel-send")
    port = os.path.join(tools, "tavinel-port")
    receive = os.path.join(tools, "tavinel-receive")
    data = os.path.join(scratch, "data.bin")
    with open(data, "wb") as file:
        file.write(bytes(range(256)))
    config = os.path.join(scratch, "config")
    os.makedirs(os.path.join(config, "tavinel", "ports"), exist_ok=True)
    unplugged = os.path.join(config, "tavinel", "ports", "COM3")
    if not os.path.islink(unplugged):
        os.symlink("/dev/serial/by-id/usb-unplugged-if00-port0", unplugged)
    empty_machine = {"TAVINEL_SYSFS_ROOT": os.path.join(scratch, "sys"),
                     "TAVINEL_DEV_ROOT": os.path.join(scratch, "dev")}
    for folder in empty_machine.values():
        os.makedirs(folder, exist_ok=True)
    return [
        ("send --help", [send, "--help"], {}),
        ("send, unknown release", [send, "--release", "2.0", "--port", "COM1", data], {}),
        ("send, unknown option", [send, "--frob"], {}),
        ("send, no port", [send, "--release", "1.8", data], {}),
        ("send, a missing file", [send, "--release", "1.8", "--port", line.path, data + ".none"], {}),
        ("send, a missing port", [send, "--release", "1.8", "--port", "/dev/ttyUSB99", data], {}),
        ("send, an unplugged adapter", [send, "--release", "1.8", "--port", "com3", data], {}),
        ("send, /dev/ptmx", [send, "--release", "1.8", "--port", "/dev/ptmx", data], {}),
        ("send, a whole file", [send, "--release", "1.7", "--port", line.path, data], {}),
        ("receive --help", [receive, "--help"], {}),
        ("receive, unknown option", [receive, "--frob"], {}),
        ("receive, a time-out over a year", [receive, "--release", "1.8", "--wait-timeout", "2147483648", data], {}),
        ("receive, an existing file", [receive, "--release", "1.8", "--port", "/dev/null", data], {}),
        ("receive, an absent port",
         [receive, "--release", "1.8", "--port", "/dev/ttyUSB99", os.path.join(scratch, "absent.bin")], {}),
        ("receive, an unplugged adapter, waited for",
         [receive, "--release", "1.8", "--port", "COM3", "--wait-timeout", "1", os.path.join(scratch, "w.bin")], {}),
        ("receive, no sender",
         [receive, "--release", "1.7", "--count", "10", "--port", line.path, "--wait-timeout", "1",
          os.path.join(scratch, "none.bin")], {}),
        ("port --help", [port, "--help"], {}),
        ("port, unknown command", [port, "frob"], {}),
        ("port list, no device", [port_on_fake_machine, "list"], empty_machine),
        ("port show", [port_on_fake_machine, "show"], empty_machine),
        ("port map, a missing device", [port, "map", "COM2", "/dev/ttyUSB99"], {}),
        ("port map, a pseudo-terminal", [port, "map", "COM2", line.path], {}),
        ("port unmap", [port, "unmap", "COM2"], {}),
    ], config


def main():
    tools, catalogue, port_on_fake_machine = sys.argv[1], sys.argv[2], sys.argv[3]
    english, french = language_pieces(read_catalogue(catalogue))
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        locales = os.path.join(scratch, "locales")
        os.makedirs(locales)
        if not make_french_locale(locales):
            print("SKIP: localedef cannot make fr_FR.UTF-8 (the package locales is missing)")
            return SKIPPED
        line = Line()
        runs, config = table(tools, scratch, line, port_on_fake_machine)
        for locale, wanted, unwanted in (("C", english, french), ("fr_FR.UTF-8", french, english)):
            for name, command, environment in runs:
                env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": scratch,
                       "XDG_CONFIG_HOME": config, "LOCPATH": locales, "LC_ALL": locale,
                       "LANGUAGE": "de:en"}
                env.update(environment)
                result = subprocess.run(command, env=env, capture_output=True, timeout=30)
                output = (result.stdout + result.stderr).decode("utf-8")
                lines = [text for text in output.splitlines() if text.strip()]
                spoken = False
                for text in lines:
                    foreign = sorted(p for p in unwanted if p in text)
                    if foreign:
                        failures.append(f"{locale}, {name}: the line {text!r} holds {foreign}")
                    spoken = spoken or any(p in text for p in wanted)
                if not spoken:
                    failures.append(f"{locale}, {name}: nothing in the run's language: {output!r}")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print(f"{len(runs)} runs, each in one language under C and under fr_FR.UTF-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
