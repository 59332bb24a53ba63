#!/usr/bin/python3
"""Small in-place edits of a PE32 image that the linker and makensis cannot
make, each followed by a fresh image checksum (if the file had one) and,
in an NSIS program, a fresh integrity check sum of its own.

  pe-edit.py rsrc-readonly <file>
      Clears the write bit of the .rsrc section: ld forces it on, though
      nothing writes to resources.
  pe-edit.py versioninfo <file> <key>=<value>...
      Replaces the string values of the VERSIONINFO resource (one string
      table, the language it has now), keeping its fixed part. The new
      resource must fit where the old one lies; the rest is zeroed.
"""
import struct
import sys
import zlib

IMAGE_SCN_MEM_WRITE = 0x80000000
RT_VERSION = 16


class Image:
    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            self.data = bytearray(f.read())
        d = self.data
        if d[:2] != b"MZ":
            sys.exit("%s: not an MZ file" % path)
        self.pe = struct.unpack_from("<I", d, 0x3C)[0]
        if d[self.pe:self.pe + 4] != b"PE\0\0":
            sys.exit("%s: not a PE file" % path)
        nsections, = struct.unpack_from("<H", d, self.pe + 6)
        opt_size, = struct.unpack_from("<H", d, self.pe + 20)
        self.opt = self.pe + 24
        if struct.unpack_from("<H", d, self.opt)[0] != 0x10B:
            sys.exit("%s: not PE32" % path)
        self.sections = []
        table = self.opt + opt_size
        for i in range(nsections):
            at = table + 40 * i
            name = bytes(d[at:at + 8]).rstrip(b"\0").decode("ascii", "replace")
            vsize, rva, raw_size, raw_ptr = struct.unpack_from("<IIII", d, at + 8)
            self.sections.append({"name": name, "header": at, "rva": rva, "vsize": vsize,
                                  "raw_size": raw_size, "raw_ptr": raw_ptr})

    def offset(self, rva):
        for s in self.sections:
            if s["rva"] <= rva < s["rva"] + max(s["vsize"], s["raw_size"]):
                return s["raw_ptr"] + rva - s["rva"]
        sys.exit("%s: RVA %#x lies in no section" % (self.path, rva))

    def fix_nsis_crc(self):
        """An NSIS program checks a CRC-32 of everything from byte 512 to the
        end of its data, stored right after it (the first 512 bytes and
        anything appended, a signature, are left out)."""
        signature = b"\xef\xbe\xad\xdeNullsoftInst"
        for header in range(512, len(self.data) - 28, 512):
            if self.data[header + 4:header + 20] == signature:
                break
        else:
            return
        flags, = struct.unpack_from("<I", self.data, header)
        if flags & 4:  # FH_FLAGS_NO_CRC
            return
        following, = struct.unpack_from("<I", self.data, header + 24)
        end = header + following - 4
        struct.pack_into("<I", self.data, end, zlib.crc32(bytes(self.data[512:end])))

    def save(self):
        self.fix_nsis_crc()
        at = self.opt + 64
        if struct.unpack_from("<I", self.data, at)[0] != 0:
            struct.pack_into("<I", self.data, at, 0)
            struct.pack_into("<I", self.data, at, checksum(self.data))
        with open(self.path, "wb") as f:
            f.write(self.data)

    def version_resource(self):
        """File offset of the first RT_VERSION data entry and of its data."""
        rva = struct.unpack_from("<I", self.data, self.opt + 96 + 8 * 2)[0]
        base = self.offset(rva)

        def entries(at):
            named, ids = struct.unpack_from("<HH", self.data, at + 12)
            for i in range(named + ids):
                ident, target = struct.unpack_from("<II", self.data, at + 16 + 8 * i)
                yield ident, target

        def first_leaf(target):
            while target & 0x80000000:
                target = next(entries(base + (target & 0x7FFFFFFF)))[1]
            return base + target

        for ident, target in entries(base):
            if ident == RT_VERSION:
                entry = first_leaf(target)
                data_rva, size = struct.unpack_from("<II", self.data, entry)
                return entry, self.offset(data_rva), size
        sys.exit("%s: no VERSIONINFO resource" % self.path)


def checksum(data):
    """The PE image checksum (as imagehlp's CheckSumMappedFile), of an image
    whose checksum field is zero."""
    total = 0
    padded = bytes(data) + (b"\0" if len(data) % 2 else b"")
    for (word,) in struct.iter_unpack("<H", padded):
        total += word
        total = (total & 0xFFFF) + (total >> 16)
    total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF


def block(key, value=b"", children=b"", text=False):
    """One VERSIONINFO node: length, value length, type, key, padding,
    value, padding, children."""
    k = (key + "\0").encode("utf-16-le")
    head = 6 + len(k)
    pad1 = b"\0" * ((4 - head % 4) % 4)
    body = value + b"\0" * ((4 - len(value) % 4) % 4)
    node = k + pad1 + body + children
    value_len = len(value) // 2 if text else len(value)
    return struct.pack("<HHH", 6 + len(node), value_len, 1 if text else 0) + node


def versioninfo(image, pairs):
    entry, at, size = image.version_resource()
    old = bytes(image.data[at:at + size])
    fixed_len = struct.unpack_from("<H", old, 2)[0]
    fixed_at = 6 + len("VS_VERSION_INFO\0".encode("utf-16-le"))
    fixed_at += (4 - fixed_at % 4) % 4
    fixed = old[fixed_at:fixed_at + fixed_len]
    # The language of the table there now, e.g. 040904b0.
    sfi = old.find("StringFileInfo".encode("utf-16-le"))
    lang_at = old.find(b"0\x00", sfi + 30)
    lang = old[lang_at:lang_at + 16].decode("utf-16-le")
    strings = b"".join(block(k, (v + "\0").encode("utf-16-le"), text=True)
                       for k, v in pairs)
    table = block(lang, children=strings, text=True)
    sfi_node = block("StringFileInfo", children=table, text=True)
    translation = struct.pack("<HH", int(lang[:4], 16), int(lang[4:], 16))
    var = block("VarFileInfo", children=block("Translation", translation), text=True)
    new = block("VS_VERSION_INFO", fixed, sfi_node + var)
    if len(new) > size:
        sys.exit("%s: the new VERSIONINFO (%d bytes) does not fit in %d" % (image.path, len(new), size))
    image.data[at:at + size] = new + b"\0" * (size - len(new))
    struct.pack_into("<I", image.data, entry + 4, len(new))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    command, path = sys.argv[1:3]
    image = Image(path)
    if command == "rsrc-readonly":
        found = [s for s in image.sections if s["name"] == ".rsrc"]
        if not found:
            sys.exit("%s: no .rsrc section" % path)
        at = found[0]["header"] + 36
        flags = struct.unpack_from("<I", image.data, at)[0]
        struct.pack_into("<I", image.data, at, flags & ~IMAGE_SCN_MEM_WRITE)
    elif command == "versioninfo":
        pairs = [a.split("=", 1) for a in sys.argv[3:]]
        if not pairs or any(len(p) != 2 for p in pairs):
            sys.exit("versioninfo needs key=value pairs")
        versioninfo(image, pairs)
    else:
        sys.exit(__doc__)
    image.save()


main()
