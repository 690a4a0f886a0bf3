// The page cipher of coded archives (cifrario.h), on OpenSSL's libcrypto.

// A page's HMAC runs on SHA-1's own functions, which OpenSSL 3 marks as
// old: a copy of a kept state there is a plain copy of a structure, where
// the digest interface's copy allocates and frees a context of its
// provider twice a page (a third of the HMAC's time).
#define OPENSSL_SUPPRESS_DEPRECATED

#include "platform/jet/cifrario.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <pthread.h>

#include <atomic>
#include <cstring>
#include <new>

namespace jet::cifra {

namespace {

constexpr int kDati = kPagina - kRiserva;  // where the reserved bytes begin
constexpr int kVettore = 16;
constexpr int kHmac = 20;
constexpr unsigned char kMascheraSale = 0x3a;
constexpr char kIntestazione[kSale] = "SQLite format 3";  // and its NUL
constexpr int kBloccoSha1 = 64;
constexpr unsigned char kPadInterno = 0x36, kPadEsterno = 0x5c;

// The forks of this process: a child never gives out the random bytes its
// parent drew before the fork (both would use them).
std::atomic<unsigned> forche{0};
void Biforcato() { forche.fetch_add(1, std::memory_order_relaxed); }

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

struct Cifrario::Pad {
    SHA_CTX interno, esterno;
};

Cifrario::~Cifrario() {
    EVP_CIPHER_CTX_free(cifra_);
    EVP_CIPHER_CTX_free(decifra_);
    if (pad_) OPENSSL_cleanse(pad_, sizeof *pad_);
    delete pad_;
    OPENSSL_cleanse(scorta_, sizeof scorta_);
}

// The HMAC-SHA1 key (n bytes, at most a block) as the digest states of its
// inner and outer pads.
bool Cifrario::ChiaviHmac(const unsigned char* chiave, int n) {
    if (!pad_) pad_ = new (std::nothrow) Pad;
    if (!pad_ || n > kBloccoSha1) return false;
    unsigned char dentro[kBloccoSha1], fuori[kBloccoSha1];
    for (int i = 0; i < kBloccoSha1; ++i) {
        const unsigned char k = i < n ? chiave[i] : 0;
        dentro[i] = k ^ kPadInterno;
        fuori[i] = k ^ kPadEsterno;
    }
    const bool ok = SHA1_Init(&pad_->interno) == 1 &&
                    SHA1_Update(&pad_->interno, dentro, sizeof dentro) == 1 &&
                    SHA1_Init(&pad_->esterno) == 1 &&
                    SHA1_Update(&pad_->esterno, fuori, sizeof fuori) == 1;
    OPENSSL_cleanse(dentro, sizeof dentro);
    OPENSSL_cleanse(fuori, sizeof fuori);
    return ok;
}

// A page's reserved random bytes, from the stock drawn for many pages (a
// draw costs as much for one page as for all of them); each used once and
// wiped from the stock.
bool Cifrario::Casuali(unsigned char* uscita) {
    static const bool seguite = pthread_atfork(nullptr, nullptr, Biforcato) == 0;
    const unsigned ora = forche.load(std::memory_order_relaxed);
    if (!seguite || usate_ == kScortaPagine || forche_ != ora) {
        if (RAND_bytes(scorta_, sizeof scorta_) != 1) {
            usate_ = kScortaPagine;
            return false;
        }
        usate_ = 0;
        forche_ = ora;
    }
    unsigned char* p = scorta_ + usate_++ * kRiserva;
    std::memcpy(uscita, p, kRiserva);
    OPENSSL_cleanse(p, kRiserva);
    return true;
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
        ok = cifra_ && decifra_ &&
             EVP_EncryptInit_ex(cifra_, EVP_aes_256_cbc(), nullptr, chiave, nullptr) == 1 &&
             EVP_DecryptInit_ex(decifra_, EVP_aes_256_cbc(), nullptr, chiave, nullptr) == 1 &&
             EVP_CIPHER_CTX_set_padding(cifra_, 0) == 1 &&
             EVP_CIPHER_CTX_set_padding(decifra_, 0) == 1 &&
             ChiaviHmac(chiaveHmac, sizeof chiaveHmac);
    }
    OPENSSL_cleanse(chiave, sizeof chiave);
    OPENSSL_cleanse(chiaveHmac, sizeof chiaveHmac);
    OPENSSL_cleanse(saleDato, sizeof saleDato);
    pronto_ = ok;
    return ok;
}

bool Cifrario::ImpostaCome(const Cifrario& altro) {
    pronto_ = false;
    if (!altro.pronto_) return false;
    std::memcpy(sale_, altro.sale_, kSale);
    if (!cifra_) cifra_ = EVP_CIPHER_CTX_new();
    if (!decifra_) decifra_ = EVP_CIPHER_CTX_new();
    if (!pad_) pad_ = new (std::nothrow) Pad;
    if (!cifra_ || !decifra_ || !pad_ || EVP_CIPHER_CTX_copy(cifra_, altro.cifra_) != 1 ||
        EVP_CIPHER_CTX_copy(decifra_, altro.decifra_) != 1)
        return false;
    *pad_ = *altro.pad_;
    usate_ = kScortaPagine;
    pronto_ = true;
    return true;
}

// The HMAC of the encrypted data and vector of a page, and its number.
bool Cifrario::Hmac(const unsigned char* pagina, quint32 pgno, unsigned char* uscita) {
    const unsigned char numero[4] = {quint8(pgno), quint8(pgno >> 8), quint8(pgno >> 16),
                                     quint8(pgno >> 24)};
    const int da = Inizio(pgno);
    static_assert(SHA_DIGEST_LENGTH == kHmac);
    unsigned char interno[kHmac];
    SHA_CTX lavoro = pad_->interno;
    bool ok = SHA1_Update(&lavoro, pagina + da, size_t(kDati + kVettore - da)) == 1 &&
              SHA1_Update(&lavoro, numero, sizeof numero) == 1 && SHA1_Final(interno, &lavoro) == 1;
    lavoro = pad_->esterno;
    ok = ok && SHA1_Update(&lavoro, interno, sizeof interno) == 1 &&
         SHA1_Final(uscita, &lavoro) == 1;
    OPENSSL_cleanse(&lavoro, sizeof lavoro);
    OPENSSL_cleanse(interno, sizeof interno);
    return ok;
}

bool Cifrario::Cifra(const unsigned char* chiaro, unsigned char* cifrato, quint32 pgno) {
    if (!pronto_) return false;
    const int da = Inizio(pgno);
    unsigned char* riserva = cifrato + kDati;
    // The vector first, and random bytes after the HMAC.
    if (!Casuali(riserva)) return false;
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
    return Decifra(pagina, pagina, pgno);
}

bool Cifrario::Decifra(const unsigned char* cifrata, unsigned char* chiara, quint32 pgno) {
    if (!Autentica(cifrata, pgno)) return false;
    const int da = Inizio(pgno);
    int n = 0, fine = 0;
    // The vector lies in the reserved bytes, which the data never covers.
    if (cifrata != chiara) std::memcpy(chiara + kDati, cifrata + kDati, kRiserva);
    if (EVP_DecryptInit_ex(decifra_, nullptr, nullptr, nullptr, cifrata + kDati) != 1 ||
        EVP_DecryptUpdate(decifra_, chiara + da, &n, cifrata + da, kDati - da) != 1 ||
        EVP_DecryptFinal_ex(decifra_, chiara + da + n, &fine) != 1 || n + fine != kDati - da)
        return false;
    if (pgno == 1) std::memcpy(chiara, kIntestazione, kSale);
    return true;
}

}  // namespace jet::cifra
