#!/usr/bin/env python3
"""Makes the archives a restore must refuse, from a real backup archive of the program.

    hostile_zip.py KIND OUT BASE.zip

Each archive holds the base archive's entries (a good fitdesk.db among them) and one hostile
piece, so that a restore that unpacked entry by entry would already have written the good
ones when it met the bad one.
"""
import io
import os
import sqlite3
import struct
import subprocess
import sys
import tempfile
import zipfile


def deflated(name):
    info = zipfile.ZipInfo(name)
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


def base_entries(base):
    with zipfile.ZipFile(base) as z:
        return [(i, z.read(i.filename)) for i in z.infolist()]


def copy_base(out, base, skip=()):
    z = zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED)
    for info, data in base_entries(base):
        if info.filename not in skip:
            z.writestr(info, data)
    return z


def base_db(base):
    for info, data in base_entries(base):
        if info.filename == "fitdesk.db":
            return data
    raise SystemExit("no fitdesk.db in base")


def with_db(out, base, change):
    """the base archive with its database changed by `change(connection)`"""
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "fitdesk.db")
        with open(path, "wb") as f:
            f.write(base_db(base))
        con = sqlite3.connect(path)
        change(con)
        con.commit()
        con.execute("PRAGMA journal_mode=DELETE")
        con.close()
        z = copy_base(out, base, skip=("fitdesk.db",))
        z.write(path, "fitdesk.db")
        z.close()


def main():
    kind, out, base = sys.argv[1], sys.argv[2], sys.argv[3]
    if kind in ("traversal", "absolute", "backslash", "subfolder", "drive"):
        name = {"traversal": "../evil.txt", "absolute": "/tmp/fit-evil.txt",
                "backslash": "..\\evil.txt", "subfolder": "Data/fitdesk.db",
                "drive": "C:evil.txt"}[kind]
        z = copy_base(out, base)
        z.writestr(zipfile.ZipInfo(name), b"evil")
        z.close()
    elif kind == "symlink":
        z = copy_base(out, base)
        info = zipfile.ZipInfo("notes.txt")
        info.create_system = 3
        info.external_attr = (0o120777 << 16)
        z.writestr(info, b"/etc/passwd")
        z.close()
    elif kind == "folder":
        z = copy_base(out, base)
        z.writestr(zipfile.ZipInfo("sub/"), b"")
        z.close()
    elif kind in ("duplicate", "casedup"):
        z = copy_base(out, base)
        name = "fitdesk.db" if kind == "duplicate" else "FITDESK.DB"
        import warnings
        warnings.simplefilter("ignore")
        z.writestr(zipfile.ZipInfo(name), b"x" * 100)
        z.close()
    elif kind == "bomb":
        z = copy_base(out, base)
        z.writestr(zipfile.ZipInfo("zeros.bin"), b"", zipfile.ZIP_DEFLATED)
        z.close()
        # 256 MB of zeros, deflated in pieces without holding them in memory
        z = zipfile.ZipFile(out, "a", zipfile.ZIP_DEFLATED)
        with z.open(deflated("more-zeros.bin"), "w") as f:
            block = b"\0" * (1 << 20)
            for _ in range(256):
                f.write(block)
        z.close()
    elif kind == "liar":
        # 100 MB of zeros whose headers claim 10 KB: only counting the bytes finds it out
        z = copy_base(out, base)
        with z.open(deflated("zeros.bin"), "w") as f:
            block = b"\0" * (1 << 20)
            for _ in range(100):
                f.write(block)
        z.close()
        data = bytearray(open(out, "rb").read())
        name = b"zeros.bin"
        for signature, size_at in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
            at = 0
            while True:
                at = data.find(signature, at)
                if at < 0:
                    break
                name_len = struct.unpack_from("<H", data, at + (26 if size_at == 22 else 28))[0]
                start = at + (30 if size_at == 22 else 46)
                if data[start:start + name_len] == name:
                    struct.pack_into("<I", data, at + size_at, 10240)
                at += 4
        open(out, "wb").write(bytes(data))
    elif kind == "truncated":
        with open(base, "rb") as f:
            data = f.read()
        with open(out, "wb") as f:
            f.write(data[: len(data) // 2])
    elif kind == "notzip":
        with open(out, "wb") as f:
            f.write(b"This is a text file, not a zip archive.\n" * 50)
    elif kind == "foreign":
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "fitdesk.db")
            con = sqlite3.connect(path)
            con.execute("create table notes(id integer primary key, text)")
            con.execute("insert into notes(text) values ('another program')")
            con.commit()
            con.close()
            z = copy_base(out, base, skip=("fitdesk.db",))
            z.write(path, "fitdesk.db")
            z.close()
    elif kind == "notdatabase":
        z = copy_base(out, base, skip=("fitdesk.db",))
        z.writestr("fitdesk.db", b"just some bytes" * 1000)
        z.close()
    elif kind == "damaged":
        data = bytearray(base_db(base))
        page = 4096
        # the second half of the file: table and index pages, not the header
        for off in range(len(data) // 2, len(data) - 16, page):
            data[off + 8: off + 200] = os.urandom(192)
        z = copy_base(out, base, skip=("fitdesk.db",))
        z.writestr("fitdesk.db", bytes(data))
        z.close()
    elif kind == "badindex":
        # an index that holds another index's entries: the structure reads well, only the
        # integrity check finds the rows missing from it
        def swap_roots(c):
            roots = dict(c.execute(
                "select name, rootpage from sqlite_master where type='index' and tbl_name='Gomast'"
                " and sql is not null").fetchall())
            names = sorted(roots)
            c.execute("PRAGMA writable_schema=ON")
            c.execute("update sqlite_master set rootpage=? where name=?",
                      (roots[names[1]], names[0]))
        with_db(out, base, swap_roots)
    elif kind == "trigger":
        with_db(out, base, lambda c: c.execute(
            "create trigger t after insert on Gomast begin delete from Visit; end"))
    elif kind == "olderversion":
        # the structure of a version that had neither the photo field nor the backup path
        def older(c):
            c.execute('alter table Gomast drop column "imgpath"')
            c.execute('alter table Setup drop column "BackupPath"')
        with_db(out, base, older)
    elif kind == "missingfield":
        # a field no upgrade adds
        with_db(out, base, lambda c: c.execute('alter table Gomast drop column "NameEng"'))
    elif kind == "paradox":
        z = zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED)
        for name in ("GOMAST.DB", "GOMAST.PX", "Gomast.XG0", "VISIT.DB", "VISIT.PX"):
            z.writestr(name, os.urandom(2048))
        z.close()
    elif kind == "nodatabase":
        z = zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED)
        z.writestr("readme.txt", b"nothing to restore")
        z.close()
    elif kind == "encrypted":
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "fitdesk.db")
            with open(path, "wb") as f:
                f.write(base_db(base))
            subprocess.run(["zip", "-q", "-j", "-P", "secret", out, path], check=True)
    else:
        raise SystemExit("unknown kind " + kind)


if __name__ == "__main__":
    main()
