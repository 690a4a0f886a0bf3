#pragma once
// The pages of a coded file that the engine reads one after the other (a
// pass over a table): read from the disk a batch at a time, the batch after
// the one the engine is in read as soon as it enters it, and decrypted by a
// thread of their own while the engine works on the pages before them.
// Each page is still authenticated before the engine has it: what the
// engine gets from here is a page whose HMAC matched, or the page as the
// disk has it for the caller to judge. A batch holds only while the file's
// lock does and until its pages are written. One thread (the engine's, on
// that file) calls every method.

#include <sqlite3.h>

#include <QtGlobal>
#include <memory>

namespace jet::cifra {
class Cifrario;
}

namespace jet {

class PagineAvanti {
public:
    // cifrario: the file's, used on the engine's thread; the helper thread
    // takes a copy of its keys.
    explicit PagineAvanti(cifra::Cifrario& cifrario);
    ~PagineAvanti();
    PagineAvanti(const PagineAvanti&) = delete;
    PagineAvanti& operator=(const PagineAvanti&) = delete;

    enum class Pagina {
        Assente,  // no batch holds it
        Chiara,   // decrypted, its HMAC matched
        Cifrata,  // as the disk has it: its HMAC did not match
    };
    // Page pgno into b (a page's room), from the batches read ahead; the
    // batch after pgno's read from s when pgno's is the last one read.
    Pagina Prendi(sqlite3_file* s, quint32 pgno, unsigned char* b);
    // The pages from pgno on read from s in one read, as many as the file
    // holds up to a batch; false when there are not two of them or the
    // disk fails that read (the page's own read then tells what it says).
    bool LeggiDa(sqlite3_file* s, quint32 pgno);
    // Page pgno as the file holds it and in clear, when a batch holds it
    // decrypted; false when none does.
    bool Coppia(quint32 pgno, const unsigned char** cifrata, const unsigned char** chiara);
    // Page pgno written: no batch holds it any longer.
    void Scritta(quint32 pgno);
    // Every batch dropped (the lock given up, the file truncated).
    void Lascia();

private:
    struct Dati;
    std::unique_ptr<Dati> d_;
};

}  // namespace jet
