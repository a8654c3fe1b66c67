#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [seconds per target, default 600] [target ...]
# Seeds are made with the openssl command line; findings (crash-*, timeout-*,
# oom-*) land in build/fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(certificate_fuzz request_fuzz private_key_fuzz package_fuzz)
fi
build=${FUZZ_BUILD:-build/fuzz}
VARNOKE_FUZZ_DEPS=1 scripts/deps.sh

CXX=clang++ cmake -S . -B "$build" -DVARNOKE_FUZZ=ON -DVARNOKE_SANITIZE=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel 2 --target "${targets[@]}"

# Seeds: a small certificate, request and key in every accepted form.
seeds="$build/seeds"
if [ ! -d "$seeds" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$seeds"/{certificate_fuzz,request_fuzz,private_key_fuzz,package_fuzz}
    openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out "$work/k.pem" 2>/dev/null
    cat >"$work/ext.cnf" <<'CNF'
[fea]
basicConstraints = CA:FALSE
keyUsage = digitalSignature, nonRepudiation
nsCertType = client, email
extendedKeyUsage = emailProtection, clientAuth
CNF
    subject='/x500UniqueIdentifier=ABC010101AB1 \/ WXYZ010101AB2/serialNumber=AAAA010101HDFRRR01/CN=JUAN PEREZ'
    openssl req -new -key "$work/k.pem" -subj "$subject" -out "$work/r.pem"
    openssl req -in "$work/r.pem" -outform DER -out "$seeds/request_fuzz/request.der"
    openssl x509 -req -in "$work/r.pem" -signkey "$work/k.pem" -days 365 \
        -extfile "$work/ext.cnf" -extensions fea -out "$work/c.pem" 2>/dev/null
    cp "$work/c.pem" "$seeds/certificate_fuzz/certificate.pem"
    openssl x509 -in "$work/c.pem" -outform DER -out "$seeds/certificate_fuzz/certificate.der"
    openssl pkcs8 -topk8 -v2 des-cbc -iter 2048 -provider legacy -provider default \
        -in "$work/k.pem" -outform DER -out "$seeds/private_key_fuzz/key.der" \
        -passout pass:Prueba2004
    openssl rsa -traditional -aes128 -in "$work/k.pem" -out "$seeds/private_key_fuzz/key.pem" \
        -passout pass:Prueba2004 2>/dev/null
    cp "$work/k.pem" "$seeds/private_key_fuzz/plain.pem"
    # Signed packages: a renewal (a request) and an envelope (an archive).
    cp "$seeds/request_fuzz/request.der" "$work/solicitud.req"
    (cd "$work" && zip -q -X sobre.zip solicitud.req)
    for content in solicitud.req sobre.zip; do
        openssl cms -sign -binary -nodetach -md sha1 -outform DER -in "$work/$content" \
            -signer "$work/c.pem" -inkey "$work/k.pem" -out "$seeds/package_fuzz/$content.p7"
    done
    cp "$seeds"/*/*.der "$seeds/package_fuzz/"
fi

# Key files that ask for an absurd amount of key-derivation work, built
# directly (the ciphertext does not matter: they must be refused unread).
if [ ! -f "$seeds/private_key_fuzz/pbkdf2-max.der" ]; then
    genconf() { # name, algorithm section lines
        local conf
        conf=$(mktemp)
        printf '%s\n' 'asn1 = SEQUENCE:epki' '[epki]' 'alg = SEQUENCE:alg' \
            'data = FORMAT:HEX,OCTETSTRING:00112233445566778899AABBCCDDEEFF' '[alg]' "${@:2}" >"$conf"
        openssl asn1parse -noout -genconf "$conf" -out "$seeds/private_key_fuzz/$1.der"
        rm -f "$conf"
    }
    pbes2=('oid = OID:PBES2' 'params = SEQUENCE:pbes2' '[pbes2]' 'kdf = SEQUENCE:kdf'
        'enc = SEQUENCE:enc' '[enc]' 'oid = OID:DES-CBC' 'iv = FORMAT:HEX,OCTETSTRING:0102030405060708'
        '[kdf]')
    salt=('params = SEQUENCE:p' '[p]' 'salt = FORMAT:HEX,OCTETSTRING:0102030405060708')
    genconf pbkdf2-max "${pbes2[@]}" 'oid = OID:PBKDF2' "${salt[@]}" 'iter = INTEGER:2147483647'
    genconf scrypt-huge-p "${pbes2[@]}" 'oid = OID:id-scrypt' "${salt[@]}" 'n = INTEGER:16384' \
        'r = INTEGER:8' 'p = INTEGER:4294967295'
    genconf pkcs12-max 'oid = OID:PBE-SHA1-3DES' "${salt[@]}" 'iter = INTEGER:2147483647'
    { echo '-----BEGIN ENCRYPTED PRIVATE KEY-----'
      openssl base64 -in "$seeds/private_key_fuzz/pbkdf2-max.der"
      echo '-----END ENCRYPTED PRIVATE KEY-----'; } >"$seeds/private_key_fuzz/pbkdf2-max.pem"
fi

status=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    max_len=8192
    [ "$target" = package_fuzz ] && max_len=65536
    echo "== $target: ${seconds}s"
    ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/$target" "$corpus" "$seeds/$target" \
        -max_total_time="$seconds" -max_len="$max_len" -timeout=5 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/" -print_final_stats=1 2>&1 |
        tee "$build/$target.log" | grep -E '^(#[0-9]+ +DONE|stat::|==[0-9]+==ERROR|SUMMARY)' ||
        true
    if ls "$findings"/* >/dev/null 2>&1; then
        echo "findings in $findings"
        status=1
    fi
done
exit $status
