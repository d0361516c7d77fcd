#!/usr/bin/env python3
"""Decodes what the organisation's server received (the file e2eserver.py records) into readable
fields: the form fields of each upload, and the XML of a field as an indented tree of elements,
attributes and texts. Values that hold a secret of the run are shown as "[secret of the run]".

Writes the whole tree to OUTPUT and prints one summary line per upload.
Usage: uploads.py UPLOADS SECRETS_FILE OUTPUT
"""
import sys
import urllib.parse
import xml.etree.ElementTree as ET

from findsecrets import forms, read_secrets

HIDDEN = "[secret of the run]"


def read_uploads(path):
    data = open(path, "rb").read()
    uploads, at = [], 0
    while at < len(data):
        end = data.index(b"\n", at)
        _, where, length, kind = data[at:end].decode().split(" ", 3)
        body = data[end + 1:end + 1 + int(length)]
        uploads.append((where, kind, body))
        at = end + 1 + int(length) + 1
    return uploads


def hide(value, secrets):
    data = value.encode()
    for secret in secrets:
        if any(form in data for form in forms(secret)):
            return HIDDEN
    return value


def tree(element, secrets, depth, lines):
    attrs = " ".join(f"{k}={hide(v, secrets)}" for k, v in element.attrib.items())
    text = hide((element.text or "").strip(), secrets)
    head = "  " * depth + element.tag
    if attrs:
        head += " (" + attrs + ")"
    if text:
        head += ": " + text
    lines.append(head)
    for child in element:
        tree(child, secrets, depth + 1, lines)


def summary(root, secrets):
    """The root element's user, if any, and what the upload carries: its children by name."""
    parts = [root.tag]
    if "username" in root.attrib:
        parts.append("user " + hide(root.attrib["username"], secrets))
    for child in root:
        leaves = sum(1 for e in child.iter() if len(e) == 0)
        attrs = ", ".join(f"{k} {v}" for k, v in child.attrib.items())
        parts.append(child.tag + (f" {attrs}" if attrs else f" ({leaves} fields)" if len(child) else ""))
    return ", ".join(parts)


def main():
    uploads_path, secrets_path, output = sys.argv[1:4]
    secrets = [value for _, value in read_secrets(secrets_path)]
    lines, summaries = [], []
    for number, (where, kind, body) in enumerate(read_uploads(uploads_path), 1):
        lines.append(f"{number}. POST {where} ({len(body)} bytes, {kind})")
        fields = urllib.parse.parse_qsl(body.decode("utf-8", "replace"), keep_blank_values=True)
        shown = []
        for name, value in fields:
            try:
                root = ET.fromstring(value)
            except ET.ParseError:
                lines.append(f"  {name} = {hide(value, secrets)}")
                shown.append(name)
                continue
            lines.append(f"  {name} (XML):")
            tree(root, secrets, 2, lines)
            shown.append(summary(root, secrets))
        summaries.append(f"{number}. POST {where}: " + ("; ".join(shown) or "empty"))
    with open(output, "w") as f:
        f.write("\n".join(lines) + "\n")
    for line in summaries or ["none"]:
        print(line)


if __name__ == "__main__":
    main()
