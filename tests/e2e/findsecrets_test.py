#!/usr/bin/env python3
"""findsecrets.py finds a secret in every form the program writes it (scrambled, percent-encoded
once or twice, as the program's own logger and encoder write them) and tells the secrets a file
carries by design from those it must not hold.

Usage: findsecrets_test.py LOGTEXT_TOOL WORK_DIR
"""
import os
import shutil
import subprocess
import sys
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
# "-" and "." are where the program's encoding differs from the standard one; "+/=" are in every
# token the organisation's server hands out.
SECRETS = {"password": "pass-word.42", "guid": "Enrollment-1f2e.3d", "token": "TOKEN-a1.b2+/="}


def main():
    tool, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    secrets_file = os.path.join(work, "secrets.txt")
    with open(secrets_file, "w") as f:
        f.writelines(f"{name} {value}\n" for name, value in SECRETS.items())

    def logged(name, form, *values):
        """A log written by the program's logger with the values in that form."""
        path = os.path.join(work, name)
        subprocess.run([tool, "log", path, form], input="".join(v + "\n" for v in values).encode(), check=True)
        return path

    def written(name, text):
        path = os.path.join(work, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    password, guid, token = SECRETS["password"], SECRETS["guid"], SECRETS["token"]
    clean = written("clean.log", "[0s] <INFO> Connected.\n[1s] [*] 0=aN\n")
    # (what the check is given, whether it passes, texts its report must hold)
    cases = [
        ([logged("scrambled.log", "scrambled", password)], False, ["HOLDS password (as written, in a scrambled line)"]),
        ([logged("encoded.log", "encoded", password)], False, ["HOLDS password (percent-encoded as the program does)"]),
        ([logged("twice.log", "encoded-twice", password)], False,
         ["HOLDS password (percent-encoded twice as the program does)"]),
        ([clean], True, ["holds none of password, guid, token"]),
        # A value handed over percent-encoded in a URL's query is kept so, and encoded again in the
        # upload's body.
        ([logged("handed-over.log", "encoded", urllib.parse.quote(token, safe=""))], False,
         ["HOLDS token (percent-encoded, then again as the program does)"]),
        # The uploads: the enrolment values by design, in the body's encoding; the password never.
        (["--may-carry", "guid,token", logged("uploads.txt", "encoded", guid, token)], True,
         ["may carry guid, token by design and carries guid (percent-encoded as the program does), token (",
          "holds none of password"]),
        ([logged("uploads-without.txt", "encoded", guid, token)], False, ["HOLDS guid (", "token ("]),
        (["--may-carry", "guid,token", logged("uploads-password.txt", "encoded", guid, password)], False,
         ["carries guid (", "HOLDS password ("]),
        # What one file may carry says nothing about the next.
        (["--may-carry", "token", clean, logged("next.log", "encoded", token)], False,
         ["carries none of them", "next.log: HOLDS token ("]),
    ]
    failures = 0
    for arguments, passes, texts in cases:
        run = subprocess.run([sys.executable, os.path.join(HERE, "findsecrets.py"), "--unscrambler", tool,
                              secrets_file] + arguments, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        missing = [t for t in texts if t not in run.stdout]
        if (run.returncode == 0) != passes or missing:
            failures += 1
            print(f"FAILED: {' '.join(os.path.basename(a) for a in arguments)}: exit status {run.returncode}, "
                  f"missing {missing}\n{run.stdout}")
        else:
            print(f"ok: {' '.join(os.path.basename(a) for a in arguments)}")
    if failures == 0:
        shutil.rmtree(work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
