// The page cipher of coded archives (cifrario.h), on OpenSSL's libcrypto.

#include "platform/jet/cifrario.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>

namespace jet::cifra {

namespace {

constexpr int kDati = kPagina - kRiserva;  // where the reserved bytes begin
constexpr int kVettore = 16;
constexpr int kHmac = 20;
constexpr unsigned char kMascheraSale = 0x3a;
constexpr char kIntestazione[kSale] = "SQLite format 3";  // and its NUL

// Where the encrypted part of page pgno begins.
int Inizio(quint32 pgno) { return pgno == 1 ? kSale : 0; }

}  // namespace

bool NuovoSale(unsigned char* sale) { return RAND_bytes(sale, kSale) == 1; }

namespace {

constexpr int kChiave = 32;

int Esadecimale(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The n bytes written as 2n hexadecimal digits at testo; false when they are not.
bool DaEsadecimale(const char* testo, int n, unsigned char* uscita) {
    for (int i = 0; i < n; ++i) {
        const int alto = Esadecimale(testo[2 * i]), basso = Esadecimale(testo[2 * i + 1]);
        if (alto < 0 || basso < 0) return false;
        uscita[i] = static_cast<unsigned char>(alto << 4 | basso);
    }
    return true;
}

// A code written as the key itself: X'<64 hexadecimal digits>' (either
// case), or the key and the salt, X'<64 + 32 digits>'.
bool ChiaveGrezza(const char* codice, int n, unsigned char* chiave, unsigned char* sale,
                  bool* conSale) {
    const int soloChiave = 2 * kChiave + 3, conIlSale = 2 * (kChiave + kSale) + 3;
    if ((n != soloChiave && n != conIlSale) || (codice[0] != 'x' && codice[0] != 'X') ||
        codice[1] != '\'' || codice[n - 1] != '\'')
        return false;
    *conSale = n == conIlSale;
    return DaEsadecimale(codice + 2, kChiave, chiave) &&
           (!*conSale || DaEsadecimale(codice + 2 + 2 * kChiave, kSale, sale));
}

}  // namespace

Cifrario::~Cifrario() {
    EVP_CIPHER_CTX_free(cifra_);
    EVP_CIPHER_CTX_free(decifra_);
    EVP_MAC_CTX_free(hmac_);
}

bool Cifrario::Imposta(const char* codice, int n, const unsigned char* sale) {
    pronto_ = false;
    std::memcpy(sale_, sale, kSale);
    unsigned char chiave[kChiave], chiaveHmac[kChiave], saleHmac[kSale], saleDato[kSale];
    // The key as the code writes it is taken as it is, without the
    // derivation; with its salt, that salt is the file's.
    bool conSale = false;
    const bool grezza = ChiaveGrezza(codice, n, chiave, saleDato, &conSale);
    if (grezza && conSale) std::memcpy(sale_, saleDato, kSale);
    for (int i = 0; i < kSale; ++i) saleHmac[i] = sale_[i] ^ kMascheraSale;
    bool ok = (grezza || PKCS5_PBKDF2_HMAC(codice, n, sale_, kSale, kIterazioni, EVP_sha1(),
                                           kChiave, chiave) == 1) &&
              PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(chiave), kChiave, saleHmac, kSale, 2,
                                EVP_sha1(), kChiave, chiaveHmac) == 1;
    if (ok) {
        if (!cifra_) cifra_ = EVP_CIPHER_CTX_new();
        if (!decifra_) decifra_ = EVP_CIPHER_CTX_new();
        if (!hmac_) {
            EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
            hmac_ = mac ? EVP_MAC_CTX_new(mac) : nullptr;
            EVP_MAC_free(mac);
        }
        char sha1[] = "SHA1";
        const OSSL_PARAM parametri[] = {
            OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, sha1, 0), OSSL_PARAM_END};
        ok = cifra_ && decifra_ && hmac_ &&
             EVP_EncryptInit_ex(cifra_, EVP_aes_256_cbc(), nullptr, chiave, nullptr) == 1 &&
             EVP_DecryptInit_ex(decifra_, EVP_aes_256_cbc(), nullptr, chiave, nullptr) == 1 &&
             EVP_CIPHER_CTX_set_padding(cifra_, 0) == 1 &&
             EVP_CIPHER_CTX_set_padding(decifra_, 0) == 1 &&
             EVP_MAC_init(hmac_, chiaveHmac, sizeof chiaveHmac, parametri) == 1;
    }
    OPENSSL_cleanse(chiave, sizeof chiave);
    OPENSSL_cleanse(chiaveHmac, sizeof chiaveHmac);
    OPENSSL_cleanse(saleDato, sizeof saleDato);
    pronto_ = ok;
    return ok;
}

// The HMAC of the encrypted data and vector of a page, and its number.
bool Cifrario::Hmac(const unsigned char* pagina, quint32 pgno, unsigned char* uscita) {
    const unsigned char numero[4] = {quint8(pgno), quint8(pgno >> 8), quint8(pgno >> 16),
                                     quint8(pgno >> 24)};
    const int da = Inizio(pgno);
    size_t n = 0;
    // No key given: the one set by Imposta is used again.
    return EVP_MAC_init(hmac_, nullptr, 0, nullptr) == 1 &&
           EVP_MAC_update(hmac_, pagina + da, size_t(kDati + kVettore - da)) == 1 &&
           EVP_MAC_update(hmac_, numero, sizeof numero) == 1 &&
           EVP_MAC_final(hmac_, uscita, &n, kHmac) == 1 && n == size_t(kHmac);
}

bool Cifrario::Cifra(const unsigned char* chiaro, unsigned char* cifrato, quint32 pgno) {
    if (!pronto_) return false;
    const int da = Inizio(pgno);
    unsigned char* riserva = cifrato + kDati;
    // The vector first, and random bytes after the HMAC.
    if (RAND_bytes(riserva, kRiserva) != 1) return false;
    if (pgno == 1) std::memcpy(cifrato, sale_, kSale);
    int n = 0, fine = 0;
    if (EVP_EncryptInit_ex(cifra_, nullptr, nullptr, nullptr, riserva) != 1 ||
        EVP_EncryptUpdate(cifra_, cifrato + da, &n, chiaro + da, kDati - da) != 1 ||
        EVP_EncryptFinal_ex(cifra_, cifrato + da + n, &fine) != 1 || n + fine != kDati - da)
        return false;
    return Hmac(cifrato, pgno, riserva + kVettore);
}

bool Cifrario::Autentica(const unsigned char* pagina, quint32 pgno) {
    if (!pronto_) return false;
    unsigned char atteso[kHmac];
    return Hmac(pagina, pgno, atteso) &&
           CRYPTO_memcmp(atteso, pagina + kDati + kVettore, kHmac) == 0;
}

bool Cifrario::Decifra(unsigned char* pagina, quint32 pgno) {
    if (!Autentica(pagina, pgno)) return false;
    const int da = Inizio(pgno);
    int n = 0, fine = 0;
    // In place: the vector lies in the reserved bytes, which stay as they are.
    if (EVP_DecryptInit_ex(decifra_, nullptr, nullptr, nullptr, pagina + kDati) != 1 ||
        EVP_DecryptUpdate(decifra_, pagina + da, &n, pagina + da, kDati - da) != 1 ||
        EVP_DecryptFinal_ex(decifra_, pagina + da + n, &fine) != 1 || n + fine != kDati - da)
        return false;
    if (pgno == 1) std::memcpy(pagina, kIntestazione, kSale);
    return true;
}

}  // namespace jet::cifra
