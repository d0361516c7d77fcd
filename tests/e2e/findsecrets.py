#!/usr/bin/env python3
"""Says, file by file, which secrets of the run each file holds, and fails when a file holds one
it may not carry.

Usage: findsecrets.py --unscrambler TOOL SECRETS_FILE [--may-carry NAME,...] FILE ...

SECRETS_FILE holds one secret per line: its name, a blank, its value. "--may-carry" names the
secrets that the next FILE carries by design (the uploads carry the enrolment GUID and token to
the organisation's server); every other secret is looked for there. A secret is found as
written, percent-encoded as the program encodes values (every byte but ASCII letters, digits,
"_" and "~", with upper-case hex) or in the standard forms, encoded twice in any order of those
(a logged value inside an upload's body, a value handed over percent-encoded and encoded again),
base64 (at each of the three alignments), and inside the
scrambled debug lines of the log, which TOOL (vantrel_logtext, built from the program's own
codec) reads back; scrambled lines are also looked for in the percent-decoded text.
"""
import base64
import re
import subprocess
import sys
import urllib.parse

# The symbols of a scrambled line, after the marker the logger writes before it.
SCRAMBLED = re.compile(rb"\[\*\] ([0-9A-Za-z+/=\t]+)")
PROGRAM_LITERAL = frozenset(b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_~")


def program_encode(raw):
    """The program's percent-encoding of a value (os/urlencoding.cpp), byte for byte."""
    raw = raw.split(b"\0", 1)[0]
    return b"".join(bytes([c]) if c in PROGRAM_LITERAL else b"%%%02X" % c for c in raw)


def standard_encodings(raw):
    """The standard percent-encodings others (libcurl, browsers, servers) produce."""
    text = raw.decode("latin-1")
    upper = [urllib.parse.quote_from_bytes(raw, safe=""), urllib.parse.quote_plus(text, safe="", encoding="latin-1")]
    return [form.encode() for form in upper] + [re.sub(b"%[0-9A-F]{2}", lambda m: m.group(0).lower(), form.encode())
                                                for form in upper]


def forms(secret):
    """Each form the secret may take in a file, with how it was written: as written, encoded once
    and encoded twice, in any order of the program's and the standard encodings (a value handed
    over percent-encoded in a URL is stored so and encoded again in an upload's body), and base64.
    """
    raw = secret.encode()
    found = {raw: "as written"}

    def encodings(data):
        """Each encoding of data, with whether it is the program's."""
        yield program_encode(data), True
        for form in standard_encodings(data):
            yield form, False

    names = {(True,): "percent-encoded as the program does", (False,): "percent-encoded",
             (True, True): "percent-encoded twice as the program does",
             (False, True): "percent-encoded, then again as the program does",
             (True, False): "percent-encoded as the program does, then again",
             (False, False): "percent-encoded twice"}
    for once, first in encodings(raw):
        found.setdefault(once, names[(first,)])
    for once, first in encodings(raw):
        for twice, second in encodings(once):
            found.setdefault(twice, names[(first, second)])
    for shift in range(3):
        # The secret somewhere inside a longer base64 text: only the groups made of its own
        # bytes alone are the same whatever surrounds it.
        text = base64.b64encode(b"\0" * shift + raw)
        first = (shift + 2) // 3 * 4
        last = (shift + len(raw)) // 3 * 4
        if last - first >= 8:
            found.setdefault(text[first:last], "base64")
    return found


def unscrambled(data, tool):
    """What the scrambled lines in data read back to, as one text."""
    views = [data]
    for _ in range(2):
        views.append(urllib.parse.unquote_to_bytes(views[-1]))
    pieces = sorted({m.group(1) for view in views for m in SCRAMBLED.finditer(view)})
    if not pieces:
        return b""
    # Tabs are ignored by the codec, so a piece never holds a line break.
    run = subprocess.run([tool, "unscramble"], input=b"\n".join(pieces) + b"\n",
                         stdout=subprocess.PIPE, check=True)
    return run.stdout


def read_secrets(path):
    """The secrets file's (name, value) pairs, in its order."""
    secrets = []
    for line in open(path, encoding="utf-8"):
        name, _, value = line.rstrip("\n").partition(" ")
        if value:
            secrets.append((name, value))
    return secrets


def holds(data, plain, secret):
    """How the file holds the secret: the first form found, or None."""
    for form, how in forms(secret).items():
        if form in data:
            return how
        if form in plain:
            return how + ", in a scrambled line"
    return None


def main(argv):
    if len(argv) < 4 or argv[0] != "--unscrambler":
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    tool, secrets = argv[1], read_secrets(argv[2])
    names = [name for name, _ in secrets]
    files, allowed = [], []
    rest = argv[3:]
    while rest:
        if rest[0] == "--may-carry":
            allowed = rest[1].split(",")
            unknown = [name for name in allowed if name not in names]
            if unknown:
                print(f"findsecrets.py: no secret named {', '.join(unknown)}", file=sys.stderr)
                return 2
            rest = rest[2:]
            continue
        files.append((rest[0], allowed))
        allowed, rest = [], rest[1:]

    bad = 0
    for path, may in files:
        try:
            data = open(path, "rb").read()
        except OSError as error:
            print(f"{path}: cannot be read ({error})")
            bad += 1
            continue
        plain = unscrambled(data, tool)
        carried, leaked = [], []
        for name, value in secrets:
            how = holds(data, plain, value)
            if how is not None:
                (carried if name in may else leaked).append(f"{name} ({how})")
        checked = [name for name in names if name not in may]
        line = f"{path}: "
        if may:
            line += f"may carry {', '.join(may)} by design and carries "
            line += (", ".join(carried) if carried else "none of them") + "; "
        if leaked:
            line += "HOLDS " + ", ".join(leaked)
            bad += 1
        else:
            line += f"holds none of {', '.join(checked)}" if checked else "nothing else is looked for"
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
