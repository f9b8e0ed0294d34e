#!/usr/bin/env python3
"""Manual pages for the install, written reproducibly (gzip without a time stamp).

  manpage.py cli ORVANTA_CLI OUT.1.gz   orvanta-cli(1) from the program's own help:
                                        every command its usage lists gets a section
                                        with its "--help" text, so a new command is
                                        documented as soon as the usage names it
  manpage.py gzip IN.1 OUT.1.gz         a written page, compressed
"""
import gzip
import re
import subprocess
import sys

VERSION_DATE = "2026-12-14"


def commands(usage):
    """The command names of the usage's list, in its order."""
    names, inside = [], False
    for line in usage.splitlines():
        if line.rstrip().endswith(":") and not line.startswith(" "):
            inside = line.startswith("Órdenes")
            continue
        m = re.match(r"^  ([a-z][a-z0-9-]*)(\s|$)", line)
        if inside and m and m.group(1) not in names:
            names.append(m.group(1))
    return names


def roff(text):
    """Text as it reads on a terminal, kept line for line."""
    out = []
    for line in text.rstrip("\n").splitlines():
        line = line.replace("\\", "\\e").replace("-", "\\-")
        if line.startswith((".", "'")):
            line = "\\&" + line
        out.append(line if line else ".sp")
    return "\n".join(out)


def run(cli, *args):
    return subprocess.run([cli, *args], check=True, capture_output=True,
                          text=True, encoding="utf-8").stdout


def cli_page(cli):
    usage = run(cli, "--help")
    version = run(cli, "--version").split()[-1]
    names = commands(usage)
    if not names:
        sys.exit("manpage.py: no commands found in the usage of " + cli)
    parts = [
        f'.TH ORVANTA\\-CLI 1 "{VERSION_DATE}" "Orvanta {version}" "Orvanta"',
        ".SH NAME",
        "orvanta\\-cli \\- read, compute, create and convert Orvanta problem files",
        ".SH SYNOPSIS",
        ".B orvanta\\-cli",
        ".I COMMAND",
        ".RI [ ARGUMENTS ]",
        ".br",
        ".B orvanta\\-cli",
        ".IR COMMAND \" \\-\\-help\"",
        ".SH DESCRIPTION",
        "Works on Orvanta's problem files without the windows: every result the",
        "program computes can be written as JSON or text. The program speaks Spanish;",
        "below is its own help.",
        ".PP",
        ".nf",
        roff(usage),
        ".fi",
        ".SH COMMANDS",
    ]
    for name in names:
        try:
            text = run(cli, name, "--help")
        except subprocess.CalledProcessError:
            # A command without its own help still gets its line of the usage.
            print(f"manpage.py: \"{name} --help\" failed; the usage line stands in",
                  file=sys.stderr)
            text = "\n".join(l for l in usage.splitlines() if l.startswith(f"  {name} "))
        parts += [f".SS {name}", ".nf", roff(text), ".fi"]
    parts += [
        ".SH EXIT STATUS",
        "0 on success; 2 on any failure, with a message on the standard error.",
        ".SH SEE ALSO",
        ".BR orvanta (1)",
        "",
    ]
    return "\n".join(parts)


def write_gz(text, path):
    with open(path, "wb") as f:
        with gzip.GzipFile(filename="", mode="wb", fileobj=f, compresslevel=9, mtime=0) as g:
            g.write(text.encode("utf-8"))


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("cli", "gzip"):
        sys.exit(__doc__)
    kind, source, out = sys.argv[1:]
    if kind == "cli":
        text = cli_page(source)
    else:
        with open(source, encoding="utf-8") as f:
            text = f.read()
    write_gz(text, out)


if __name__ == "__main__":
    main()
