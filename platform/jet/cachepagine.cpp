#include "platform/jet/cachepagine.h"

#include "platform/jet/interno.h"

namespace jet {

CachePagine::CachePagine(Database& db, int megabyte) : db_(db) {
    Connessione& c = *db_.connessione();
    c.verifica();
    prima_ = ValorePragma(c, "PRAGMA cache_size");
    c.esegui(QStringLiteral("PRAGMA cache_size=-%1").arg(qint64(megabyte) * 1000));
}

CachePagine::~CachePagine() {
    try {
        Connessione& c = *db_.connessione();
        if (c.aperta()) c.esegui(QStringLiteral("PRAGMA cache_size=%1").arg(prima_));
    } catch (...) {
        // No throw from a destructor: a larger cache is only slower to give
        // back, and goes with the connection.
    }
}

}  // namespace jet
