#!/usr/bin/env python3
"""Fails when any secret of the run appears in any of the files, in plain text, percent-encoded
(either hex case, '+' for blanks or not) or base64 (at each of the three alignments).

Usage: findsecrets.py SECRETS_FILE FILE...
The files must exist; the secrets file holds one secret per line.
"""
import base64
import sys
import urllib.parse


def forms(secret):
    raw = secret.encode()
    found = {raw}
    for quote in (urllib.parse.quote, urllib.parse.quote_plus):
        encoded = quote(secret, safe="").encode()
        found |= {encoded, encoded.lower()}
    for shift in range(3):
        # The secret somewhere inside a longer base64 text: only the groups made of its own
        # bytes alone are the same whatever surrounds it.
        text = base64.b64encode(b"\0" * shift + raw)
        first = (shift + 2) // 3 * 4
        last = (shift + len(raw)) // 3 * 4
        if last - first >= 8:
            found.add(text[first:last])
    return found


def main():
    secrets = [line.rstrip("\n") for line in open(sys.argv[1]) if line.strip()]
    bad = 0
    for path in sys.argv[2:]:
        try:
            data = open(path, "rb").read()
        except OSError as error:
            print(f"{path}: cannot be read ({error})")
            bad += 1
            continue
        for secret in secrets:
            for form in forms(secret):
                if form in data:
                    print(f"{path}: holds a secret of the run (form {form[:12]!r}...)")
                    bad += 1
    if bad == 0:
        print(f"no secret of the run in {len(sys.argv) - 2} files")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
