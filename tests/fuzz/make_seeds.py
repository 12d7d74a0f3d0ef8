#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target into tests/fuzz/corpus/<target>/.

The log seeds are the text lines of the scan tests (their string literals,
one a line, CR LF ends), so every line form the scanners know is in a seed;
the binary seeds are small MAKEWILD.DAT and CONFDESC.DAT files laid out as the
BBS package writes them. Run it again after the tests gain new line forms.
"""
import pathlib
import re
import struct

HERE = pathlib.Path(__file__).resolve().parent
TESTS = HERE.parent
CORPUS = HERE / "corpus"

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def unescape(text):
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if c != "\\":
            out += c.encode("latin-1", "replace")
            i += 1
            continue
        n = text[i + 1]
        i += 2
        simple = {"n": b"\n", "r": b"\r", "t": b"\t", "0": b"\0", "\\": b"\\", '"': b'"', "'": b"'"}
        if n == "x":
            digits = re.match(r"[0-9a-fA-F]{1,2}", text[i:]).group(0)
            out.append(int(digits, 16))
            i += len(digits)
        elif n in simple:
            out += simple[n]
        else:
            out += n.encode("latin-1", "replace")
    return bytes(out)


def literals(source):
    return literals_of(source.read_text(encoding="latin-1"))


def literals_of(text):
    found = []
    for line in text.splitlines():
        if line.lstrip().startswith(("#include", "//", "TEST(")):
            continue
        found += [unescape(m.group(1)) for m in LITERAL.finditer(line)]
    return found


def as_log(lines):
    return b"".join(l + b"\r\n" for l in lines if b"\r" not in l and b"\n" not in l)


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def counted(text, size):
    return bytes([len(text)]) + text + b"\0" * (size - 1 - len(text))


def makewild(layout, version, name, areas, conferences, size=1280):
    data = bytearray(max(size, 1280))
    data[0 : 1 + len(version)] = bytes([len(version)]) + version
    name_at, areas_at, conf_at = (64, 801, 803) if layout == 3 else (99, 1105, 1107)
    data[name_at : name_at + 1 + len(name)] = bytes([len(name)]) + name
    data[areas_at : areas_at + 2] = struct.pack("<H", areas)
    data[conf_at : conf_at + 2] = struct.pack("<H", conferences)
    return bytes(data[:size])


def confdesc(names, record=600):
    return b"".join(counted(n, record) for n in names)


def tool_literals(source):
    """The literals of a mail tool's test file, split into those of its
    transfer-date tests (suites named ...TransferDates) and the rest."""
    dates, counts = [], []
    text = source.read_text(encoding="latin-1")
    chunks = re.split(r"^(?=TEST\()", text, flags=re.M)
    for chunk in chunks:
        suite = re.match(r"TEST\((\w+),", chunk)
        found = literals_of(chunk)
        (dates if suite and suite.group(1).endswith("TransferDates") else counts).extend(found)
    return dates, counts


# One log target a mail tool: its tests are tests/scan/tools/<tool>_test.cpp.
for source in sorted((TESTS / "scan" / "tools").glob("*_test.cpp")):
    dates, counts = tool_literals(source)
    target = source.stem[: -len("_test")] + "_log"
    write(target, "transfer_dates.log", as_log(dates))
    write(target, "traffic.log", as_log(counts))
    write(target, "both.log", as_log(dates + counts))

config_lines = []
for source in sorted((TESTS / "driver" / "configuration").glob("configuration*_test.cpp")):
    config_lines += [l for l in literals(source) if re.match(rb"[A-Z]+=", l)]
write("configuration", "test_lines.cfg", as_log(config_lines))
write("configuration", "full.cfg", as_log([
    b"BBSNAME=The Kestral Test BBS",
    b"BULLETIN=C:\\WC\\DISP\\BULL12.BBS CLS PAUSE",
    b"HELLO=C:\\WC\\HELLO.RIP ENTER",
    b"TOMCAT=C:\\WC\\TOMCAT.BBS",
    b"WCMAIL=C:\\WC\\WCMAIL.TXT",
    b"HIGHLIGHT=0, 5, 30-45,100",
    b"EXCLUDE=,,7,",
    b"LOGFILE=C:\\WC\\HUB.LOG", b"LOGTYPE=TNET", b"HUBID=NET1", b"NETNAME=First Net",
    b"LOGFILE=C:\\WC\\HUB.LOG", b"LOGTYPE=WCGATE", b"HUBID=net2", b"NETNAME=@NET2.DSC",
]))

write("makewild", "version4.dat", makewild(4, b"4.10", b"Kestral Test BBS", 50, 100))
write("makewild", "version3.dat", makewild(3, b"3.90", b"Old Board", 8, 30))
write("makewild", "version4_long.dat", makewild(4, b"4.01", b"x" * 60, 65535, 32760, 1400))
write("makewild", "truncated.dat", makewild(4, b"4.10", b"Cut Short", 50, 100, 700))
write("makewild", "unknown_version.dat", makewild(4, b"5.00", b"Future BBS", 50, 100))

names = [b"Main Board", b"Sysop", b"Netmail", b"@0E@Colour", b"x" * 25, b"y" * 26, b"Nul\0Inside"]
for version, areas in ((3, 8), (4, 50), (4, 1)):
    size = 600 if version == 3 else (areas - 1) // 8 + 729
    header = struct.pack("<HHHH", 0 if version == 3 else 1, areas, 3, 5)
    write("confdesc_lookup", f"v{version}_{areas}.dat", header + confdesc(names, size))
write("confdesc_lookup", "uninitialised.dat", struct.pack("<HHHH", 1, 50, 0, 2) + b"\0" * 1500)
write("confdesc_lookup", "short.dat", struct.pack("<HHHH", 1, 50, 2, 0) + confdesc(names[:2], 734)[:900])
write("confdesc_table", "names.dat", struct.pack("<H", 10) + confdesc(names))
write("confdesc_table", "short.dat", struct.pack("<H", 998) + confdesc(names)[:1500])

write("rip_companion", "template.rip", as_log([
    b"!|*|L00000000|c0F", b"", b"!|1K|#|#|#", b"!|Y06000400|@0C0FKestral"]))
write("rip_companion", "lone_ends.rip", b"!|*\r\r\n!|L0000\n\n!|#|#|#\r")

write("hub_description", "two_lines.dsc", b"96041521:05\nFirst line of the net\r\n\r\nSecond line " + b"z" * 70 + b"\r\n")
write("hub_description", "time_only.dsc", b"21:05\n@0E@Colour line\rlone CR\nlone LF")
write("hub_description", "empty_date.dsc", b"\n")

for i, text in enumerate([b"12.BBS", b" 1 2 ", b"-3.5E+2", b"1.25D3", b".5", b"&H1F", b"&o777",
                          b"2.5", b"1E400", b"-1e-400", b"99999999999", b"&HFFFFFFFFFF"]):
    write("number_value", f"n{i}", text)

for i, text in enumerate([
        b"C=/srv/bbs;D=/mnt/cd\nC:\\WC;D:\\\nC:\\WC\\LOGS\\NET1.LOG",
        b"C=/\n/usr/bin:/bin::\nD:NET1.LOG",
        b"x=;;C=relative\nC:\\;;D:\\\n..\\..\\..\\WC\\makewild.dat",
        b"\n\nC:\\WC\\*.*",
        b"D=/a\nC:\\WC\nc:/wc/sub dir/A.B.?",
        b"\n\nWC\\LOGS\\",
]):
    write("dos_path", f"p{i}", text)

bulletins = list((TESTS.parent / "examples").rglob("*.BBS")) if (TESTS.parent / "examples").exists() else []
for i, path in enumerate(sorted(bulletins)[:4]):
    write("view_render", f"example{i}.bbs", path.read_bytes())
write("view_render", "codes.bbs", b"@CLS@@0E@Hello @1F@World@PAUSE@\r\n@X@ @GG@ @0E\r\n\x01\x02\x03\x7f\xb0\xdb\r\n\x0cpage two@ENTER@\r\n")
write("view_render", "rip.bbs", b"!|*|L0000\\\r\ncontinued\r\n\x01|1K\r\n\x02|#\r\nText after\r\n" + b"w" * 200 + b"\r\n")

# A dictionary per log target: every text of the tool's tests, so that the
# fuzzer puts whole keywords ("Hub name: ", " starting (IMPORT)") together.
DICTS = HERE / "dict"
DICTS.mkdir(exist_ok=True)
for source in sorted((TESTS / "scan" / "tools").glob("*_test.cpp")):
    tool = source.stem[: -len("_test")]
    words = set(literals(source))
    entries = []
    for w in sorted(words):
        if not w or len(w) > 64:
            continue
        entries.append('"' + "".join(chr(b) if 32 <= b < 127 and chr(b) not in '"\\' else "\\x%02X" % b for b in w) + '"')
    (DICTS / f"{tool}_log.dict").write_text("\n".join(entries) + "\n")

# Three texts (one counted only at a line start, one without regard to case)
# and a block holding each of them, near-misses and line ends.
write("text_finder", "seed1", b"\x03\x05Hub n\x02\x07 msgs i\x00\x04from\x01\x00"
      b"Hub name: NET1\r\n  12 msgs into 5\r\n  3 MSGS FROM 7\r\nhub n\n" + b"x" * 100 + b"Hub n")
