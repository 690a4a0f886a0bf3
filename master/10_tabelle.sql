-- Tables of the empty archive (layout 50), with their keys, unique indexes and
-- foreign keys. The upgrade to 51 adds T_ImportQZ and the ImportQZ column as
-- the last column of T_Mov and T_MovBuffer.
--
-- Declared types are read back by the database layer:
--   Counter  INTEGER PRIMARY KEY AUTOINCREMENT (first column)
--   Long     INTEGER
--   Integer  SMALLINT with a rng_ CHECK
--   Double   DOUBLE
--   Date     DATETIME REAL (days since 30/12/1899)
--   Yes/No   YESNO INTEGER (-1/0)
--   Text(n)  TEXT(n) COLLATE NOCASE with a len_ CHECK
--   Memo     MEMO TEXT
-- Index names carry their table: <table>__<name>.
-- Referencing columns default to Null: 0 names no row and is refused.

-- Currencies.
CREATE TABLE T_Valute (
    ValutaID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Desc" TEXT(30) COLLATE NOCASE CONSTRAINT len_Desc CHECK(length("Desc")<=30),
    Valuta TEXT(4) COLLATE NOCASE CONSTRAINT len_Valuta CHECK(length(Valuta)<=4),
    cambio DOUBLE,
    Principale YESNO INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX T_Valute__u_Desc ON T_Valute ("Desc");
CREATE UNIQUE INDEX T_Valute__u_Valuta ON T_Valute (Valuta);

-- Accounts. Deleting a currency still used by an account is refused.
CREATE TABLE T_Risorse (
    RisorsaID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Desc" TEXT(30) COLLATE NOCASE CONSTRAINT len_Desc CHECK(length("Desc")<=30),
    Tipo SMALLINT CONSTRAINT rng_Tipo CHECK(Tipo BETWEEN -32768 AND 32767),
    ValutaID INTEGER DEFAULT NULL REFERENCES T_Valute (ValutaID),
    SaldoIni DOUBLE DEFAULT 0,
    Saldo DOUBLE DEFAULT 0,
    LimiteAttivo YESNO INTEGER DEFAULT 0,
    LimiteInf DOUBLE DEFAULT 0,
    LimiteSup DOUBLE DEFAULT 0,
    AvvisatoSforo YESNO INTEGER DEFAULT 0,
    RisorsaLinkID INTEGER DEFAULT NULL,
    ModalitaPredefID INTEGER DEFAULT NULL,
    Note MEMO TEXT,
    InUso YESNO INTEGER DEFAULT -1
);
CREATE UNIQUE INDEX T_Risorse__u_Desc ON T_Risorse ("Desc");

-- Categories with their monthly budgets.
CREATE TABLE T_Gruppi (
    GruppoID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Desc" TEXT(30) COLLATE NOCASE CONSTRAINT len_Desc CHECK(length("Desc")<=30),
    tpo SMALLINT DEFAULT 2 CONSTRAINT rng_tpo CHECK(tpo BETWEEN -32768 AND 32767),
    InUso YESNO INTEGER DEFAULT -1,
    budget1 DOUBLE DEFAULT 0,
    budget2 DOUBLE DEFAULT 0,
    budget3 DOUBLE DEFAULT 0,
    budget4 DOUBLE DEFAULT 0,
    budget5 DOUBLE DEFAULT 0,
    budget6 DOUBLE DEFAULT 0,
    budget7 DOUBLE DEFAULT 0,
    budget8 DOUBLE DEFAULT 0,
    budget9 DOUBLE DEFAULT 0,
    budget10 DOUBLE DEFAULT 0,
    budget11 DOUBLE DEFAULT 0,
    budget12 DOUBLE DEFAULT 0
);
CREATE UNIQUE INDEX T_Gruppi__u_Desc ON T_Gruppi ("Desc");

-- Sub-categories go with their category.
CREATE TABLE T_Sottogruppi (
    SottogruppoID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Desc" TEXT(30) COLLATE NOCASE CONSTRAINT len_Desc CHECK(length("Desc")<=30),
    GruppoID INTEGER DEFAULT NULL REFERENCES T_Gruppi (GruppoID) ON DELETE CASCADE,
    InUso YESNO INTEGER DEFAULT -1
);
CREATE UNIQUE INDEX T_Sottogruppi__u_GruppoID_Desc ON T_Sottogruppi (GruppoID, "Desc");

-- Payees.
CREATE TABLE T_Soggetti (
    SoggettoID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Desc" TEXT(30) COLLATE NOCASE CONSTRAINT len_Desc CHECK(length("Desc")<=30),
    Note MEMO TEXT,
    InUso YESNO INTEGER DEFAULT -1
);
CREATE UNIQUE INDEX T_Soggetti__u_Desc ON T_Soggetti ("Desc");

-- Destinations.
CREATE TABLE T_Destinazioni (
    DestinazioneID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Desc" TEXT(30) COLLATE NOCASE CONSTRAINT len_Desc CHECK(length("Desc")<=30),
    Note MEMO TEXT,
    InUso YESNO INTEGER DEFAULT -1
);
CREATE UNIQUE INDEX T_Destinazioni__u_Desc ON T_Destinazioni ("Desc");

-- Payment modes of an account go with their account.
CREATE TABLE T_Modalita (
    ModalitaID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Desc" TEXT(30) COLLATE NOCASE CONSTRAINT len_Desc CHECK(length("Desc")<=30),
    RisorsaID INTEGER DEFAULT NULL REFERENCES T_Risorse (RisorsaID) ON DELETE CASCADE
);
CREATE UNIQUE INDEX T_Modalita__u_RisorsaID_Desc ON T_Modalita (RisorsaID, "Desc");

-- Payment modes given to a new account, by account kind.
CREATE TABLE T_ModalitaPredefinite (
    TipoRisorsa SMALLINT CONSTRAINT rng_TipoRisorsa CHECK(TipoRisorsa BETWEEN -32768 AND 32767),
    "Desc" TEXT(30) COLLATE NOCASE CONSTRAINT len_Desc CHECK(length("Desc")<=30)
);

-- Recurring descriptions.
CREATE TABLE T_Descrizioni (
    DescrizioneID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Desc" TEXT(80) COLLATE NOCASE CONSTRAINT len_Desc CHECK(length("Desc")<=80)
);
CREATE UNIQUE INDEX T_Descrizioni__u_Desc ON T_Descrizioni ("Desc");

-- Groupings of categories, their rows go with them.
CREATE TABLE T_Raggruppamenti (
    RaggruppamentoID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Desc" TEXT(30) COLLATE NOCASE CONSTRAINT len_Desc CHECK(length("Desc")<=30),
    Note MEMO TEXT
);
CREATE UNIQUE INDEX T_Raggruppamenti__u_Desc ON T_Raggruppamenti ("Desc");

CREATE TABLE T_RaggruppamentiRighe (
    RaggruppamentoRigaID INTEGER PRIMARY KEY AUTOINCREMENT,
    RaggruppamentoID INTEGER DEFAULT NULL
        REFERENCES T_Raggruppamenti (RaggruppamentoID) ON DELETE CASCADE,
    GruppoID INTEGER DEFAULT NULL,
    SottogruppoID INTEGER DEFAULT NULL
);
CREATE INDEX T_RaggruppamentiRighe__x_RaggruppamentoID
    ON T_RaggruppamentiRighe (RaggruppamentoID);

-- Due-date rules. A master row still named by a rule cannot be deleted.
CREATE TABLE T_Scadenze (
    ScadenzaID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Desc" TEXT(80) COLLATE NOCASE CONSTRAINT len_Desc CHECK(length("Desc")<=80),
    Tipo TEXT(1) COLLATE NOCASE CONSTRAINT len_Tipo CHECK(length(Tipo)<=1),
    GruppoID INTEGER DEFAULT NULL REFERENCES T_Gruppi (GruppoID),
    SottogruppoID INTEGER DEFAULT NULL REFERENCES T_Sottogruppi (SottogruppoID),
    RisorsaID INTEGER DEFAULT NULL REFERENCES T_Risorse (RisorsaID),
    ModalitaID INTEGER DEFAULT NULL REFERENCES T_Modalita (ModalitaID),
    SoggettoID INTEGER DEFAULT NULL REFERENCES T_Soggetti (SoggettoID),
    DestinazioneID INTEGER DEFAULT NULL REFERENCES T_Destinazioni (DestinazioneID),
    imp DOUBLE DEFAULT 0,
    Rif TEXT(30) COLLATE NOCASE CONSTRAINT len_Rif CHECK(length(Rif)<=30),
    "check" TEXT(1) COLLATE NOCASE CONSTRAINT len_check CHECK(length("check")<=1),
    risorsa1id INTEGER DEFAULT NULL,
    risorsa2id INTEGER DEFAULT NULL,
    risorsa3id INTEGER DEFAULT NULL,
    imp1 DOUBLE DEFAULT 0,
    imp2 DOUBLE DEFAULT 0,
    imp3 DOUBLE DEFAULT 0,
    dtaDa DATETIME REAL,
    OgniN DOUBLE,
    TpoPer SMALLINT CONSTRAINT rng_TpoPer CHECK(TpoPer BETWEEN -32768 AND 32767),
    Per SMALLINT CONSTRAINT rng_Per CHECK(Per BETWEEN -32768 AND 32767),
    Gio SMALLINT CONSTRAINT rng_Gio CHECK(Gio BETWEEN -32768 AND 32767),
    tposca SMALLINT CONSTRAINT rng_tposca CHECK(tposca BETWEEN -32768 AND 32767),
    perN DOUBLE,
    dtaA DATETIME REAL,
    lastdate DATETIME REAL,
    nrscadenze INTEGER
);
CREATE UNIQUE INDEX T_Scadenze__u_Desc ON T_Scadenze ("Desc");

-- Transactions and transfer legs. A master row still named by a transaction
-- cannot be deleted.
CREATE TABLE T_Mov (
    MovID INTEGER PRIMARY KEY AUTOINCREMENT,
    dtA DATETIME REAL,
    GruppoID INTEGER DEFAULT NULL REFERENCES T_Gruppi (GruppoID),
    SottogruppoID INTEGER DEFAULT NULL REFERENCES T_Sottogruppi (SottogruppoID),
    RisorsaID INTEGER DEFAULT NULL REFERENCES T_Risorse (RisorsaID),
    Ent DOUBLE DEFAULT 0,
    Usc DOUBLE DEFAULT 0,
    sal TEXT(1) COLLATE NOCASE CONSTRAINT len_sal CHECK(length(sal)<=1),
    "Desc" TEXT(80) COLLATE NOCASE CONSTRAINT len_Desc CHECK(length("Desc")<=80),
    SoggettoID INTEGER DEFAULT NULL REFERENCES T_Soggetti (SoggettoID),
    DestinazioneID INTEGER DEFAULT NULL REFERENCES T_Destinazioni (DestinazioneID),
    ModalitaID INTEGER DEFAULT NULL REFERENCES T_Modalita (ModalitaID),
    "check" TEXT(1) COLLATE NOCASE CONSTRAINT len_check CHECK(length("check")<=1),
    Rif TEXT(30) COLLATE NOCASE CONSTRAINT len_Rif CHECK(length(Rif)<=30),
    Giroconto INTEGER DEFAULT 0,
    ScadenzaID INTEGER DEFAULT NULL
);
-- A month of one account, a period, a month of all accounts (Giroconto 0)
-- and the legs of a transfer, the rows of a due-date rule, a category by
-- month. With the others they keep the deletion checks of the master tables
-- fast.
CREATE INDEX T_Mov__x_RisorsaID_dtA ON T_Mov (RisorsaID, dtA);
CREATE INDEX T_Mov__x_dtA ON T_Mov (dtA);
CREATE INDEX T_Mov__x_Giroconto_dtA ON T_Mov (Giroconto, dtA);
CREATE INDEX T_Mov__x_ScadenzaID ON T_Mov (ScadenzaID);
CREATE INDEX T_Mov__x_GruppoID_dtA ON T_Mov (GruppoID, dtA);
CREATE INDEX T_Mov__x_SottogruppoID ON T_Mov (SottogruppoID);
CREATE INDEX T_Mov__x_SoggettoID ON T_Mov (SoggettoID);
CREATE INDEX T_Mov__x_DestinazioneID ON T_Mov (DestinazioneID);
CREATE INDEX T_Mov__x_ModalitaID ON T_Mov (ModalitaID);

-- Rows cut or copied in the register: the columns of T_Mov in the same order,
-- MovID its own counter. Rows wait here for a paste and name nothing.
CREATE TABLE T_MovBuffer (
    MovID INTEGER PRIMARY KEY AUTOINCREMENT,
    dtA DATETIME REAL,
    GruppoID INTEGER DEFAULT NULL,
    SottogruppoID INTEGER DEFAULT NULL,
    RisorsaID INTEGER DEFAULT NULL,
    Ent DOUBLE DEFAULT 0,
    Usc DOUBLE DEFAULT 0,
    sal TEXT(1) COLLATE NOCASE CONSTRAINT len_sal CHECK(length(sal)<=1),
    "Desc" TEXT(80) COLLATE NOCASE CONSTRAINT len_Desc CHECK(length("Desc")<=80),
    SoggettoID INTEGER DEFAULT NULL,
    DestinazioneID INTEGER DEFAULT NULL,
    ModalitaID INTEGER DEFAULT NULL,
    "check" TEXT(1) COLLATE NOCASE CONSTRAINT len_check CHECK(length("check")<=1),
    Rif TEXT(30) COLLATE NOCASE CONSTRAINT len_Rif CHECK(length(Rif)<=30),
    Giroconto INTEGER DEFAULT 0,
    ScadenzaID INTEGER DEFAULT NULL
);

-- Address book.
CREATE TABLE T_Rubrica (
    RubricaID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Desc" TEXT(100) COLLATE NOCASE CONSTRAINT len_Desc CHECK(length("Desc")<=100),
    Ind TEXT(100) COLLATE NOCASE CONSTRAINT len_Ind CHECK(length(Ind)<=100),
    cap TEXT(5) COLLATE NOCASE CONSTRAINT len_cap CHECK(length(cap)<=5),
    Cit TEXT(100) COLLATE NOCASE CONSTRAINT len_Cit CHECK(length(Cit)<=100),
    Prv TEXT(2) COLLATE NOCASE CONSTRAINT len_Prv CHECK(length(Prv)<=2),
    Nazione TEXT(30) COLLATE NOCASE CONSTRAINT len_Nazione CHECK(length(Nazione)<=30),
    tel1 TEXT(18) COLLATE NOCASE CONSTRAINT len_tel1 CHECK(length(tel1)<=18),
    tel2 TEXT(18) COLLATE NOCASE CONSTRAINT len_tel2 CHECK(length(tel2)<=18),
    tel3 TEXT(18) COLLATE NOCASE CONSTRAINT len_tel3 CHECK(length(tel3)<=18),
    dsc1 TEXT(30) COLLATE NOCASE CONSTRAINT len_dsc1 CHECK(length(dsc1)<=30),
    dsc2 TEXT(30) COLLATE NOCASE CONSTRAINT len_dsc2 CHECK(length(dsc2)<=30),
    dsc3 TEXT(30) COLLATE NOCASE CONSTRAINT len_dsc3 CHECK(length(dsc3)<=30),
    Fax TEXT(18) COLLATE NOCASE CONSTRAINT len_Fax CHECK(length(Fax)<=18),
    email TEXT(50) COLLATE NOCASE CONSTRAINT len_email CHECK(length(email)<=50),
    web TEXT(50) COLLATE NOCASE CONSTRAINT len_web CHECK(length(web)<=50),
    Rif TEXT(50) COLLATE NOCASE CONSTRAINT len_Rif CHECK(length(Rif)<=50),
    Lib TEXT(50) COLLATE NOCASE CONSTRAINT len_Lib CHECK(length(Lib)<=50),
    piva TEXT(20) COLLATE NOCASE CONSTRAINT len_piva CHECK(length(piva)<=20),
    SoggettoID INTEGER DEFAULT NULL,
    nte MEMO TEXT
);
CREATE UNIQUE INDEX T_Rubrica__u_Desc ON T_Rubrica ("Desc");

-- Agenda: one row per day.
CREATE TABLE T_Agenda (
    Data DATETIME REAL,
    Note MEMO TEXT,
    Ricorda YESNO INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX T_Agenda__00i ON T_Agenda (Data);

-- Monthly notes: one row per month, dated its first day.
CREATE TABLE T_Note (
    dtA DATETIME REAL,
    nte MEMO TEXT
);
CREATE UNIQUE INDEX T_Note__00i ON T_Note (dtA);

-- Free-form sheets, their rows go with them.
CREATE TABLE T_SchedeLibere (
    SchedaID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Desc" TEXT(100) COLLATE NOCASE CONSTRAINT len_Desc CHECK(length("Desc")<=100),
    Data DATETIME REAL,
    decimali SMALLINT CONSTRAINT rng_decimali CHECK(decimali BETWEEN -32768 AND 32767),
    moltiplicatore DOUBLE,
    UsaMoltiplicatore YESNO INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX T_SchedeLibere__u_Desc ON T_SchedeLibere ("Desc");

CREATE TABLE T_SchedeLibereRighe (
    SchedaID INTEGER DEFAULT NULL REFERENCES T_SchedeLibere (SchedaID) ON DELETE CASCADE,
    "row" SMALLINT CONSTRAINT rng_row CHECK("row" BETWEEN -32768 AND 32767),
    Data DATETIME REAL,
    "Desc" TEXT(100) COLLATE NOCASE CONSTRAINT len_Desc CHECK(length("Desc")<=100),
    valore DOUBLE DEFAULT 0
);
CREATE INDEX T_SchedeLibereRighe__x_SchedaID ON T_SchedeLibereRighe (SchedaID);

-- Saved investments. Deleting a currency still used here is refused.
CREATE TABLE T_Investimenti (
    InvestimentoID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Desc" TEXT(30) COLLATE NOCASE CONSTRAINT len_Desc CHECK(length("Desc")<=30),
    ValutaID INTEGER DEFAULT NULL REFERENCES T_Valute (ValutaID),
    CapitaleIni DOUBLE DEFAULT 0,
    CapitaleFin DOUBLE DEFAULT 0,
    Rendite DOUBLE DEFAULT 0,
    Tasse DOUBLE DEFAULT 0,
    Bolli DOUBLE DEFAULT 0,
    Spese DOUBLE DEFAULT 0,
    DataIni DATETIME REAL,
    DataFin DATETIME REAL,
    Note MEMO TEXT
);
CREATE UNIQUE INDEX T_Investimenti__u_Desc ON T_Investimenti ("Desc");

-- Saved searches of the filtered transaction list (0 or Null = any).
CREATE TABLE T_Ricerche (
    RicercaID INTEGER PRIMARY KEY AUTOINCREMENT,
    "Desc" TEXT(30) COLLATE NOCASE CONSTRAINT len_Desc CHECK(length("Desc")<=30),
    Dal DATETIME REAL,
    al DATETIME REAL,
    TipoElenco TEXT(1) COLLATE NOCASE CONSTRAINT len_TipoElenco CHECK(length(TipoElenco)<=1),
    Saldo SMALLINT CONSTRAINT rng_Saldo CHECK(Saldo BETWEEN -32768 AND 32767),
    tpo SMALLINT CONSTRAINT rng_tpo CHECK(tpo BETWEEN -32768 AND 32767),
    RaggruppamentoID INTEGER DEFAULT NULL,
    GruppoID INTEGER DEFAULT NULL,
    SottogruppoID INTEGER DEFAULT NULL,
    RisorsaID INTEGER DEFAULT NULL,
    ModalitaID INTEGER DEFAULT NULL,
    DestinazioneID INTEGER DEFAULT NULL,
    SoggettoID INTEGER DEFAULT NULL,
    Descrizione TEXT(80) COLLATE NOCASE CONSTRAINT len_Descrizione CHECK(length(Descrizione)<=80),
    Rif TEXT(30) COLLATE NOCASE CONSTRAINT len_Rif CHECK(length(Rif)<=30),
    "check" TEXT(1) COLLATE NOCASE CONSTRAINT len_check CHECK(length("check")<=1)
);

-- Settled income and expense per account, transfer flag and month (dated the
-- 1st) or year (dated 31 December).
CREATE TABLE T_Totali (
    dtA DATETIME REAL,
    RisorsaID INTEGER,
    Giroconto YESNO INTEGER DEFAULT 0,
    Ent DOUBLE DEFAULT 0,
    Usc DOUBLE DEFAULT 0
);
CREATE UNIQUE INDEX T_Totali__00i ON T_Totali (RisorsaID, dtA, Giroconto);
CREATE INDEX T_Totali__01i ON T_Totali (dtA, RisorsaID);

-- The transfer counter: one row, the last number issued.
CREATE TABLE T_Cont (
    ID INTEGER
);
CREATE INDEX T_Cont__00i ON T_Cont (ID);

-- Column layout of the register, read in stored order (no index).
CREATE TABLE T_GRID (
    name TEXT(50) COLLATE NOCASE CONSTRAINT len_name CHECK(length(name)<=50),
    Caption TEXT(50) COLLATE NOCASE CONSTRAINT len_Caption CHECK(length(Caption)<=50),
    Field TEXT(50) COLLATE NOCASE CONSTRAINT len_Field CHECK(length(Field)<=50),
    type TEXT(50) COLLATE NOCASE CONSTRAINT len_type CHECK(length(type)<=50),
    "Desc" TEXT(50) COLLATE NOCASE CONSTRAINT len_Desc CHECK(length("Desc")<=50),
    LinkID TEXT(50) COLLATE NOCASE CONSTRAINT len_LinkID CHECK(length(LinkID)<=50),
    "Column" SMALLINT CONSTRAINT rng_Column CHECK("Column" BETWEEN -32768 AND 32767),
    editallowed YESNO INTEGER DEFAULT 0,
    Enabled YESNO INTEGER DEFAULT 0,
    visible YESNO INTEGER DEFAULT 0,
    obb YESNO INTEGER DEFAULT 0,
    Showbutton YESNO INTEGER DEFAULT 0,
    userconfig YESNO INTEGER DEFAULT 0,
    width DOUBLE
);

-- Settings rows of the archive, one per key.
CREATE TABLE CFG (
    dsc TEXT(50) COLLATE NOCASE CONSTRAINT len_dsc CHECK(length(dsc)<=50),
    nVal DOUBLE,
    sVal MEMO TEXT
);
CREATE UNIQUE INDEX CFG__00i__1u ON CFG (dsc);

-- Saved action queries, run by name.
CREATE TABLE Z_QueryAzioni (
    Nome TEXT(64) COLLATE NOCASE NOT NULL CONSTRAINT len_Nome CHECK(length(Nome)<=64),
    "SQL" TEXT
);
CREATE UNIQUE INDEX Z_QueryAzioni__00i ON Z_QueryAzioni (Nome);
