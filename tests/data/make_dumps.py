#!/usr/bin/env python3
"""Writes the identify dump fixtures of the tests (run from this directory)."""
import struct


def text(words, first, count, s):
    s = s.ljust(2 * count)
    for i in range(count):
        words[first + i] = (ord(s[2 * i]) << 8) | ord(s[2 * i + 1])


def integrity(words):
    total = 0xA5 + sum((w & 0xFF) + (w >> 8) for w in words[:255])
    words[255] = (((0x100 - (total & 0xFF)) & 0xFF) << 8) | 0xA5


def hdparm(words, device):
    lines = ["", device + ":"]
    for i in range(0, 256, 8):
        lines.append(" " + " ".join("%04x" % w for w in words[i:i + 8]))
    return "\n".join(lines) + "\n"


# A CompactFlash card: word 0 is 848Ah, LBA, no DMA.
cf = [0] * 256
cf[0] = 0x848A
cf[1], cf[3], cf[6] = 980, 8, 32
cf[7], cf[8] = 0x0003, 0xD400
text(cf, 10, 10, "CF0000000000000291")
text(cf, 23, 4, "Rev 1.1")
text(cf, 27, 20, "Tarvinox Virtual CF Card 128MB")
cf[47] = 0x8001
cf[49] = 0x0200
cf[53] = 0x0003
cf[54], cf[55], cf[56] = 980, 8, 32
cf[57], cf[58] = 0xD400, 0x0003
cf[59] = 0x0101
cf[60], cf[61] = 0xD400, 0x0003
cf[64] = 0x0003
cf[67], cf[68] = 120, 120
integrity(cf)
with open("cf_card.bin", "wb") as f:
    f.write(struct.pack("<256H", *cf))

# An ATAPI removable direct-access drive, as hdparm --Istdout prints it.
rd = [0] * 256
rd[0] = 0x80A0
text(rd, 10, 10, "")
text(rd, 23, 4, "E.08")
text(rd, 27, 20, "Tarvinox Virtual Removable RD-100")
rd[49] = 0x0B00
rd[53] = 0x0002
rd[63] = 0x0001
rd[64] = 0x0001
rd[67], rd[68] = 600, 180
rd[80] = 0x000E
integrity(rd)
rd[10] = 0   # no serial number
with open("atapi_removable.txt", "w") as f:
    f.write(hdparm(rd, "/dev/hdc"))

# Bad dumps.
with open("bad_size.bin", "wb") as f:
    f.write(bytes(range(200)))
good = hdparm(rd, "/dev/hdc").splitlines()
with open("bad_word.txt", "w") as f:
    bad = list(good)
    bad[5] = bad[5].replace(bad[5].split()[3], "00g0", 1)
    f.write("\n".join(bad) + "\n")
with open("too_few.txt", "w") as f:
    f.write("\n".join(good[:-1]) + "\n")
with open("too_many.txt", "w") as f:
    f.write("\n".join(good) + "\n 0000\n")
