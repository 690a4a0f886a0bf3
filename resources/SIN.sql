-- The tips database SIN.SIN, built into the program folder at every build
-- (startup/mksin.cpp). Table SIN: the row's key, its group, the text shown and
-- the mark of the tip of its group shown last (-1), which the program moves.
-- The home page shows the group 'MAIN' in the order of the rows below.
CREATE TABLE SIN (
    Chiave TEXT(20) COLLATE NOCASE CONSTRAINT len_Chiave CHECK(length(Chiave)<=20),
    grp TEXT(20) COLLATE NOCASE CONSTRAINT len_grp CHECK(length(grp)<=20),
    Note MEMO TEXT,
    UltimoVisto YESNO INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX SIN__00i ON SIN (Chiave);

INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('MAIN01', 'MAIN',
'Nella colonna del giorno premi F2 per scegliere la data dal calendario: il giorno scelto deve appartenere al mese mostrato.', 0);
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('MAIN02', 'MAIN',
'Nelle colonne con la freccia (gruppo, sottogruppo, soggetto, ...) premi F2 oppure inizia a scrivere: si apre l''elenco delle voci e puoi scegliere quella giusta con pochi tasti.', 0);
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('MAIN03', 'MAIN',
'Un movimento conta nel saldo solo quando è saldato: segna con un asterisco la colonna del saldo quando la spesa è davvero uscita dal conto.', 0);
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('MAIN04', 'MAIN',
'Con F3 inverti in un colpo il segno di saldo di tutte le righe selezionate.', 0);
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('MAIN05', 'MAIN',
'Con F9 duplichi l''ultimo movimento del mese: comodo per le spese che si ripetono nella stessa giornata.', 0);
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('MAIN06', 'MAIN',
'Puoi copiare dei movimenti da un mese e incollarli in un altro con i comandi del menu Modifica: i giorni che il mese non ha diventano il suo ultimo giorno.', 0);
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('MAIN07', 'MAIN',
'Fai spesso una copia di sicurezza dell''archivio, meglio ancora su una chiavetta o un disco esterno: la pagina d''avvio ti ricorda quanti giorni sono passati dall''ultima.', 0);
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('MAIN08', 'MAIN',
'Le frecce accanto alla data degli avvisi del giorno scorrono i giorni: così vedi in anticipo i movimenti da saldare e le scadenze terminate.', 0);
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('MAIN09', 'MAIN',
'Con la rotella del mouse ti sposti di una riga alla volta tra i movimenti del mese.', 0);
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('MAIN10', 'MAIN',
'Dal menu Varie puoi ingrandire o rimpicciolire la griglia dei movimenti (tasti da F5 a F8): la scala scelta resta anche alla prossima apertura.', 0);
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('MAIN11', 'MAIN',
'Scegli quali colonne vedere e in che ordine con il pulsante di configurazione colonne, a destra dell''elenco delle risorse.', 0);
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('MAIN12', 'MAIN',
'Stampa il mese corrente dal menu File: sotto i movimenti trovi il riepilogo dei totali e la disponibilità della risorsa a inizio e fine mese.', 0);
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('MAIN13', 'MAIN',
'Proteggi l''archivio con un codice di accesso: senza il codice nessuno può leggerlo. Ricordalo bene, perché non si può recuperare.', 0);

-- The tips of the guided entry, one per page (INSMOV followed by the page).
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('INSMOV0', 'INSMOV',
'Scegli che cosa vuoi registrare: una uscita (una spesa, un pagamento), una entrata (uno stipendio, un incasso) oppure un giroconto, cioè un trasferimento di denaro da una tua risorsa a un''altra, per esempio un prelievo dal conto corrente alla cassa. Poi premi "Successivo".', 0);
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('INSMOV1', 'INSMOV',
'Scrivi il giorno del movimento (per esempio 15-03-2024) oppure sceglilo dal calendario con il pulsante accanto. Un movimento saldato conta subito nel saldo della risorsa; uno non saldato resta in sospeso finché non lo segni come saldato nel registro.', 0);
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('INSMOV2', 'INSMOV',
'Scegli la risorsa (la cassa, il conto corrente, la carta di credito...) su cui avviene il movimento: sotto vedi quanto vi è disponibile ora. Poi scrivi l''importo, senza segno: se è una spesa o un incasso lo hai già detto nella prima pagina.', 0);
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('INSMOV3', 'INSMOV',
'Il gruppo dice di che cosa si tratta (casa, alimentari, stipendio...): è ciò che le analisi e i grafici sommano. L''elenco mostra solo i gruppi adatti al tipo di movimento scelto.', 0);
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('INSMOV4', 'INSMOV',
'Il sottogruppo precisa il gruppo (per esempio "Bollette" dentro "Casa"); puoi anche lasciarlo vuoto. Da questa pagina puoi già premere "Registra": le informazioni della pagina seguente sono facoltative.', 0);
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('INSMOV5', 'INSMOV',
'Se vuoi, indica il soggetto (chi ha ricevuto o dato il denaro), la destinazione e una breve descrizione del movimento. Poi premi "Registra" per salvarlo nell''archivio.', 0);
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('INSMOV6', 'INSMOV',
'Un giroconto sposta denaro tra due tue risorse senza essere né una spesa né un incasso. Scrivi il giorno del trasferimento e, se vuoi, una descrizione (per esempio "Prelievo bancomat").', 0);
INSERT INTO SIN (Chiave, grp, Note, UltimoVisto) VALUES ('INSMOV7', 'INSMOV',
'Scegli la risorsa da cui il denaro esce e quella in cui entra, poi l''importo nella valuta della risorsa di prelievo: se le due valute sono diverse, l''importo versato è convertito con i loro cambi. Premi "Registra" per salvare il giroconto.', 0);
