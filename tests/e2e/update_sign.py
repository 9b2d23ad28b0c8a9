#!/usr/bin/env python3
"""Signs an update for the tests: prints the hexadecimal r || s signature of
"PREFIX VERSION\n" followed by the file's bytes, made with a test key.

    update_sign.py PRIVATE_PEM PREFIX VERSION FILE
"""
import subprocess
import sys


def der_to_raw(der: bytes) -> bytes:
    # SEQUENCE { INTEGER r, INTEGER s }
    assert der[0] == 0x30
    i = 2 if der[1] < 0x80 else 2 + (der[1] & 0x7F)
    out = b""
    for _ in range(2):
        assert der[i] == 0x02
        n = der[i + 1]
        value = der[i + 2 : i + 2 + n].lstrip(b"\0")
        out += value.rjust(32, b"\0")
        i += 2 + n
    return out


def main() -> None:
    key, prefix, version, path = sys.argv[1:5]
    with open(path, "rb") as f:
        data = f"{prefix} {version}\n".encode() + f.read()
    der = subprocess.run(["openssl", "dgst", "-sha256", "-sign", key], input=data,
                         capture_output=True, check=True).stdout
    print(der_to_raw(der).hex())


main()
