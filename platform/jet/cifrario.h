#pragma once
// The pages of a coded archive, in the file format coded archives have always
// had (the format of SQLCipher 3 with its default settings, which the
// sqlcipher tool reads and writes):
//
// - pages of 1024 bytes, the last 48 of each reserved: the page's own random
//   initialisation vector (16 bytes), its HMAC-SHA1 (20 bytes), 12 random
//   bytes;
// - the first 16 bytes of the file (of page 1) hold a random salt in place of
//   the engine's "SQLite format 3" header string, never encrypted;
// - each page's data (from byte 16 on page 1, from byte 0 on the others, up
//   to the reserved bytes) encrypted with AES-256-CBC, no padding, under the
//   page's vector;
// - the encryption key derived from the access code with PBKDF2-HMAC-SHA1,
//   64,000 iterations over the salt, 32 bytes (a code written as the key
//   itself, X'<64 hexadecimal digits>' in either case, is that key, not
//   derived; X'<96 digits>' is the key and then the salt, which is the
//   file's); the HMAC key from that key
//   with PBKDF2-HMAC-SHA1, 2 iterations over the salt with every byte XORed
//   with 0x3a, 32 bytes;
// - the HMAC covering the encrypted data, the vector and the page number as
//   4 bytes, least significant first.
//
// The keys live in OpenSSL's contexts only: the derived bytes are wiped as
// soon as the contexts hold them. The HMAC key lives as the two digest states
// it gives (the key XOR the inner and the outer pad, hashed once), so a
// page's HMAC starts from a copy of them instead of hashing the key again.
// The pages' random bytes are drawn for many pages at once and each used
// once, then wiped.

#include <QtGlobal>
#include <cstddef>

struct evp_cipher_ctx_st;

namespace jet::cifra {

constexpr int kPagina = 1024;
constexpr int kRiserva = 48;
constexpr int kSale = 16;
constexpr int kIterazioni = 64000;

// A new random salt.
bool NuovoSale(unsigned char* sale);

class Cifrario {
public:
    Cifrario() = default;
    ~Cifrario();
    Cifrario(const Cifrario&) = delete;
    Cifrario& operator=(const Cifrario&) = delete;

    // The keys of the access code (n bytes) over this salt (a code that
    // gives its own salt: over that one, which Sale() then is); false when
    // OpenSSL refuses (no memory, no AES or HMAC).
    bool Imposta(const char* codice, int n, const unsigned char* sale);
    // The keys and salt of altro, without deriving them again (a cipher for
    // another thread: OpenSSL's contexts are one thread's at a time); the
    // random bytes are drawn anew.
    bool ImpostaCome(const Cifrario& altro);
    bool Pronto() const { return pronto_; }
    const unsigned char* Sale() const { return sale_; }

    // Page pgno encrypted from chiaro (kPagina bytes) into cifrato (kPagina
    // bytes, never the same buffer): page 1 begins with the salt.
    bool Cifra(const unsigned char* chiaro, unsigned char* cifrato, quint32 pgno);
    // Page pgno decrypted in place; false, and the page untouched, when its
    // HMAC does not match (another code, or a damaged page). Page 1 then
    // begins with the engine's header string.
    bool Decifra(unsigned char* pagina, quint32 pgno);
    // Page pgno decrypted from cifrata into chiara (or in place, the same
    // buffer), its reserved bytes with it; false when its HMAC does not
    // match, and chiara then holds nothing of it.
    bool Decifra(const unsigned char* cifrata, unsigned char* chiara, quint32 pgno);
    // Whether page pgno's HMAC matches, the page untouched.
    bool Autentica(const unsigned char* pagina, quint32 pgno);

    // Pages whose reserved random bytes are drawn in one go.
    static constexpr int kScortaPagine = 64;

private:
    bool Hmac(const unsigned char* pagina, quint32 pgno, unsigned char* uscita);
    bool ChiaviHmac(const unsigned char* chiave, int n);
    bool Casuali(unsigned char* uscita);
    evp_cipher_ctx_st* cifra_ = nullptr;
    evp_cipher_ctx_st* decifra_ = nullptr;
    struct Pad;
    Pad* pad_ = nullptr;  // SHA-1 over the key XOR the inner and the outer pad
    unsigned char sale_[kSale] = {};
    unsigned char scorta_[kScortaPagine * kRiserva] = {};
    int usate_ = kScortaPagine;  // the pages of scorta_ already given out
    unsigned forche_ = 0;        // the process's forks when scorta_ was drawn
    bool pronto_ = false;
};

}  // namespace jet::cifra
