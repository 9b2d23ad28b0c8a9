#!/usr/bin/env bash
# Makes a throw-away update signing key pair for the tests in a build folder:
#   update_key.sh DIR   writes DIR/private.pem and DIR/public.hex, the public
#                       key as the program takes it (a P-256 public key blob in
#                       hexadecimal: magic, length 32, X, Y).
# The private key never leaves the build folder.
set -euo pipefail
dir=$1
mkdir -p "$dir"
openssl ecparam -name prime256v1 -genkey -noout -out "$dir/private.pem" 2>/dev/null
# The DER public key ends with the uncompressed point 04 || X || Y.
point=$(openssl ec -in "$dir/private.pem" -pubout -outform DER 2>/dev/null | tail -c 64 | od -An -v -tx1 | tr -d ' \n')
printf '4543533120000000%s' "$point" > "$dir/public.hex"
