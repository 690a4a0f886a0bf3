-- Starting rows of the empty archive. No account: the first opening starts
-- the set-up wizard.

-- Layout 50, the upgrade run on the new archive makes it 51.
INSERT INTO CFG (dsc, nVal, sVal) VALUES ('DB_VERSION', 50, '');
INSERT INTO CFG (dsc, nVal, sVal) VALUES ('DB_APPLICATION', 0, 'KTV');

-- The transfer counter: no transfer issued yet.
INSERT INTO T_Cont (ID) VALUES (0);

-- The main currency.
INSERT INTO T_Valute ("Desc", Valuta, cambio, Principale) VALUES ('Euro', 'EUR', 1, -1);

-- Payment modes given to a new account, by kind: 0 cash, 10 bank current
-- account, 20 postal current account, 30 bank savings book, 40 postal savings
-- book, 50 securities account, 60 credit card, 1000 other.
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (0, 'Contanti');

INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (10, 'Assegno');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (10, 'Bonifico');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (10, 'Bancomat');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (10, 'Addebito diretto');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (10, 'Versamento');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (10, 'Prelievo contanti');

INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (20, 'Assegno postale');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (20, 'Bonifico');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (20, 'Postamat');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (20, 'Addebito diretto');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (20, 'Bollettino postale');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (20, 'Versamento');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (20, 'Prelievo contanti');

INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (30, 'Versamento');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (30, 'Prelievo');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (30, 'Accredito interessi');

INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (40, 'Versamento');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (40, 'Prelievo');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (40, 'Accredito interessi');

INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (50, 'Acquisto titoli');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (50, 'Vendita titoli');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (50, 'Cedole');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (50, 'Dividendi');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (50, 'Rimborso a scadenza');

INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (60, 'Pagamento POS');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (60, 'Pagamento online');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (60, 'Prelievo contanti');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (60, 'Addebito in conto');

INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (1000, 'Contanti');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (1000, 'Bonifico');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (1000, 'Assegno');
INSERT INTO T_ModalitaPredefinite (TipoRisorsa, "Desc") VALUES (1000, 'Altro');

-- Columns of the register, in descriptor order: the first row is the default
-- sort. Visible columns stand in grid columns 1 to 14, the hidden ones (record
-- keys, transfer number, transaction key) after them. Field names the column
-- of Q_Mov that fills it, LinkID the column holding the key of a name.
-- Day, category and account are mandatory, they and the amounts are always
-- shown (not offered in the column set-up).
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('GIORNO', 'Giorno', 'Giorno', 'NUM', 'Giorno', NULL, 1,
        -1, -1, -1, -1, -1, 0, 600);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('GRUPPO', 'Gruppo', 'Gruppo', 'TAB', 'Gruppo e sottogruppo', 'GRUPPOID', 2,
        0, -1, -1, -1, -1, 0, 2500);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('GRUPPOID', 'ID gruppo', 'GruppoID', 'NUM', 'ID gruppo', NULL, 15,
        0, -1, 0, 0, 0, 0, 0);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('SOTTOGRUPPO', 'Sottogruppo', 'Sottogruppo', 'TAB', 'Sottogruppo', 'SOTTOGRUPPOID', 3,
        0, -1, -1, 0, -1, -1, 2500);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('SOTTOGRUPPOID', 'ID sottogruppo', 'SottogruppoID', 'NUM', 'ID sottogruppo', NULL, 16,
        0, -1, 0, 0, 0, 0, 0);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('RISORSA', 'Risorsa', 'risorsa', 'TAB', 'Risorsa', 'RISORSAID', 4,
        0, -1, -1, -1, -1, 0, 2000);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('RISORSAID', 'ID risorsa', 'RisorsaID', 'NUM', 'ID risorsa', NULL, 17,
        0, -1, 0, 0, 0, 0, 0);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('VALUTA', 'Valuta', 'Valuta', 'TAB', 'Valuta', 'VALUTAID', 5,
        0, -1, -1, 0, 0, -1, 600);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('VALUTAID', 'ID valuta', 'ValutaID', 'NUM', 'ID valuta', NULL, 18,
        0, -1, 0, 0, 0, 0, 0);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('ENTRATA', 'Entrate', 'Ent', 'NUM', 'Entrate', NULL, 6,
        -1, -1, -1, 0, -1, 0, 1400);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('USCITA', 'Uscite', 'Usc', 'NUM', 'Uscite', NULL, 7,
        -1, -1, -1, 0, -1, 0, 1400);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('SALDO', 'Sal.', 'sal', 'TXT', 'Saldato', NULL, 8,
        0, -1, -1, 0, 0, -1, 400);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('DESTINAZIONE', 'Destinazione', 'destinazione', 'TAB', 'Destinazione', 'DESTINAZIONEID', 11,
        0, -1, -1, 0, -1, -1, 2000);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('DESTINAZIONEID', 'ID destinazione', 'DestinazioneID', 'NUM', 'ID destinazione', NULL, 19,
        0, -1, 0, 0, 0, 0, 0);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('DESCRIZIONE', 'Descrizione', 'Desc', 'TXT', 'Descrizione', NULL, 9,
        -1, -1, -1, 0, -1, -1, 4000);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('SOGGETTO', 'Soggetto', 'Soggetto', 'TAB', 'Soggetto', 'SOGGETTOID', 10,
        0, -1, -1, 0, -1, -1, 2000);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('SOGGETTOID', 'ID soggetto', 'SoggettoID', 'NUM', 'ID soggetto', NULL, 20,
        0, -1, 0, 0, 0, 0, 0);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('MODALITA', 'Modalità', 'modalita', 'TAB', 'Modalità', 'MODALITAID', 12,
        0, -1, -1, 0, -1, -1, 1800);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('MODALITAID', 'ID modalità', 'ModalitaID', 'NUM', 'ID modalità', NULL, 21,
        0, -1, 0, 0, 0, 0, 0);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('RIF', 'Rif.', 'Rif', 'TXT', 'Riferimento', NULL, 13,
        -1, -1, -1, 0, 0, -1, 1500);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('CHECK', 'Contr.', 'check', 'TXT', 'Contrassegno', NULL, 14,
        -1, -1, -1, 0, 0, -1, 500);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('GIROCONTO', 'Giroconto', 'Giroconto', 'NUM', 'Giroconto', NULL, 22,
        0, -1, 0, 0, 0, 0, 0);
INSERT INTO T_GRID (name, Caption, Field, type, "Desc", LinkID, "Column",
                    editallowed, Enabled, visible, obb, Showbutton, userconfig, width)
VALUES ('ID', 'ID', 'MovID', 'NUM', 'ID movimento', NULL, 23,
        0, -1, 0, 0, 0, 0, 0);
