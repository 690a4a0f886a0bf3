-- Saved select queries. Dates are day numbers since 30/12/1899: adding
-- 2415018.5 gives the Julian day that strftime reads. Joins to the master
-- tables are LEFT JOINs on their keys, so rows whose optional identifiers are
-- Null (transfer legs have no category) stay, and the conditions of the
-- queries that read the views reach the T_Mov indexes (RisorsaID and dtA).

-- Every transaction with all its columns, the names of the rows it names, the
-- day of the month, and the currency of its account (symbol, rate, key), by
-- date. Filters of the reading query still reach the T_Mov indexes.
CREATE VIEW Q_Mov AS
SELECT T_Mov.*,
       CAST(strftime('%d', T_Mov.dtA + 2415018.5) AS INTEGER) AS Giorno,
       G."Desc" AS Gruppo,
       S."Desc" AS Sottogruppo,
       R."Desc" AS risorsa,
       D."Desc" AS destinazione,
       P."Desc" AS Soggetto,
       M."Desc" AS modalita,
       V.Valuta AS Valuta,
       V.cambio AS cambio,
       R.ValutaID AS ValutaID
FROM T_Mov
     LEFT JOIN T_Gruppi AS G ON G.GruppoID = T_Mov.GruppoID
     LEFT JOIN T_Sottogruppi AS S ON S.SottogruppoID = T_Mov.SottogruppoID
     LEFT JOIN T_Risorse AS R ON R.RisorsaID = T_Mov.RisorsaID
     LEFT JOIN T_Valute AS V ON V.ValutaID = R.ValutaID
     LEFT JOIN T_Destinazioni AS D ON D.DestinazioneID = T_Mov.DestinazioneID
     LEFT JOIN T_Soggetti AS P ON P.SoggettoID = T_Mov.SoggettoID
     LEFT JOIN T_Modalita AS M ON M.ModalitaID = T_Mov.ModalitaID
ORDER BY T_Mov.dtA, T_Mov.MovID;

-- One row per transfer: its withdrawal leg (the first leg with an expense,
-- else its first leg), with the columns of Q_Mov, by date and number.
CREATE VIEW Q_Giroconti AS
SELECT T_Mov.*,
       CAST(strftime('%d', T_Mov.dtA + 2415018.5) AS INTEGER) AS Giorno,
       G."Desc" AS Gruppo,
       S."Desc" AS Sottogruppo,
       R."Desc" AS risorsa,
       D."Desc" AS destinazione,
       P."Desc" AS Soggetto,
       M."Desc" AS modalita,
       V.Valuta AS Valuta,
       V.cambio AS cambio,
       R.ValutaID AS ValutaID
FROM T_Mov
     LEFT JOIN T_Gruppi AS G ON G.GruppoID = T_Mov.GruppoID
     LEFT JOIN T_Sottogruppi AS S ON S.SottogruppoID = T_Mov.SottogruppoID
     LEFT JOIN T_Risorse AS R ON R.RisorsaID = T_Mov.RisorsaID
     LEFT JOIN T_Valute AS V ON V.ValutaID = R.ValutaID
     LEFT JOIN T_Destinazioni AS D ON D.DestinazioneID = T_Mov.DestinazioneID
     LEFT JOIN T_Soggetti AS P ON P.SoggettoID = T_Mov.SoggettoID
     LEFT JOIN T_Modalita AS M ON M.ModalitaID = T_Mov.ModalitaID
WHERE T_Mov.Giroconto <> 0
  AND T_Mov.MovID = (SELECT L.MovID FROM T_Mov AS L
                     WHERE L.Giroconto = T_Mov.Giroconto
                     ORDER BY ifnull(L.Usc, 0) > 0 DESC, L.MovID
                     LIMIT 1)
ORDER BY T_Mov.dtA, T_Mov.Giroconto;

-- Totals rows with the amounts converted into the main currency at the rate
-- of the currency of the account.
CREATE VIEW Q_Totali AS
SELECT T_Totali.*,
       T_Totali.Ent * V.cambio AS ConvEnt,
       T_Totali.Usc * V.cambio AS ConvUsc
FROM T_Totali
     LEFT JOIN T_Risorse AS R ON R.RisorsaID = T_Totali.RisorsaID
     LEFT JOIN T_Valute AS V ON V.ValutaID = R.ValutaID;

-- Settled transactions for the breakdown charts: signed amount (income
-- positive), the same in the main currency, and the names to chart by.
-- Giroconto is 0 for an ordinary transaction.
CREATE VIEW Q_Grafici_Step1 AS
SELECT T_Mov.MovID AS MovID,
       T_Mov.dtA AS Dta,
       T_Mov.RisorsaID AS RisorsaID,
       T_Mov.GruppoID AS GruppoID,
       T_Mov.SottogruppoID AS SottogruppoID,
       T_Mov.SoggettoID AS SoggettoID,
       T_Mov.DestinazioneID AS DestinazioneID,
       ifnull(T_Mov.Giroconto, 0) AS Giroconto,
       ifnull(T_Mov.Ent, 0) - ifnull(T_Mov.Usc, 0) AS Valore,
       (ifnull(T_Mov.Ent, 0) - ifnull(T_Mov.Usc, 0)) * V.cambio AS ValoreCambiato,
       G."Desc" AS Gruppo,
       S."Desc" AS Sottogruppo,
       P."Desc" AS Soggetto,
       D."Desc" AS Destinazione,
       R."Desc" AS Risorsa
FROM T_Mov
     LEFT JOIN T_Gruppi AS G ON G.GruppoID = T_Mov.GruppoID
     LEFT JOIN T_Sottogruppi AS S ON S.SottogruppoID = T_Mov.SottogruppoID
     LEFT JOIN T_Risorse AS R ON R.RisorsaID = T_Mov.RisorsaID
     LEFT JOIN T_Valute AS V ON V.ValutaID = R.ValutaID
     LEFT JOIN T_Destinazioni AS D ON D.DestinazioneID = T_Mov.DestinazioneID
     LEFT JOIN T_Soggetti AS P ON P.SoggettoID = T_Mov.SoggettoID
WHERE T_Mov.sal = '*';

-- The ordinary transactions by category in the main currency. The chart
-- window does not use it: it reads the same rows through its own statement,
-- which needs no write to the archive.
CREATE VIEW Q_Grafici_Step2 AS
SELECT Q_Grafici_Step1.*,
       Q_Grafici_Step1.ValoreCambiato AS Importo,
       Q_Grafici_Step1.Gruppo AS Voce
FROM Q_Grafici_Step1
WHERE Q_Grafici_Step1.Giroconto = 0;

-- One slice per item of Q_Grafici_Step2, by name (kept, not used by the chart
-- window, which runs the same aggregation over its own statement).
CREATE VIEW Q_Grafici_Step3 AS
SELECT Voce AS voce,
       sum(Importo) AS SommaImporto
FROM Q_Grafici_Step2
GROUP BY Voce
ORDER BY Voce;

-- Address book entries with the name of their payee.
CREATE VIEW Q_Rubrica AS
SELECT T_Rubrica.*,
       P."Desc" AS Soggetto
FROM T_Rubrica
     LEFT JOIN T_Soggetti AS P ON P.SoggettoID = T_Rubrica.SoggettoID;

-- Rows of the groupings. GruppoIntero: the category of a whole-category row.
-- Gruppo and Sottogruppo: the category and name of a sub-category row.
CREATE VIEW Q_RaggruppamentiElencoRighe AS
SELECT T_RaggruppamentiRighe.RaggruppamentoID AS RaggruppamentoID,
       T_RaggruppamentiRighe.RaggruppamentoRigaID AS RaggruppamentoRigaID,
       T_RaggruppamentiRighe.GruppoID AS GruppoID,
       T_RaggruppamentiRighe.SottogruppoID AS SottogruppoID,
       GI."Desc" AS GruppoIntero,
       G."Desc" AS Gruppo,
       S."Desc" AS Sottogruppo
FROM T_RaggruppamentiRighe
     LEFT JOIN T_Gruppi AS GI ON GI.GruppoID = T_RaggruppamentiRighe.GruppoID
     LEFT JOIN T_Sottogruppi AS S ON S.SottogruppoID = T_RaggruppamentiRighe.SottogruppoID
     LEFT JOIN T_Gruppi AS G ON G.GruppoID = S.GruppoID;

-- Categories with a budget in at least one month.
CREATE VIEW Q_AnaBudgetGruppiSoloBudget AS
SELECT T_Gruppi.*
FROM T_Gruppi
WHERE ifnull(budget1, 0) <> 0 OR ifnull(budget2, 0) <> 0 OR ifnull(budget3, 0) <> 0
   OR ifnull(budget4, 0) <> 0 OR ifnull(budget5, 0) <> 0 OR ifnull(budget6, 0) <> 0
   OR ifnull(budget7, 0) <> 0 OR ifnull(budget8, 0) <> 0 OR ifnull(budget9, 0) <> 0
   OR ifnull(budget10, 0) <> 0 OR ifnull(budget11, 0) <> 0 OR ifnull(budget12, 0) <> 0;

-- Settled income and expense per year, month and category, in the main
-- currency (budgets are kept in it), for every month of the years that have
-- transactions. A month without them gives Null sums. The sums are taken per
-- row read, on the category and date index, so that reading one category of
-- one year does not go through every transaction. Transfer legs have no
-- category.
CREATE VIEW Q_AnaBudgetScostamenti AS
WITH RECURSIVE
    Anni(Anno) AS (
        SELECT CAST(strftime('%Y', Primo + 2415018.5) AS INTEGER)
        FROM (SELECT min(dtA) AS Primo FROM T_Mov)
        WHERE Primo IS NOT NULL
        UNION ALL
        SELECT Anno + 1 FROM Anni
        WHERE Anno < (SELECT CAST(strftime('%Y', max(dtA) + 2415018.5) AS INTEGER)
                      FROM T_Mov)),
    Mesi(Mese) AS (
        SELECT 1
        UNION ALL
        SELECT Mese + 1 FROM Mesi WHERE Mese < 12),
    Periodi(Anno, Mese, Dal, Al) AS (
        SELECT Anno, Mese,
               julianday(printf('%04d-%02d-01', Anno, Mese)) - 2415018.5,
               julianday(printf('%04d-%02d-01', Anno, Mese), '+1 month') - 2415018.5
        FROM Anni, Mesi)
SELECT Periodi.Anno AS Anno,
       Periodi.Mese AS Mese,
       T_Gruppi.GruppoID AS GruppoID,
       (SELECT sum(T_Mov.Ent * V.cambio)
        FROM T_Mov
             LEFT JOIN T_Risorse AS R ON R.RisorsaID = T_Mov.RisorsaID
             LEFT JOIN T_Valute AS V ON V.ValutaID = R.ValutaID
        WHERE T_Mov.GruppoID = T_Gruppi.GruppoID
          AND T_Mov.dtA >= Periodi.Dal AND T_Mov.dtA < Periodi.Al
          AND T_Mov.sal = '*') AS Entrata,
       (SELECT sum(T_Mov.Usc * V.cambio)
        FROM T_Mov
             LEFT JOIN T_Risorse AS R ON R.RisorsaID = T_Mov.RisorsaID
             LEFT JOIN T_Valute AS V ON V.ValutaID = R.ValutaID
        WHERE T_Mov.GruppoID = T_Gruppi.GruppoID
          AND T_Mov.dtA >= Periodi.Dal AND T_Mov.dtA < Periodi.Al
          AND T_Mov.sal = '*') AS uscita
FROM Periodi, T_Gruppi;

-- Settled income and expense per account: what its balance holds beyond the
-- opening balance.
CREATE VIEW Q_RiorganizzazioneTotMovPerRisorsa AS
SELECT T_Mov.RisorsaID AS RisorsaID,
       sum(T_Mov.Ent) AS totEnt,
       sum(T_Mov.Usc) AS totUsc
FROM T_Mov
WHERE T_Mov.sal = '*'
GROUP BY T_Mov.RisorsaID;
