#!/usr/bin/env python3
"""Writes protected.pdf: one page, standard security handler (RC4, 40 bit), user password "kalvung";
and protected-outline.pdf: the same with a one-entry outline, its title encrypted too.

Run once by hand; the output is committed beside this script. Only the standard library is used.
"""
import hashlib
import struct
from pathlib import Path

PAD = bytes.fromhex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A")
USER = b"kalvung"
OWNER = b"owner-kalvung"
FILE_ID = bytes.fromhex("6b616c76756e672d66697874757265")
PERMS = -4  # every permission


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) % 256
        s[i], s[j] = s[j], s[i]
    i = j = 0
    out = bytearray()
    for b in data:
        i = (i + 1) % 256
        j = (j + s[i]) % 256
        s[i], s[j] = s[j], s[i]
        out.append(b ^ s[(s[i] + s[j]) % 256])
    return bytes(out)


def padded(pw):
    return (pw + PAD)[:32]


owner_key = hashlib.md5(padded(OWNER)).digest()[:5]
O = rc4(owner_key, padded(USER))
key = hashlib.md5(padded(USER) + O + struct.pack("<i", PERMS) + FILE_ID).digest()[:5]
U = rc4(key, PAD)


def obj_key(num, gen=0):
    return hashlib.md5(key + struct.pack("<i", num)[:3] + struct.pack("<i", gen)[:2]).digest()[:10]


content = b"BT /F1 24 Tf 72 700 Td (Geschuetzt) Tj ET\n0 0 1 rg 100 100 200 200 re f\n"
enc_content = rc4(obj_key(4), content)

objects = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
    b"/Resources << /Font << /F1 5 0 R >> >> >>",
    b"<< /Length %d >>\nstream\n" % len(enc_content) + enc_content + b"\nendstream",
    b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    b"<< /Filter /Standard /V 1 /R 2 /O <" + O.hex().encode() + b"> /U <" + U.hex().encode()
    + b"> /P %d >>" % PERMS,
]



def write(name, objects):
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for n, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % n + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for off in offsets:
        out += b"%010d 00000 n \n" % off
    out += (b"trailer\n<< /Size %d /Root 1 0 R /Encrypt 6 0 R /ID [<%s> <%s>] >>\nstartxref\n%d\n%%%%EOF\n"
            % (len(objects) + 1, FILE_ID.hex().encode(), FILE_ID.hex().encode(), xref))
    Path(__file__).with_name(name).write_bytes(out)


write("protected.pdf", objects)

title = rc4(obj_key(8), b"Geschuetzter Teil")
write("protected-outline.pdf",
      [b"<< /Type /Catalog /Pages 2 0 R /Outlines 7 0 R >>"] + objects[1:]
      + [b"<< /Type /Outlines /First 8 0 R /Last 8 0 R /Count 1 >>",
         b"<< /Title <" + title.hex().encode() + b"> /Parent 7 0 R /Dest [3 0 R /XYZ 0 792 0] >>"])
