#!/usr/bin/env python3
"""Writes the demonstration configuration: two wired 802.1X networks of the test bed's
authenticator, PEAP with its CA pinned and TTLS/PAP, for Ubuntu. The checksum is left for
`nrvtool sign`. With --no-sign-in the profiles have no credentials form (show_pre_creds off), as
an administrator who forgot it would write them, and PEAP an outer identity so that NetworkManager
takes the profile and the connect itself fails for want of credentials.

Usage: democonfig.py CA_CERT SERVER_URL OUTPUT [--no-sign-in]
"""
import sys
from xml.sax.saxutils import escape


def setting(sid, required="", additional="", unenforced=""):
    parts = [f'<setting id="{sid}">']
    if required:
        parts.append(f"<required_value>{escape(required)}</required_value>")
    if additional:
        parts.append(f"<additional_value>{escape(additional)}</additional_value>")
    if unenforced:
        parts.append(f"<unenforced_value>{escape(unenforced)}</unenforced_value>")
    parts.append("</setting>")
    return "".join(parts)


def item(name, description, settings, sign_in=True):
    show = "1" if sign_in else "0"
    return f"""
      <network_item enable_remote_upload="6">
        <name>{escape(name)}</name>
        <description>{escape(description)}</description>
        <username_description>User name</username_description>
        <password_description>Password</password_description>
        <profiles>
          <profile show_pre_creds="{show}">
            <name>{escape(name)} on Ubuntu</name>
            <success_text>You are connected to {escape(name)}.</success_text>
            <conditions>
              <condition key="os" operator="EQ">ubuntu</condition>
              <condition key="type" operator="EQ">1</condition>
            </conditions>
            <sections>
              <section id="1">{''.join(settings)}</section>
            </sections>
          </profile>
        </profiles>
      </network_item>"""


def main():
    ca_path, server, output = sys.argv[1:4]
    sign_in = "--no-sign-in" not in sys.argv[4:]
    with open(ca_path) as f:
        ca = f.read().strip()
    outer = [] if sign_in else [setting(40015, required="1", additional="anonymous@testbed.test")]
    peap = item("Staff wired (PEAP)", "Wall sockets, 802.1X with PEAP and the organisation's CA",
                [setting(40043, additional="Staff wired PEAP"),
                 setting(40013, additional="PEAP"),
                 setting(40042, required="MSCHAPV2")] + outer +
                [setting(61302, additional="Demo Root CA", unenforced=ca)], sign_in)
    ttls = item("Staff wired (TTLS)", "Wall sockets, 802.1X with TTLS and PAP",
                [setting(40043, additional="Staff wired TTLS"),
                 setting(40013, additional="TTLS"),
                 setting(40014, required="PAP"),
                 setting(61302, additional="Demo Root CA", unenforced=ca)], sign_in)
    text = f"""<?xml version="1.0" encoding="UTF-8"?>
<contents>
  <content>
    <network version="1">
      <name>Demonstration Organisation</name>
      <welcome_title>Welcome to the demonstration network</welcome_title>
      <description>Wired 802.1X networks of the test bed</description>
      <server_address>{escape(server)}/pipe/postData.php</server_address>
      <contact>
        <message>The help desk answers on weekdays.</message>
        <name>Demo Help Desk</name>
        <email>help@testbed.test</email>
        <phone>+1 555 0100</phone>
      </contact>
      <network_items>{peap}{ttls}
      </network_items>
    </network>
  </content>
  <checksum>0</checksum>
</contents>
"""
    with open(output, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
