#!/usr/bin/env python3
"""Makes a configuration written for an organisation (an example of examples/, or one an
administrator wrote) fit the test bed, as its administrator would for their own network: the CA
of every CA setting (61302) becomes the bed's, the organisation's server becomes the loopback
server, and the enrolment URL of setting 61306 the loopback enrolment server. Everything else
stays as written. Prints the name of the first network item; the checksum is left for `nrvtool
sign`.

Usage: bedconfig.py CONFIG CA_CERT SERVER_URL ENROL_URL OUTPUT
"""
import re
import sys
from urllib.parse import urlsplit
from xml.sax.saxutils import unescape


def setting_blocks(text, sid):
    return re.finditer(r'<setting id="%d">.*?</setting>' % sid, text, re.S)


def main():
    config, ca_path, server, enrol, output = sys.argv[1:6]
    with open(config) as f:
        text = f.read()
    with open(ca_path) as f:
        ca = f.read().strip()

    def replace_in(sid, pattern, replacement):
        nonlocal text
        for block in reversed(list(setting_blocks(text, sid))):
            changed = re.sub(pattern, replacement, block.group(0), flags=re.S)
            text = text[:block.start()] + changed + text[block.end():]

    replace_in(61302, r"-----BEGIN CERTIFICATE-----.*?-----END CERTIFICATE-----", lambda m: ca)
    # The enrolment URL keeps its path and form; only the server is the bed's.
    replace_in(61306, r"(<unenforced_value>)(https?://[^/?<]+)", lambda m: m.group(1) + enrol)
    address = re.search(r"<server_address>(.*?)</server_address>", text, re.S)
    if address:
        parts = urlsplit(unescape(address.group(1).strip()))
        origin = "%s://%s" % (parts.scheme, parts.netloc)
        text = text.replace(origin, server)
    with open(output, "w") as f:
        f.write(text)
    name = re.search(r"<network_item\b.*?<name>(.*?)</name>", text, re.S)
    print(unescape(name.group(1)) if name else "")


if __name__ == "__main__":
    main()
