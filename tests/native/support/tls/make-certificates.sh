#!/usr/bin/env bash
# Makes the test certificates in this folder (run once; they are kept in git
# and valid for 100 years): a test authority, and with one server key a
# certificate it issued for "localhost" and 127.0.0.1, one it issued for
# another name, and a self-signed one for "localhost".
set -euo pipefail
cd "$(dirname "$0")"
days=36500
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/ca.key" -out ca.pem -days $days \
  -subj "/CN=Kavelund Test Authority" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
openssl genrsa -out server.key 2048

issue() {  # name, subject alternative names
  openssl req -new -key server.key -subj "/CN=$2" -out "$work/$1.csr"
  printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\nsubjectAltName=%s\n' "$3" \
    > "$work/$1.ext"
  openssl x509 -req -in "$work/$1.csr" -CA ca.pem -CAkey "$work/ca.key" -CAcreateserial -CAserial "$work/ca.srl" \
    -days $days -extfile "$work/$1.ext" -out "$1.pem"
}
issue localhost localhost "DNS:localhost,IP:127.0.0.1"
issue other-name other.example "DNS:other.example"

openssl req -x509 -key server.key -out self-signed.pem -days $days -subj "/CN=localhost" \
  -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" -addext "extendedKeyUsage=serverAuth"
